// Scene glue: flag and level switches, relays of triggers, collisions and
// animation events, animator helpers and the random point box.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/random.h"
#include "engine/math/quaternion_ops.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/scriptable_values.h"
#include "game/presentation/components/anim_callback.h"
#include "game/presentation/components/anim_param_randomiser.h"
#include "game/presentation/components/auto_trigger.h"
#include "game/presentation/components/bool_deactivator.h"
#include "game/presentation/components/collision_call.h"
#include "game/presentation/components/int_based_activator.h"
#include "game/presentation/components/random_pos_generator.h"
#include "game/presentation/components/trigger_call.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

class SceneUtilities : public test::GameTest {};

TEST_F(SceneUtilities, BoolDeactivatorKeepsItsDefaultUntilTheFlagChanges) {
    auto* flag = MakeAsset<ScriptableBool>("tutorial/OpenSign");
    flag->SetValue(true);
    engine::GameObject* sign = h.Create("Open Sign");
    sign->SetActive(false);
    auto* d = sign->AddComponent<BoolDeactivator>();
    d->targetEvent = flag;
    d->defaultActive = false;
    sign->SetActive(true);
    EXPECT_FALSE(sign->ActiveSelf()) << "the flag's current value waits for a change";
    flag->SetValue(true);
    EXPECT_TRUE(sign->ActiveSelf());
    flag->SetValue(false);
    EXPECT_FALSE(sign->ActiveSelf());

    engine::GameObject* box = h.Create("Head Slot");
    box->SetActive(false);
    auto* r = box->AddComponent<BoolDeactivator>();
    r->targetEvent = flag;
    r->reverse = true;
    box->SetActive(true);
    EXPECT_TRUE(box->ActiveSelf());
    flag->SetValue(true);
    EXPECT_FALSE(box->ActiveSelf()) << "reversed: the flag coming true hides it";
}

TEST_F(SceneUtilities, IntBasedActivatorShowsTheFirstLevelPlusOne) {
    auto* level = MakeAsset<ScriptableInt>("progress/Level");
    engine::GameObject* holder = h.Create("Boards");
    holder->SetActive(false);
    auto* a = holder->AddComponent<IntBasedActivator>();
    a->level = level;
    std::vector<engine::GameObject*> boards;
    for (int i = 0; i < 4; ++i) {
        boards.push_back(h.Create("Board"));
        a->upgradeObjects.push_back(boards.back());
    }
    level->SetValue(1);
    holder->SetActive(true);
    struct Case {
        int level;
        std::vector<bool> shown;
    };
    const Case cases[] = {{1, {true, true, false, false}},
                          {-1, {false, false, false, false}},
                          {0, {true, false, false, false}},
                          {2, {true, true, true, false}},
                          {9, {true, true, true, true}}};
    bool first = true;
    for (const Case& c : cases) {
        if (!first) level->SetValue(c.level);
        first = false;
        for (size_t i = 0; i < boards.size(); ++i)
            EXPECT_EQ(boards[i]->ActiveSelf(), c.shown[i]) << "level " << c.level << ", object " << i;
    }
}

