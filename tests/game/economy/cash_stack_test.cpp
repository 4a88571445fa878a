// Cash stacks: the grid and its surplus, collection on walk-in, and the
// money kept on a stack across a restart.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/vector_ops.h"
#include "engine/platform/vibration.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/economy/collectible.h"
#include "game/economy/ui_collectible_helper.h"
#include "game/ui/settings.h"
#include "tests/game/economy/pickups_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class Stacks : public PickupsTest {
protected:
    // Game times at which money reached the currency inventory, and how much.
    struct Credit {
        double time;
        int amount;
    };
    std::vector<Credit> credits;
    void WatchCredits() {
        currency->InventoryUpdateEvent().Subscribe([this](ItemType* t, int count) {
            if (t == money) credits.push_back({engine::Time::GameTime(), count});
        });
    }
    // Steps until the collection has ended (or a minute has gone by).
    void CollectAll(CashStack* s) {
        for (int i = 0; i < 3600 && (s->IsCollecting() || s->AccumulatedAmount() > 0); ++i) Step();
    }
};

TEST_F(Stacks, PiecesBeyondTheGridAreKeptAsANumberAndCollectedFirst) {
    CashStack* s = MakeStack({2, 5, 2});
    Step();
    for (int i = 0; i < 25; ++i) ThrowOnto(s, 5);
    EXPECT_EQ(s->PosIndex, 19) << "throws at a full grid all aim at the last cell";
    StepSeconds(kLandAndSettle);
    EXPECT_EQ(s->ShownCount(), 20);
    EXPECT_EQ(s->StoredAmount, 25);
    EXPECT_EQ(s->AccumulatedAmount(), 125);
    EXPECT_FALSE(s->hasSpace());
    int active = 0;
    for (PickupItem_Cash* c : rt().FindObjectsOfType<PickupItem_Cash>()) active += c->gameObject()->ActiveSelf();
    EXPECT_EQ(active, 20) << "the surplus holds no objects";

    WatchCredits();
    Carrier player = MakeCarrier("Player", 5);
    MoveTo(player.container, s->transform().Position());
    Step(2);
    ASSERT_GE(credits.size(), 2u);
    EXPECT_EQ(credits[0].amount, 25) << "the surplus at once";
    EXPECT_EQ(credits[1].amount, 30) << "then the top piece";
    CollectAll(s);
    ASSERT_EQ(credits.size(), 21u);
    for (size_t i = 2; i < credits.size(); ++i) {
        EXPECT_EQ(credits[i].amount - credits[i - 1].amount, 5);
        EXPECT_NEAR(credits[i].time - credits[i - 1].time, 0.1, 1.0 / 60.0 + 1e-6) << i;
    }
    EXPECT_EQ(Money(), 125);
    EXPECT_EQ(s->AccumulatedAmount(), 0);
    EXPECT_EQ(s->StoredAmount, 0);
    EXPECT_EQ(s->PosIndex, 0);
}

TEST_F(Stacks, AStackFillsFromPiecesMadeAtLoad) {
    CashStack* s = MakeStack({2, 5, 2});
    Step();
    auto pieces = [&] { return rt().FindObjectsOfType<PickupItem_Cash>(true).size(); };
    const size_t atLoad = pieces();
    EXPECT_GE(atLoad, 20u + 8u) << "a full stack and a batch in flight, made before play";
    for (int i = 0; i < 20; ++i) ThrowOnto(s, 5);
    StepSeconds(kLandAndSettle);
    ASSERT_EQ(s->ShownCount(), 20);
    EXPECT_EQ(pieces(), atLoad) << "filling the stack made no new pieces";
}

