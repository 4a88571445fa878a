// Panels opening and closing, the open-panel count and its two signals.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/ui/panels.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

using Panels = UiTest;

// Checks that panels share one count, GameUIPanelsManager::activePanels, and that the show and
// hide signals fire only as it leaves zero and comes back to it. The tests open and close panels
// directly, through the static calls of a singleton panel and through a PanelEvent, and also take
// their objects away while open. The totals shows and hides run on through a test, so an expected
// 2 means a second full round and not two panels.
TEST_F(Panels, FirstOpenAndLastCloseRaiseTheSignalsOnceEach) {
    auto* a = MakePanel<TestPanel>("A");
    auto* b = MakePanel<TestPanel>("B");
    auto* popup = MakePanel<TestPopup>("Popup");
    EXPECT_FALSE(a->IsActive());

    a->Show();
    EXPECT_EQ(shows, 1);
    b->Show();
    a->Show();  // already open
    // A popup opens like a panel but stays out of the count: three things are open here while
    // activePanels reads 2.
    popup->Show();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(GameUIPanelsManager::activePanels, 2);
    EXPECT_TRUE(GameUIPanelsManager::IsAnyPanelActive());
    EXPECT_TRUE(popup->IsActive());
    EXPECT_TRUE(ContentShown(*popup));

    a->Hide();
    // The repeated Hide must not count down again. The count goes from 2 to 1, so the panel still
    // open holds the hide signal back.
    a->Hide();  // already closed
    popup->Hide();
    EXPECT_EQ(hides, 0);
    EXPECT_EQ(GameUIPanelsManager::activePanels, 1);
    b->Hide();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(GameUIPanelsManager::IsAnyPanelActive());
    EXPECT_FALSE(ContentShown(*a));
    EXPECT_FALSE(ContentShown(*b));
    EXPECT_EQ(a->shown, 1);
    EXPECT_EQ(a->hidden, 1);

    // A second round raises them again.
    b->Show();
    b->Hide();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(hides, 2);
}

TEST_F(Panels, OpenedAndClosedEventsSeeTheContentAndTheCountInOrder) {
    auto* p = MakePanel<TestPanel>("P");
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        // Each entry joins the event, the content's visibility and the count at that moment, so
        // one comparison at the end checks order and state together.
        seen.push_back(std::string(what) + (ContentShown(*p) ? " shown " : " hidden ") +
                       std::to_string(GameUIPanelsManager::activePanels));
    };
    p->OpenedEvent.RegisterListener([&] { note("opened"); });
    p->ClosedEvent.RegisterListener([&] { note("closed"); });
    GameUIPanelsManager::OnAnyPanelShow().Subscribe([&] { note("any"); });
    GameUIPanelsManager::OnAllPanelsHide().Subscribe([&] { note("all"); });
    p->Show();
    p->Hide();
    // The count still reads 0 in both opening callbacks, so it rises only after them, and it has
    // already dropped from 1 to 0 before the two closing ones. The content appears before the
    // first callback and goes only after the last, so a closing listener still finds it visible.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"opened shown 0", "any shown 0", "all shown 0", "closed shown 0"}));
}

// A refused Show leaves no trace: the panel's own counter, the signal and the shared count all
// stay at 0, so no later Hide is owed.
TEST_F(Panels, ShowOnAnInactiveObjectDoesNothingAndDoesNotCount) {
    auto* p = MakePanel<TestPanel>("P");
    p->gameObject()->SetActive(false);
    p->Show();
    EXPECT_FALSE(p->IsActive());
    EXPECT_EQ(p->shown, 0);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
}

// The open state must not travel with the copy. A copy that took itself for open would ignore
// Show, and its Hide would take off a count it never added. Its content reference has to lead to
// its own child, or the two panels would switch the same object.
TEST_F(Panels, ACopyOfAnOpenPanelStartsClosedAndCountsOnItsOwn) {
    auto* p = MakePanel<TestPanel>("P");
    p->Show();
    auto* copy = h.Rt().Instantiate(*p->gameObject(), &canvasObject->transform())->GetComponent<TestPanel>();
    EXPECT_FALSE(copy->IsActive());
    EXPECT_NE(copy->content.get(), p->content.get());
    copy->Show();
    EXPECT_EQ(GameUIPanelsManager::activePanels, 2);
    p->Hide();
    copy->Hide();
    EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
    EXPECT_EQ(hides, 1);
}

// Ways a counted open panel's object can go away without Hide().
struct GoingAway {
    const char* name;
    // Receives the open panel and the harness. Some entries act on the panel's parent, so the
    // tests must give the panel a parent that can be lost.
    std::function<void(GameUIPanel&, engine::test::Harness&)> apply;
    // Googletest finds this through argument-dependent lookup and prints the name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const GoingAway& g, std::ostream* os) { *os << g.name; }
};