TEST_F(SceneUtilities, AutoTriggerFiresOncePerEntryAfterItsTime) {
    engine::AnimatorController ctrl;
    ctrl.AddParameter("Fidget", engine::AnimatorParameterType::Trigger);
    ctrl.AddParameter("Back", engine::AnimatorParameterType::Trigger);
    engine::AnimatorLayer& l = ctrl.AddLayer("Base");
    auto& auto_ = l.AddState("Idle").AddBehaviour<AutoTrigger>("AutoTrigger");
    auto_.trigger = "Fidget";
    auto_.timerRange = {0.5f, 0.5f};
    l.AddState("Fidget");
    l.AddTransition("Idle", "Fidget").When("Fidget");
    l.AddTransition("Fidget", "Idle").When("Back");
    auto* anim = h.Create("Deer")->AddComponent<engine::Animator>(&ctrl);
    h.Rt().RunFrames(4, 0.1f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle"));
    h.Rt().RunFrames(4, 0.1f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Fidget"));
    anim->SetTrigger("Back");
    h.Rt().RunFrames(2, 0.1f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle")) << "a new entry draws a new time";
    h.Rt().RunFrames(8, 0.1f);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Fidget"));
}

TEST_F(SceneUtilities, AnimParamRandomiserDrawsWithinItsRange) {
    engine::AnimatorController ctrl;
    ctrl.AddParameter("Offset", engine::AnimatorParameterType::Float);
    ctrl.AddLayer("Base").AddState("Idle");
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* hen = h.Create("Hen");
        hen->SetActive(false);
        auto* anim = hen->AddComponent<engine::Animator>(&ctrl);
        auto* r = hen->AddComponent<AnimParamRandomiser>();
        r->paramName = "Offset";
        r->range = {0.25f, 0.75f};
        hen->SetActive(true);
        const float drawn = anim->GetFloat("Offset");
        EXPECT_GE(drawn, 0.25f);
        EXPECT_LE(drawn, 0.75f);
        // Hidden, the animator goes back to its defaults; shown again (a
        // pooled animal coming back) it has the same value, not a new one.
        hen->SetActive(false);
        EXPECT_EQ(anim->GetFloat("Offset"), 0.f);
        hen->SetActive(true);
        EXPECT_EQ(anim->GetFloat("Offset"), drawn);
    }
}

// Looks drawn for an animal (its idle, its fidget's time) leave the play's
// generator alone, so a seeded run plays the same with or without them.
TEST_F(SceneUtilities, LooksDrawOutsideThePlaysGenerator) {
    engine::AnimatorController ctrl;
    ctrl.AddParameter("Offset", engine::AnimatorParameterType::Float);
    ctrl.AddParameter("Fidget", engine::AnimatorParameterType::Trigger);
    ctrl.AddLayer("Base").AddState("Idle").AddBehaviour<AutoTrigger>("AutoTrigger").trigger = "Fidget";
    engine::Random::Seed(42);
    const float expected = engine::Random::Value();
    engine::Random::Seed(42);
    std::set<float> drawn;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* hen = h.Create("Hen");
        hen->SetActive(false);
        auto* anim = hen->AddComponent<engine::Animator>(&ctrl);
        hen->AddComponent<AnimParamRandomiser>()->paramName = "Offset";
        hen->SetActive(true);
        drawn.insert(anim->GetFloat("Offset"));
    }
    h.Rt().RunFrames(3, 0.1f);  // each animator enters its state
    EXPECT_EQ(engine::Random::Value(), expected);
    EXPECT_GT(drawn.size(), 1u) << "still a different look each";
}

TEST_F(SceneUtilities, RelaysCallTheirListsFromEventsTriggersAndCollisions) {
    auto* flag = MakeAsset<ScriptableBool>("flag");
    engine::GameObject* shown = h.Create("Shown");
    auto* switcher = shown->AddComponent<BoolDeactivator>();
    switcher->targetEvent = flag;

    engine::GameObject* ring = h.Create("Ring");
    auto* cast = ring->AddComponent<AnimCallback>();
    cast->CastCallBack.Add(switcher, "Activate", engine::OpArg(false));
    EXPECT_TRUE(cast->CallOperation("Cast"));
    EXPECT_FALSE(shown->ActiveSelf());

    // A real trigger box and a body that walks into it and out again.
    engine::GameObject* zone = h.Create("Zone");
    zone->SetActive(false);
    auto* box = zone->AddComponent<engine::BoxCollider>(engine::Vector3(2.f));
    box->isTrigger = true;
    auto* relay = zone->AddComponent<TriggerCall>();
    relay->onEnter.Add(switcher, "Activate", engine::OpArg(true));
    relay->onExit.Add(switcher, "Activate", engine::OpArg(false));
    zone->SetActive(true);
    engine::GameObject* walker = h.Create("Walker");
    walker->transform().SetPosition({5.f, 0.f, 0.f});
    walker->AddComponent<engine::BoxCollider>(engine::Vector3(0.5f));
    auto* body = walker->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    h.Step(2);
    walker->transform().SetPosition({0.f, 0.f, 0.f});
    h.Step(3);
    EXPECT_TRUE(shown->ActiveSelf()) << "entered";
    walker->transform().SetPosition({5.f, 0.f, 0.f});
    h.Step(3);
    EXPECT_FALSE(shown->ActiveSelf()) << "left";

    // Collisions: a falling body lands on a solid box.
    engine::GameObject* kart = h.Create("Kart");
    kart->SetActive(false);
    kart->transform().SetPosition({20.f, 0.f, 0.f});
    kart->AddComponent<engine::BoxCollider>(engine::Vector3(4.f, 1.f, 4.f));
    auto* crash = kart->AddComponent<CollisionCall>();
    crash->EnterEvent.Add(switcher, "Activate", engine::OpArg(true));
    kart->SetActive(true);
    engine::GameObject* rock = h.Create("Rock");
    rock->transform().SetPosition({20.f, 2.f, 0.f});
    rock->AddComponent<engine::BoxCollider>(engine::Vector3(0.5f));
    rock->AddComponent<engine::Rigidbody>();
    h.StepSeconds(1.5f);
    EXPECT_TRUE(shown->ActiveSelf()) << "the landing was relayed";
}

TEST_F(SceneUtilities, RandomPosGeneratorStaysInsideItsTurnedBox) {
    engine::GameObject* stop = h.Create("Bus Stop");
    stop->transform().SetPosition({-10.f, 0.f, -12.f});
    stop->transform().SetRotation(engine::math::Euler(0.f, 90.f, 0.f));
    auto* g = stop->AddComponent<RandomPosGenerator>();
    g->offset = {1.f, 0.f, 0.f};
    g->boxSize = {2.f, 0.5f};
    for (int i = 0; i < 50; ++i) {
        const engine::Vector3 p = g->GetPos();
        // Turned 90 degrees: the box's x runs along world -z, its z along world x.
        EXPECT_NEAR(p.y, 0.f, 1e-5f);
        EXPECT_LE(std::abs(p.z - -12.f), 2.f + 1e-4f);
        EXPECT_LE(std::abs(p.x - -9.f), 0.5f + 1e-4f);
    }
}

}  // namespace
}  // namespace game