TEST_F(Stacks, BigStacksAreCollectedFaster) {
    struct Case {
        int pieces;
        double tick;  // depleteRate 0.2
    };
    for (Case c : {Case{20, 0.2}, Case{150, 0.15}, Case{300, 0.1}, Case{400, 0.1}}) {
        CashStack* s = MakeStack({10, 4, 10}, {float(c.pieces), 0.f, 0.f}, "");
        s->depleteRate = 0.2f;
        Step();
        Fill(s, c.pieces, 1);
        Carrier player = MakeCarrier("Player " + std::to_string(c.pieces), 5);
        MoveTo(player.container, s->transform().Position());
        // When each piece left the stack.
        std::vector<double> taken;
        for (int frame = 0; frame < 60 && taken.size() < 3; ++frame) {
            int before = s->ShownCount();
            Step();
            if (s->ShownCount() < before) taken.push_back(engine::Time::GameTime());
        }
        ASSERT_EQ(taken.size(), 3u) << c.pieces;
        EXPECT_NEAR(taken[2] - taken[1], c.tick, 1.0 / 60.0 + 1e-6) << c.pieces;
        player.container->gameObject()->SetActive(false);
    }
}

TEST_F(Stacks, ACollectionRunsToTheEndAndAStackIsCollectedByThePlayerOnly) {
    CashStack* s = MakeStack({2, 2, 2});
    Step();
    Fill(s, 8, 5);
    int depleted = 0;
    s->OnStackDeplete.Subscribe([&] { ++depleted; });
    Carrier worker = MakeCarrier("Worker", 5, false);
    MoveTo(worker.container, s->transform().Position());
    StepSeconds(0.3f);
    EXPECT_FALSE(s->IsCollecting()) << "workers leave the money alone";
    EXPECT_EQ(Money(), 0);
    MoveTo(worker.container, {0.f, 0.f, -20.f});

    int vibrations = engine::Vibration::RequestCount();
    Carrier player = MakeCarrier("Player", 5);
    MoveTo(player.container, s->transform().Position());
    Step(2);
    ASSERT_TRUE(s->IsCollecting());
    EXPECT_EQ(engine::Vibration::RequestCount(), vibrations + 1);
    EXPECT_EQ(engine::Vibration::LastRequest()->milliseconds, 30);
    MoveTo(player.container, {0.f, 0.f, -20.f});  // walks out
    StepSeconds(0.25f);
    Fill(s, 2, 5);  // added meanwhile: collected in the same run
    MoveTo(player.container, s->transform().Position());  // a second walk-in starts nothing
    StepSeconds(0.1f);
    EXPECT_EQ(engine::Vibration::RequestCount(), vibrations + 1);
    CollectAll(s);
    EXPECT_EQ(Money(), 50);
    EXPECT_EQ(depleted, 1);
    EXPECT_EQ(s->AccumulatedAmount(), 0);

    // With vibration switched off the next collection is silent.
    Setting::isVibrationOn = false;
    MoveTo(player.container, {0.f, 0.f, -20.f});
    Fill(s, 2, 5);
    Step(2);
    MoveTo(player.container, s->transform().Position());
    Step(2);
    ASSERT_TRUE(s->IsCollecting());
    EXPECT_EQ(engine::Vibration::RequestCount(), vibrations + 1);
    CollectAll(s);
}

TEST_F(Stacks, AClosedColliderOrANoteLessStackStartsNothing) {
    CashStack* s = MakeStack({2, 2, 2});
    Step();
    Carrier player = MakeCarrier("Player", 5);
    MoveTo(player.container, s->transform().Position());
    StepSeconds(0.2f);
    EXPECT_FALSE(s->IsCollecting()) << "nothing to collect";
    MoveTo(player.container, {0.f, 0.f, -20.f});
    Step();
    s->ActivateCollider(false);
    Fill(s, 3, 5);
    MoveTo(player.container, s->transform().Position());
    StepSeconds(0.2f);
    EXPECT_FALSE(s->IsCollecting());
    s->ActivateCollider(true);
    StepSeconds(0.1f);
    EXPECT_TRUE(s->IsCollecting()) << "standing in it when it opens";
}