class PanelGoesAway : public UiTest, public ::testing::WithParamInterface<GoingAway> {};

TEST_P(PanelGoesAway, WhileOpenItIsCountedClosed) {
    // The separate holder lets the parent cases take away this one panel and not the canvas.
    engine::GameObject* holder = h.Create("Holder", &canvasObject->transform());
    auto* gone = MakePanel<TestPanel>("Gone", holder);
    auto* other = MakePanel<TestPanel>("Other");
    gone->Show();
    other->Show();
    ASSERT_EQ(GameUIPanelsManager::activePanels, 2);

    GetParam().apply(*gone, h);
    // The step gives every way one frame to take effect before the count is read.
    h.Step();
    // Exactly one is taken off, 2 to 1. A way that counted the panel closed twice would reach 0
    // and raise the hide signal while the other panel is still open.
    EXPECT_EQ(GameUIPanelsManager::activePanels, 1);
    EXPECT_EQ(hides, 0);
    other->Hide();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(GameUIPanelsManager::activePanels, 0);

    // The counter works on: a new panel opens and closes with the signals.
    auto* next = MakePanel<TestPanel>("Next");
    next->Show();
    next->Hide();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(hides, 2);
}

// With no other panel open, losing the object takes the count from 1 to 0, and this must raise the
// same signal as a proper Hide.
TEST_P(PanelGoesAway, AsTheLastOpenPanelItRaisesAllPanelsHide) {
    engine::GameObject* holder = h.Create("Holder", &canvasObject->transform());
    auto* gone = MakePanel<TestPanel>("Gone", holder);
    gone->Show();
    GetParam().apply(*gone, h);
    h.Step();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(GameUIPanelsManager::IsAnyPanelActive());
}

// The last argument turns each entry's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, PanelGoesAway,
    ::testing::Values(
        GoingAway{"Deactivated", [](GameUIPanel& p, auto&) { p.gameObject()->SetActive(false); }},
        GoingAway{"ParentDeactivated",
                  [](GameUIPanel& p, auto&) { p.transform().Parent()->gameObject()->SetActive(false); }},
        GoingAway{"Destroyed", [](GameUIPanel& p, auto& h) { h.Rt().Destroy(p.gameObject()); }},
        GoingAway{"ParentDestroyed",
                  [](GameUIPanel& p, auto& h) { h.Rt().Destroy(p.transform().Parent()->gameObject()); }},
        GoingAway{"DeactivatedThenDestroyed",
                  [](GameUIPanel& p, auto& h) {
                      // Both events hit the same open panel, which must still be counted closed
                      // only once.
                      p.gameObject()->SetActive(false);
                      h.Rt().Destroy(p.gameObject());
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Panels, ADeactivatedPanelComesBackClosedAndOpensAgain) {
    auto* p = MakePanel<TestPanel>("P");
    p->Show();
    // Deactivation closes the panel at once: the state and the hide signal are checked below
    // without a step in between.
    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->IsActive());
    p->Hide();  // ignored on an inactive object, and it is closed anyway
    EXPECT_EQ(hides, 1);

    // Activating the object again does not reopen the panel; it takes a new Show, which counts as
    // a second first open.
    p->gameObject()->SetActive(true);
    EXPECT_FALSE(p->IsActive());
    EXPECT_FALSE(ContentShown(*p));
    p->Show();
    EXPECT_TRUE(ContentShown(*p));
    EXPECT_EQ(GameUIPanelsManager::activePanels, 1);
    EXPECT_EQ(shows, 2);
    p->Hide();
    EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
    EXPECT_EQ(hides, 2);

    // Disabling only the component leaves an open panel open: Hide still works.
    p->Show();
    p->SetEnabled(false);
    EXPECT_TRUE(p->IsActive());
    p->Hide();
    EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
}

TEST_F(Panels, AListenerThatClosesThePanelOnTheFirstOpenKeepsTheCountRight) {
    auto* p = MakePanel<TestPanel>("P");
    auto* q = MakePanel<TestPanel>("Q");
    bool closeIt = true;
    GameUIPanelsManager::OnAnyPanelShow().Subscribe([&] {
        if (closeIt) p->Hide();
    });
    // The listener calls Hide while Show is still raising its signal, before the panel has been
    // added to the count. The count must still end at 0, not at 1 for a closed panel or at -1.
    p->Show();
    EXPECT_FALSE(p->IsActive());
    EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);  // every show signal is paired

    // A listener that opens another panel joins the same signal.
    closeIt = false;
    // The first listener stays subscribed, which is why closeIt is cleared before this. The nested
    // Show raises no second signal, so shows goes from 1 to 2 while two panels are counted.
    GameUIPanelsManager::OnAnyPanelShow().Subscribe([&] { q->Show(); });
    p->Show();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(GameUIPanelsManager::activePanels, 2);
    p->Hide();
    q->Hide();
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(GameUIPanelsManager::activePanels, 0);
}

