// Shared values, game resources and game events.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/game_resources.h"
#include "game/core/scriptable_values.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

using test::GameTest;

// Assigning the value it already holds must raise the event too, which is why 5 is seen twice.
TEST_F(GameTest, ScriptableValueRaisesOnEveryAssignmentButNotOnLoadOrForce) {
    ScriptableInt level;
    level.saveKey = "capacity";
    level.defaultValue = 3;
    std::vector<int> seen;
    level.ValueChangeEvent.Subscribe([&](int v) { seen.push_back(v); });
    level.SetValue(5);
    level.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{5, 5}));

    // Saving first puts the 5 in the preferences for Load to find. After Load the handler is gone,
    // so assigning 6 leaves `seen` at two entries.
    level.Save();
    level.Load();  // wipes subscribers
    level.SetValue(6);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(level.Value(), 6);

    ScriptableInt fresh;
    fresh.saveKey = "absent";
    fresh.defaultValue = 9;
    // No preference exists under this key, so the default of 9 is taken.
    fresh.Load();
    EXPECT_EQ(fresh.Value(), 9);

    ScriptableBool flag;
    int calls = 0;
    flag.ValueChangeEvent.Subscribe([&](bool) { ++calls; });
    // ForceValue stores the value without telling the subscriber, unlike SetValue.
    flag.ForceValue(true);
    EXPECT_TRUE(flag.Value());
    EXPECT_EQ(calls, 0);
}

struct SpeedUser : engine::Component {
    ScriptableProperty<float> speed;
    int updates = 0;
    void OnSpeed(float) { ++updates; }
};

// A property holds either a value of its own or a pointer to a shared asset. The test uses one
// property in both forms.
TEST_F(GameTest, PropertyInlineOrShared) {
    ScriptableFloat& shared = *MakeAsset<ScriptableFloat>("values/Speed");
    shared.SetValue(2.f);
    auto* u = h.Create("u")->AddComponent<SpeedUser>();
    u->speed.value = 1.f;
    u->speed.AddForUpdate(u, &SpeedUser::OnSpeed);  // inline: registers nothing
    shared.SetValue(3.f);
    // The shared asset went from 2 to 3, but the inline property neither heard of it nor changed
    // from 1.
    EXPECT_EQ(u->updates, 0);
    EXPECT_FLOAT_EQ(u->speed.Value(), 1.f);

    u->speed.isScriptable = true;
    u->speed.scrValue = &shared;
    // The first AddForUpdate registered nothing and is not made up for when the property is
    // switched over, so it has to be called again after isScriptable and scrValue are set.
    u->speed.AddForUpdate(u, &SpeedUser::OnSpeed);
    shared.SetValue(4.f);
    EXPECT_EQ(u->updates, 1);
    EXPECT_FLOAT_EQ(u->speed.Value(), 4.f);
}

TEST_F(GameTest, SharedTransformsAndLists) {
    ScriptableTransform player;
    player.offset = {0, 1, 0};
    EXPECT_EQ(player.position(), engine::Vector3(0.f));  // no offset without a transform

    engine::GameObject* a = h.Create("a");
    engine::GameObject* b = h.Create("b");
    a->transform().SetPosition({1, 0, 0});
    // a is switched on before b, which decides whose transform the shared value ends up holding.
    for (auto* g : {a, b}) {
        g->SetActive(false);  // authored fields are in place before Created
        g->AddComponent<ScriptTransformSet>()->target = &player;
        g->SetActive(true);
    }
    EXPECT_EQ(player.transform(), &b->transform());  // the last one wins
    // Destroys a, although the shared value points at b by now. The clearing does not ask whose
    // transform is held.
    h.Rt().Destroy(a);
    h.Step();
    EXPECT_EQ(player.transform(), nullptr);  // either going clears it

    ScriptableTransformList list;
    int added = 0, removed = 0;
    list.OnValueAdd.Subscribe([&](engine::Transform*) { ++added; });
    list.OnValueRemoved.Subscribe([&](engine::Transform*) { ++removed; });
    // The list accepts duplicates: adding twice gives two entries and two events, and one Remove
    // takes away a single entry, leaving one.
    list.Add(&b->transform());
    list.Add(&b->transform());
    list.Remove(&b->transform());
    engine::GameObject* stranger = h.Create("stranger");
    list.Remove(&stranger->transform());  // not listed: nothing raised
    EXPECT_EQ(added, 2);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(list.Values.size(), 1u);
    h.Rt().Destroy(b);  // before the local asset goes
    h.Step();
}