TEST_F(Stacks, CellsFillRightThenBackThenUpAndTheCentreIsInWorldAxes) {
    CashStack* s = MakeStack({2, 2, 2}, {1.f, 0.f, 1.f});
    Step();
    std::vector<Vector3> cells;
    for (int i = 0; i < 10; ++i) cells.push_back(s->GetPos());
    auto near = [](Vector3 a, Vector3 b) { return engine::math::Distance(a, b) < 1e-5f; };
    EXPECT_PRED2(near, cells[0], Vector3(1.25f, 0.f, 0.85f));
    EXPECT_PRED2(near, cells[1], Vector3(1.75f, 0.f, 0.85f));
    EXPECT_PRED2(near, cells[2], Vector3(1.25f, 0.f, 0.55f));
    EXPECT_PRED2(near, cells[4], Vector3(1.25f, 0.1f, 0.85f));
    EXPECT_EQ(cells[7], cells[9]) << "never past the last cell";
    EXPECT_EQ(s->PosIndex, 7);
    s->transform().SetEulerAngles({0.f, 90.f, 0.f});
    EXPECT_PRED2(near, s->CenterPoint(), Vector3(1.5f, 0.f, 0.7f));
}

TEST_F(Stacks, EachCollectedPieceSendsAnEmptyIconToTheMoneyCounter) {
    rt().Module<engine::UISystem>().SetScreenSizeOverride(540, 960);
    engine::GameObject* canvas = rt().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<UICollectibleHelper>();
    engine::GameObject* cam = rt().CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.f, 5.f, -6.f});
    cam->transform().LookAt(Vector3(0.f));
    cam->AddComponent<engine::Camera>();
    engine::GameObject* counter = rt().CreateObject("Money Slot", &canvas->transform());
    counter->AddComponent<engine::RectTransform>();
    auto* point = MakeAsset<ScriptableTransform>("ui/CashCollectPoint");
    point->SetTransform(&counter->transform());
    engine::GameObject* t = Templ("MoneyIcon");
    t->AddComponent<engine::RectTransform>();
    auto* icon = t->AddComponent<Collectible>();
    icon->MoveTime = 2.f;

    CashStack* s = MakeStack({2, 2, 2});
    s->cashUICollectible = engine::Ref<Collectible>(icon);
    s->cashCollectPoint = point;
    Step();
    Fill(s, 4, 5);
    std::vector<int> carried;
    Carrier player = MakeCarrier("Player", 5);
    MoveTo(player.container, s->transform().Position());
    CollectAll(s);
    for (Collectible* c : rt().FindObjectsOfType<Collectible>())
        if (c->IsMoving()) carried.push_back(c->Amount());
    EXPECT_EQ(carried, (std::vector<int>{0, 0, 0, 0})) << "one per piece, the money already credited";
    EXPECT_EQ(Money(), 20);
}