// Listeners are registered as a component plus a member function, so the counters live on a
// component.
struct Listener : engine::Component {
    int opened = 0;
    int closed = 0;
    void Opened() { ++opened; }
    void Closed() { ++closed; }
};

TEST_F(Panels, SingletonPanelPublishesItsInstance) {
    UpgradePanel::ShowPanel();  // none yet: nothing happens
    auto* l = h.Create("Listener")->AddComponent<Listener>();
    UpgradePanel::RegisterOpenedListener(l, &Listener::Opened);  // no instance: dropped

    auto* up = MakePanel<UpgradePanel>("Upgrade");
    EXPECT_EQ(UpgradePanel::Instance, up);
    UpgradePanel::RegisterOpenedListener(l, &Listener::Opened);
    UpgradePanel::RegisterClosedListener(l, &Listener::Closed);
    UpgradePanel::ShowPanel();
    EXPECT_TRUE(up->IsActive());
    EXPECT_EQ(shows, 1);
    UpgradePanel::HidePanel();
    UpgradePanel::UnregisterOpenedListener(l, &Listener::Opened);
    UpgradePanel::ShowPanel();
    // Only the middle ShowPanel counts: the first registration was dropped for want of an
    // instance, and the last opening came after the listener was removed.
    EXPECT_EQ(l->opened, 1);
    EXPECT_EQ(l->closed, 1);

    h.Rt().Destroy(up->gameObject());
    h.Step();
    EXPECT_EQ(UpgradePanel::Instance, nullptr);
    EXPECT_EQ(GameUIPanelsManager::activePanels, 0);  // destroyed while open
    // One from HidePanel and one from destroying the panel while open. The HidePanel below then
    // runs with no instance and must do nothing.
    EXPECT_EQ(hides, 2);
    UpgradePanel::HidePanel();
}

TEST_F(Panels, PanelEventDrivesThePanelOfTheLastEnabledConnector) {
    PanelEvent& ev = *MakeAsset<PanelEvent>("ui/ShopEvent");
    auto connect = [&](GameUIPanel* p) {
        // The object is switched off while the connector is added, so panelEvent is set before the
        // connector becomes active and registers itself.
        p->gameObject()->SetActive(false);
        auto* c = p->gameObject()->AddComponent<UIPanelEventConnector>();
        c->panelEvent = &ev;
        p->gameObject()->SetActive(true);
        return c;
    };
    auto* a = MakePanel<TestPanel>("A");
    auto* b = MakePanel<TestPanel>("B");
    UIPanelEventConnector* ca = connect(a);
    // Nobody assigned uiPanel; the connector found the panel on its own object.
    EXPECT_EQ(ca->uiPanel.get(), a);
    ev.Show();
    EXPECT_TRUE(a->IsActive());
    ev.Hide();
    EXPECT_FALSE(a->IsActive());

    // The event holds one listener of each kind, so connecting the second panel pushes out the
    // first, and Show opens only the second.
    UIPanelEventConnector* cb = connect(b);
    ev.Show();
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(b->IsActive());
    ev.Hide();

    // Switching off the connector that was replaced keeps the live one.
    ca->SetEnabled(false);
    ev.Show();
    EXPECT_TRUE(b->IsActive());
    ev.Hide();
    // Removing the live connector empties the event. The replaced one is not put back, even if it
    // were still enabled.
    cb->SetEnabled(false);
    EXPECT_FALSE(ev.HasShowListener());
    EXPECT_FALSE(ev.HasHideListener());
    ev.Show();  // no listener: nothing
    EXPECT_FALSE(b->IsActive());

    // Registering replaces; Clear drops both.
    int calls = 0;
    ev.RegisterShowListener([&] { ++calls; });
    ev.RegisterShowListener([&] { calls += 10; });
    ev.Show();
    // 10 and not 11, since the second registration replaced the first. It stays 10 after Clear
    // because neither the show nor the hide listener is left to run.
    EXPECT_EQ(calls, 10);
    ev.RegisterHideListener([&] { ++calls; });
    ev.Clear();
    ev.Show();
    ev.Hide();
    EXPECT_EQ(calls, 10);

    // A connector destroyed with its panel leaves nothing that reaches it.
    ca->SetEnabled(true);
    h.Rt().Destroy(a->gameObject());
    h.Step();
    EXPECT_FALSE(ev.HasShowListener());
    ev.Show();
}

}  // namespace
}  // namespace game::test