// A second Add under the same key is ignored, and a key that is absent yields a null pointer.
TEST_F(GameTest, DictionaryKeepsTheFirstValue) {
    ScriptableDictionary<int, const char*> d;
    d.Add(1, "first");
    d.Add(1, "second");
    EXPECT_STREQ(d.Get(1), "first");
    EXPECT_EQ(d.Get(2), nullptr);
}

TEST_F(GameTest, ResourcesLoadWithoutNotifyingAndSaveOnEveryAssignment) {
    // Stored before the manager wakes, so Cash must come up as 40 and not its default of 5.
    // LevelNumber has nothing stored and takes its default of 1.
    engine::Prefs::SetInt("PlayerMoney", 40);
    Cash& cash = *MakeAsset<Cash>("resources/Cash");
    cash.defaultValue = 5;
    LevelNumber& level = *MakeAsset<LevelNumber>("resources/LevelNumber");
    level.defaultValue = 1;
    engine::GameObject* g = h.Create("managers");
    // Kept inactive until both assets are assigned, because switching it on is what makes the
    // manager wake them.
    g->SetActive(false);
    auto* m = g->AddComponent<GameResourceManager>();
    m->cash = &cash;
    m->levelNumber = &level;
    g->SetActive(true);
    EXPECT_EQ(Cash::Value(), 40);
    EXPECT_EQ(LevelNumber::Value(), 1);
    std::vector<int> seen;
    cash.RegisterListener([&](int v) { seen.push_back(v); });
    // Equal to the current value and still announced. The listener was added after loading, so
    // this is the first value it sees.
    Cash::SetValue(40);
    EXPECT_EQ(seen, (std::vector<int>{40}));
    Cash::SetValue(45);
    EXPECT_EQ(engine::Prefs::GetInt("PlayerMoney", 0), 45);
    EXPECT_EQ(Cash::ResourceObject, &cash);
    EXPECT_EQ(GameResourceManager::FindEventByType<LevelNumber>(), &level);

    // Its going clears the listeners; the accessor keeps the asset for the next one.
    h.Rt().Destroy(g);
    h.Step();
    EXPECT_EQ(GameResourceManager::Instance, nullptr);
    EXPECT_EQ(LevelNumber::Value(), 0);
    // Still reaches the asset and its preference, while the listener stays at the two values it
    // had.
    Cash::SetValue(50);
    EXPECT_EQ(seen, (std::vector<int>{40, 45}));
    EXPECT_EQ(engine::Prefs::GetInt("PlayerMoney", 0), 50);
}

// Resources that note when their manager wakes them.
struct CashProbe : Cash {
    std::vector<std::string>* log = nullptr;
    // Logs before calling the base, so the entry marks the moment the manager reached it, and then
    // wakes as usual.
    void OnAwake() override {
        log->push_back("cash");
        Cash::OnAwake();
    }
};
struct LevelProbe : LevelNumber {
    std::vector<std::string>* log = nullptr;
    void OnAwake() override {
        log->push_back("level");
        LevelNumber::OnAwake();
    }
};

// Lower initOrder wakes first: with cash at 2 and level at 1, level leads. At 0 and 0 the order of
// the manager's fields decides, which puts cash first.
TEST_F(GameTest, TheResourceManagerWakesItsResourcesInInitOrderTiesInFieldOrder) {
    struct Case {
        int cashOrder;
        int levelOrder;
        bool withLevel;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 0, true, {"cash", "level"}},
        {2, 1, true, {"level", "cash"}},
        {-1, 3, true, {"cash", "level"}},
        {1, 0, false, {"cash"}},  // an empty field is skipped
    };
    int n = 0;
    for (const Case& c : cases) {
        std::vector<std::string> log;
        // The round's number gives each round new assets under new paths. It is raised only after
        // the second path has used it.
        auto* cash = MakeAsset<CashProbe>("probes/Cash" + std::to_string(n));
        auto* level = MakeAsset<LevelProbe>("probes/Level" + std::to_string(n++));
        cash->log = level->log = &log;
        cash->initOrder = c.cashOrder;
        level->initOrder = c.levelOrder;
        engine::GameObject* g = h.Create("managers");
        g->SetActive(false);
        auto* m = g->AddComponent<GameResourceManager>();
        m->cash = cash;
        m->levelNumber = c.withLevel ? level : nullptr;
        g->SetActive(true);
        EXPECT_EQ(log, c.expected) << c.cashOrder << " " << c.levelOrder;
        // Empty fields are not counted either: the last case has one source, not two.
        EXPECT_EQ(m->dataSources.size(), c.expected.size());
        // Published by exact class only: a subclass of Cash is not the Cash.
        EXPECT_EQ(Cash::ResourceObject, nullptr);
        // The manager goes before the next round creates its own, so two are never active
        // together.
        h.Rt().Destroy(g);
        h.Step();
    }
}