TEST_F(Stacks, ASparkleShowsNowAndThenOnAVisiblePiece) {
    engine::GameObject* t = Templ("Sparkle");
    auto* sparkle = t->AddComponent<ParticlePool>();
    sparkle->ParticleDuration = 0.1f;
    CashStack* s = MakeStack({2, 2, 2}, {3.f, 0.f, 0.f});
    s->ps = engine::Ref<ParticlePool>(sparkle);
    Step();
    auto shown = [&] {
        std::vector<Vector3> at;
        for (ParticlePool* p : rt().FindObjectsOfType<ParticlePool>())
            if (p != sparkle) at.push_back(p->transform().Position());
        return at;
    };
    StepSeconds(2.f);
    EXPECT_TRUE(shown().empty()) << "nothing to sparkle on";
    Fill(s, 3, 5);
    std::vector<Vector3> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(s->transform().Position() + s->Space.GetPos(i));
    int seen = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        for (Vector3 p : shown()) {
            ++seen;
            bool onAPiece = false;
            for (Vector3 c : cells) onAPiece = onAPiece || engine::math::Distance(p, c) < 1e-4f;
            EXPECT_TRUE(onAPiece) << p.x << " " << p.z;
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(Stacks, TheDevelopmentKeyAddsOneAtOnce) {
    CashStack* s = MakeStack({2, 2, 2});
    auto& input = engine::Input::Current();
    Step();
    input.InjectKey("C");
    Step();
    EXPECT_EQ(s->AccumulatedAmount(), 1);
    EXPECT_EQ(s->ShownCount(), 1) << "before it has landed";
}

// ---------------------------------------------------------------- restarts

class StackRestart : public PickupsTest {
protected:
    // One run of the world: the lifecycle object, which sends the save signal,
    // and a stack with the same key each time.
    struct Run {
        std::unique_ptr<engine::test::Harness> harness;
        CashStack* stack = nullptr;
    };
    Run Start(engine::Vector3Int cells = {2, 2, 2}, int pieceValue = 5, bool active = true) {
        Run r;
        r.harness = std::make_unique<engine::test::Harness>();
        this->active = r.harness.get();
        Build();
        cashTemplate->CashValue = pieceValue;
        rt().CreateObject("LevelLoad")->AddComponent<LevelLoad>();
        r.stack = MakeStack(cells, {0.f, 0.f, 0.f}, "Register", active);
        Step();
        return r;
    }
    void End(Run& r) {
        r.harness.reset();
        active = &h;
        Reopen();
    }
};

TEST_F(StackRestart, TheAmountOnAStackComesBackExactlyAfterARestart) {
    struct Case {
        const char* name;
        int pieces, value;  // thrown in the first run
        int valueAfter;     // the piece value the next build has
        int shown, stored;  // after the restart
    };
    for (Case c : {Case{"whole pieces", 6, 5, 5, 6, 0}, Case{"beyond the grid", 11, 5, 5, 8, 15},
                   Case{"a remainder", 3, 7, 5, 4, 1}, Case{"no value to show", 3, 5, 0, 0, 15}}) {
        Run first = Start();
        for (int i = 0; i < c.pieces; ++i) ThrowOnto(first.stack, c.value);
        StepSeconds(kLandAndSettle);
        const int before = first.stack->AccumulatedAmount();
        ASSERT_EQ(before, c.pieces * c.value) << c.name;
        rt().SendPause(true);  // the save signal, not a quit
        End(first);
        EXPECT_EQ(engine::Prefs::GetInt("World_1Register", -1), before) << c.name;

        Run second = Start({2, 2, 2}, c.valueAfter);
        EXPECT_EQ(second.stack->AccumulatedAmount(), before) << c.name;
        EXPECT_EQ(second.stack->ShownCount(), c.shown) << c.name;
        EXPECT_EQ(second.stack->StoredAmount, c.stored) << c.name;
        // Collected, the stack pays out exactly what it held.
        Carrier player = MakeCarrier("Player", 5);
        MoveTo(player.container, {0.f, 0.f, 0.f});
        for (int i = 0; i < 600 && (second.stack->IsCollecting() || second.stack->AccumulatedAmount() > 0); ++i)
            Step();
        EXPECT_EQ(Money(), before) << c.name;
        rt().SendFocus(false);
        End(second);
        EXPECT_EQ(engine::Prefs::GetInt("World_1Register", -1), 0) << c.name;
    }
}

TEST_F(StackRestart, AStackThatNeverStartedKeepsItsAmountAndOneKilledBeforeSavingKeepsIt) {
    engine::Prefs::SetInt("World_1Register", 40);
    // Hidden all run (its area still locked): its stored amount stays as it is.
    Run hidden = Start({2, 2, 2}, 5, false);
    rt().SendPause(true);
    End(hidden);
    EXPECT_EQ(engine::Prefs::GetInt("World_1Register", -1), 40);
    // Restored, then the run ends without any save: the next start still finds it.
    Run killed = Start();
    EXPECT_EQ(killed.stack->AccumulatedAmount(), 40);
    killed.harness.reset();
    active = &h;
    Reopen();
    Run next = Start();
    EXPECT_EQ(next.stack->AccumulatedAmount(), 40);
    End(next);
}

TEST_F(StackRestart, ANegativeStoredAmountStartsEmptyWithAWarning) {
    engine::Prefs::SetInt("World_1Register", -30);
    engine::LogCapture log;
    Run r = Start();
    EXPECT_EQ(r.stack->AccumulatedAmount(), 0);
    EXPECT_EQ(r.stack->ShownCount(), 0);
    EXPECT_EQ(log.Count("World_1Register"), 1);
    End(r);
}

}  // namespace
}  // namespace game::test
