// Automatic targeting, the fire rhythm, hits, knockback and the weapon in hand.
#include <gtest/gtest.h>

#include "game/combat/weapon_swaper.h"
#include "tests/game/combat/combat_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class Fight : public CombatTest {};

TEST_F(Fight, TheFirstShotComesAtSixTenthsOfTheRateAndLaterOnesEveryRate) {
    MakeFighter({0.f, 0.f, 0.f});
    TestTarget* deer = Target({0.f, 0.f, 4.f}, 1000);
    FightMode(true);
    const float taken = engine::Time::GameTimeF();
    ASSERT_EQ(fight->currentTarget(), deer);
    EXPECT_TRUE(fight->isAttacking());
    h.StepSeconds(2.6f);
    ASSERT_GE(shots.size(), 4u);
    const float frame = engine::test::Harness::kFrameTime;
    EXPECT_NEAR(shots[0] - taken, 0.6f * kFireRate + kFireDelay, 2.5f * frame);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], kFireRate, 1.5f * frame);
    EXPECT_GE(deer->hits.size(), shots.size() - 1) << "every shot landed, but perhaps one in the air";
    EXPECT_LE(deer->hits.size(), shots.size());
}

TEST_F(Fight, AHitDealsTheWeaponsDamageWithKnockbackAlongTheFlight) {
    MakeFighter({0.f, 0.f, 0.f});
    TestTarget* deer = Target({1.f, 0.f, 4.f}, 1000);
    FightMode(true);
    h.StepSeconds(1.f);
    ASSERT_EQ(deer->hits.size(), 1u);
    const TestTarget::Hit& hit = deer->hits[0];
    EXPECT_EQ(hit.amount, 10);
    EXPECT_EQ(hit.hiter, fight);
    EXPECT_EQ(deer->LastHiter(), fight);
    EXPECT_NEAR(hit.knockback.y, 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(hit.knockback), attack->knockbackForce, 1e-3f);
    // From the shooter towards the target.
    const Vector3 toTarget = glm::normalize(Vector3(1.f, 0.f, 4.f));
    EXPECT_GT(glm::dot(hit.knockback / attack->knockbackForce, toTarget), 0.95f);
    ASSERT_EQ(hited.size(), 1u);
    EXPECT_NEAR(hited[0].z, 3.6f, 0.35f) << "reported where the arrow touched";
}