TEST_F(GameTest, RunOnceEventNotifiesOnceUntilItsManagerRestarts) {
    GameStartEvent& start = *MakeAsset<GameStartEvent>("events/GameStart");
    int heard = 0;
    // Stands for one start of the game. The event asset stays the same between calls, while the
    // manager and the listener are new.
    auto boot = [&] {
        engine::GameObject* g = h.Create("events");
        g->SetActive(false);
        auto* m = g->AddComponent<GameEventsManager>();
        m->gameStartEvent = &start;
        g->SetActive(true);
        start.RegisterListener([&] { ++heard; });
        return m;
    };
    auto* m = boot();
    EXPECT_FALSE(GameStartEvent::IsActive());
    GameStartEvent::Invoke();
    // The first call marked the event as active, so this one is swallowed and `heard` stays at 1.
    GameStartEvent::Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(GameStartEvent::IsActive());
    h.Rt().Destroy(m->gameObject());
    h.Step();
    boot();
    GameStartEvent::Invoke();
    // 2 shows that the new manager made the event ready again. A 3 would mean that the listener
    // from the first boot had survived.
    EXPECT_EQ(heard, 2);
}

struct StartListener : engine::Component {
    int heard = 0;
    void OnStart() { ++heard; }
};

// Goes through registration by member function, by member with a separate owner and by lambda with
// an id, along with the matching ways to remove them.
TEST_F(GameTest, GameEventListenersComeAndGoInEveryForm) {
    auto* member = h.Create("member")->AddComponent<StartListener>();
    auto* owned = h.Create("owned")->AddComponent<StartListener>();
    int lambda = 0;
    EXPECT_EQ(GameStartEvent::Register([&] { ++lambda; }), 0) << "no event published yet: nothing";

    GameStartEvent& start = *MakeAsset<GameStartEvent>("events/GameStart");
    engine::GameObject* g = h.Create("events");
    g->SetActive(false);
    g->AddComponent<GameEventsManager>()->gameStartEvent = &start;
    g->SetActive(true);
    GameStartEvent::Register(member, &StartListener::OnStart);
    // The member of one, owned by another: it goes with its owner.
    GameStartEvent::Register(owned, &StartListener::OnStart, member->life());
    // A real id is never 0 here, as 0 is what Register returns when there is no event to listen
    // to.
    const int id = GameStartEvent::Register([&] { ++lambda; });
    EXPECT_NE(id, 0);
    GameStartEvent::UnRegister(id);
    // The object and method are enough to find the entry, even though it was registered with
    // another owner's life.
    GameStartEvent::UnRegister(owned, &StartListener::OnStart);
    GameStartEvent::Invoke();
    EXPECT_EQ(member->heard, 1);
    EXPECT_EQ(owned->heard, 0);
    EXPECT_EQ(lambda, 0);

    // The event has already run once. Without the reset the next Invoke would do nothing and the
    // zero below would prove nothing.
    start.ResetActivation();
    GameStartEvent::Register(owned, &StartListener::OnStart, member->life());
    // No step follows, so the listener must drop out as soon as its owner is destroyed, although
    // `owned` itself still exists.
    h.Rt().Destroy(member->gameObject());
    GameStartEvent::Invoke();
    EXPECT_EQ(owned->heard, 0);
    EXPECT_FALSE(start.hasListener());
}

}  // namespace
}  // namespace game