TEST_F(Fight, OnlyAHitThatLeavesTheTargetAlivePlaysTheHitEffectButEveryHitIsReported) {
    MakeFighter({0.f, 0.f, 0.f});
    struct Case {
        int health;
        int effects;
    } cases[] = {{30, 1}, {10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        TestTarget* deer = Target({0.f, 0.f, 4.f}, c.health);
        FightMode(true);
        for (int i = 0; i < 120 && deer->hits.empty(); ++i) h.Step();
        ASSERT_EQ(deer->hits.size(), 1u);
        EXPECT_EQ(hited.size(), 1u);
        EXPECT_EQ(HitEffectsPlaying(), c.effects);
        FightMode(false);
        engine::Destroy(deer->gameObject());
        h.StepSeconds(1.f);
        hited.clear();
    }
}

TEST_F(Fight, ADeadTargetIsDroppedAndTheNextOneInRangeTaken) {
    MakeFighter({0.f, 0.f, 0.f});
    TestTarget* first = Target({0.f, 0.f, 3.f}, 10);
    TestTarget* second = Target({3.f, 0.f, 3.f}, 1000);
    FightMode(true);
    EXPECT_EQ(fight->currentTarget(), first) << "the query returns the nearest first";
    h.StepSeconds(1.f);
    EXPECT_EQ(first->health, 0);
    EXPECT_EQ(fight->currentTarget(), second);
}

TEST_F(Fight, TheCurrentTargetKeepsItsPlaceWhileItStaysInRange) {
    MakeFighter({0.f, 0.f, 0.f});
    TestTarget* first = Target({0.f, 0.f, 4.f}, 1000);
    FightMode(true);
    ASSERT_EQ(fight->currentTarget(), first);
    TestTarget* nearer = Target({-1.f, 0.f, 1.5f}, 1000);
    h.Step(5);
    EXPECT_EQ(fight->currentTarget(), first);
    first->transform().SetPosition({0.f, 0.f, 12.f});
    h.Step(2);
    EXPECT_EQ(fight->currentTarget(), nearer) << "out of range: the next is taken";
}

TEST_F(Fight, ExtraConditionNarrowsTheCandidates) {
    MakeFighter({0.f, 0.f, 0.f});
    Target({0.f, 0.f, 3.f}, 1000);
    TestTarget* chosen = Target({2.f, 0.f, 4.f}, 1000);
    fight->extraCondition = [chosen](IDamagable* d) { return d == chosen; };
    FightMode(true);
    EXPECT_EQ(fight->currentTarget(), chosen);
}

TEST_F(Fight, AFullLoadHidesTheWeaponLookAndDropsTheTarget) {
    MakeFighter({0.f, 0.f, 0.f}, true, 2);
    Target({0.f, 0.f, 3.f}, 1000);
    FightMode(true);
    EXPECT_TRUE(weaponLook->ActiveSelf());
    ASSERT_NE(fight->currentTarget(), nullptr);
    auto* meat = MakeAsset<ItemType>("items/Meat");
    container->AddItem(meat);
    container->AddItem(meat);
    h.Step();
    EXPECT_FALSE(weaponLook->ActiveSelf());
    EXPECT_EQ(fight->currentTarget(), nullptr);
    EXPECT_FALSE(fight->isAttacking());
    h.StepSeconds(2.f);
    EXPECT_TRUE(shots.empty());
}

TEST_F(Fight, CarryingModeNeitherTargetsNorShowsTheWeapon) {
    MakeFighter({0.f, 0.f, 0.f});
    Target({0.f, 0.f, 3.f}, 1000);
    h.Step(3);
    EXPECT_EQ(fight->currentTarget(), nullptr);
    EXPECT_FALSE(weaponLook->ActiveSelf());
    ASSERT_NE(weapons->currentWeapon.get(), nullptr);
    EXPECT_FALSE(weapons->currentWeapon->gameObject()->ActiveSelf());
    FightMode(true);
    EXPECT_TRUE(weapons->currentWeapon->gameObject()->ActiveSelf());
    EXPECT_NE(fight->currentTarget(), nullptr);
    FightMode(false);
    EXPECT_EQ(fight->currentTarget(), nullptr);
    EXPECT_FALSE(weapons->currentWeapon->gameObject()->ActiveSelf());
}

TEST_F(Fight, TargetsWithinMostOfTheRangeAreWarnedFiveTimesASecond) {
    MakeFighter({0.f, 0.f, 0.f});
    TestTarget* near = Target({0.f, 0.f, 4.f}, 1000);
    TestTarget* edge = Target({0.f, 0.f, -5.2f}, 1000);
    FightMode(true);
    h.StepSeconds(1.f);
    EXPECT_GE(near->dangers.size(), 4u);
    EXPECT_LE(near->dangers.size(), 5u);
    EXPECT_NEAR(near->dangers[0].z, 0.f, 0.05f) << "warned with the fighter's position";
    EXPECT_TRUE(edge->dangers.empty());
}

TEST_F(Fight, WithoutADefaultWeaponTheFighterNeverFights) {
    MakeFighter({0.f, 0.f, 0.f}, false);
    Target({0.f, 0.f, 1.f}, 1000);
    FightMode(true);
    EXPECT_EQ(fight->engageRadius(), 0.f);
    EXPECT_EQ(fight->fireRate(), WeaponManager::kNoWeaponFireRate);
    h.StepSeconds(3.f);
    EXPECT_TRUE(shots.empty());
}

TEST_F(Fight, TheBowIsACopyOfItsTemplateInTheHandAndChangesHandsKeepingItsPose) {
    MakeFighter({0.f, 0.f, 0.f});
    Weapon* held = weapons->currentWeapon.get();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, bow);
    EXPECT_EQ(held->transform().Parent(), rightHand);
    EXPECT_EQ(held->transform().LocalPosition(), bow->transform().LocalPosition());
    ASSERT_NE(held->Muzzle.get(), nullptr);
    EXPECT_TRUE(held->Muzzle->IsChildOf(held->transform())) << "the copy's own muzzle";
    EXPECT_EQ(weapons->MuzzlePoint(), held->Muzzle.get());
    callback->Swap(false);
    EXPECT_EQ(held->transform().Parent(), leftHand);
    EXPECT_EQ(held->transform().LocalPosition(), bow->transform().LocalPosition());
    callback->Swap(false);
    EXPECT_EQ(held->transform().Parent(), leftHand);
    // A new weapon replaces the one in the hand.
    weapons->SetupWeapon(weapon);
    h.Step();
    EXPECT_EQ(h.Rt().FindObjectsOfType<Weapon>(true).size(), 1u);
}

TEST_F(Fight, AStateWithAWeaponSwaperPutsTheWeaponInItsHand) {
    auto* c = MakeAsset<engine::AnimatorController>("anim/TestSwap");
    c->AddParameter("Left", engine::AnimatorParameterType::Bool);
    auto& layer = c->AddLayer("Base");
    layer.AddState("Right").AddBehaviour<WeaponSwaper>().right = true;
    layer.AddState("Left").AddBehaviour<WeaponSwaper>().right = false;
    layer.AddTransition("Right", "Left").When("Left");
    layer.AddTransition("Left", "Right").When("Left", engine::ConditionMode::IfNot);
    MakeFighter({0.f, 0.f, 0.f});
    animator->SetController(c);
    h.Step(2);
    Weapon* held = weapons->currentWeapon.get();
    EXPECT_EQ(held->transform().Parent(), rightHand);
    animator->SetBool("Left", true);
    h.Step(2);
    EXPECT_EQ(held->transform().Parent(), leftHand);
    animator->SetBool("Left", false);
    h.Step(2);
    EXPECT_EQ(held->transform().Parent(), rightHand);
}

TEST_F(Fight, ADeadFighterStopsAndARespawnedOneFightsAgain) {
    MakeFighter({0.f, 0.f, 0.f});
    TestTarget* deer = Target({0.f, 0.f, 4.f}, 1000);
    FightMode(true);
    hp->TakeDamage(1000, Vector3(0.f), nullptr);
    EXPECT_FALSE(fight->IsEnabled());
    EXPECT_EQ(fight->currentTarget(), nullptr);
    h.StepSeconds(2.f);
    EXPECT_TRUE(deer->hits.empty());
    hp->Respawn();
    h.Step(2);
    EXPECT_TRUE(fight->IsEnabled());
    deer->transform().SetPosition({0.f, 0.f, 3.f});
    h.StepSeconds(1.f);
    EXPECT_FALSE(deer->hits.empty());
    // Connected again once, not twice.
    hp->TakeDamage(1000, Vector3(0.f), nullptr);
    EXPECT_FALSE(fight->IsEnabled());
}

}  // namespace
}  // namespace game::test
