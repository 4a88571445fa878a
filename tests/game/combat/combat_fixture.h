#pragma once
// A fighter (the player's body with health, mode switch, carrying container,
// fight and weapon managers and an animated model whose shooting clip calls
// Fire) and damageable targets on their own layer, on a small floor.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/math/rotation.h"
#include "engine/render/particles.h"
#include "game/combat/attack_data.h"
#include "game/combat/fight_manager.h"
#include "game/combat/projectile.h"
#include "game/combat/sd_damagable_col.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_data.h"
#include "game/combat/weapon_manager.h"
#include "game/core/particle_pool.h"
#include "game/items/carrier_pack_stack.h"
#include "game/items/container.h"
#include "game/player/character_hp.h"
#include "game/player/character_mode_swap.h"
#include "game/player/look_system.h"
#include "game/player/player_anim_callback.h"
#include "tests/game/combat/test_target.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {

class CombatTest : public PlayerWorldTest {
protected:
    static constexpr int kTargetLayer = 12;
    static constexpr float kRange = 5.5f;
    static constexpr float kFireRate = 0.6f;
    // The shooting clip calls Fire this long after the trigger.
    static constexpr float kFireDelay = 0.05f;

    void SetUp() override {
        Floor("Ground", -20.f, 20.f, -20.f, 20.f);
        table = MakeAsset<SD_DamagableCol>("combat/Damagables");
        attack = MakeAsset<AttackData>("combat/BowHit");
        attack->damage.value = 10;
        attack->knockbackForce = 2.f;
        attack->attack_ps = engine::Ref<ParticlePool>(MakeHitEffect());
        arrow = MakeArrow();
        bow = MakeBow();
        weapon = MakeAsset<WeaponData>("combat/Bow");
        weapon->Range = kRange;
        weapon->FireRate = kFireRate;
        weapon->bullet = engine::Ref<Projectile>(arrow);
        weapon->hitData = attack;
        weapon->weapon = engine::Ref<Weapon>(bow);
        weapon->RightHanded = true;
    }

    engine::GameObject* Template(const std::string& name) {
        return h.Rt().CreateObjectIn(h.Rt().TemplateScene(), name);
    }
    ParticlePool* MakeHitEffect() {
        engine::GameObject* g = Template("HitEffect");
        auto* ps = g->AddComponent<engine::ParticleSystem>();
        auto* p = g->AddComponent<ParticlePool>();
        p->Particle = engine::Ref<engine::ParticleSystem>(ps);
        p->ParticleDuration = 0.5f;
        return p;
    }
    Projectile* MakeArrow() {
        engine::GameObject* g = Template("Arrow");
        auto* sphere = g->AddComponent<engine::SphereCollider>(0.15f);
        sphere->isTrigger = true;
        engine::GameObject* shaft = Template("Shaft");
        shaft->transform().SetParent(&g->transform(), false);
        auto* p = g->AddComponent<Projectile>();
        p->moveSpeed = 12.f;
        p->maxRange = 6.f;
        p->damagable = table;
        p->graphic = engine::Ref<engine::Transform>(&shaft->transform());
        p->heightCurve.AddKey(0.f, 0.f);
        p->heightCurve.AddKey(0.5f, 0.6f);
        p->heightCurve.AddKey(1.f, 0.f);
        p->initialPoolSize = 4;
        return p;
    }
    Weapon* MakeBow() {
        engine::GameObject* g = Template("Bow");
        g->transform().SetLocalPosition({0.f, -0.1f, 0.1f});
        g->transform().SetLocalRotation(engine::math::FromEuler({0.f, 90.f, 0.f}));
        engine::GameObject* muzzle = Template("Muzzle");
        muzzle->transform().SetParent(&g->transform(), false);
        muzzle->transform().SetLocalPosition({0.f, 0.f, 0.2f});
        auto* w = g->AddComponent<Weapon>();
        w->Muzzle = engine::Ref<engine::Transform>(&muzzle->transform());
        return w;
    }
    engine::AnimatorController* FighterController() {
        auto* shoot = MakeAsset<engine::AnimationClip>("anim/TestShoot");
        shoot->length = 0.3f;
        shoot->events.push_back({kFireDelay, "Fire", {}});
        auto* c = MakeAsset<engine::AnimatorController>("anim/TestFighter");
        c->AddParameter("Speed", engine::AnimatorParameterType::Float);
        c->AddParameter("Shoot", engine::AnimatorParameterType::Trigger);
        c->AddParameter("Aiming", engine::AnimatorParameterType::Bool);
        auto& base = c->AddLayer("Base");
        base.AddState("Walk");
        base.AddState("Death");
        auto& fight = c->AddLayer("Fight");
        fight.AddState("Rest");
        fight.AddState("Shoot", shoot);
        fight.AddTransition("Rest", "Shoot").When("Shoot");
        fight.AddTransition("Shoot", "Rest").ExitTime(1.f);
        return c;
    }

    // The player's body made a fighter at `pos`, in carrying mode until told.
    void MakeFighter(engine::Vector3 pos, bool withWeapon = true, int capacity = 5) {
        MakePlayer(pos, [&](CharacterMotor&) {
            player->SetTag("Container");
            // The hand sits inside the body's capsule: shots start inside it.
            engine::GameObject* hand = h.Create("HandR", &model->transform());
            hand->transform().SetLocalPosition({0.05f, 1.f, 0.05f});
            engine::GameObject* handL = h.Create("HandL", &model->transform());
            handL->transform().SetLocalPosition({-0.05f, 1.f, 0.05f});
            rightHand = &hand->transform();
            leftHand = &handL->transform();
            animator = model->AddComponent<engine::Animator>(FighterController());
            callback = model->AddComponent<PlayerAnimCallback>();
            look = h.Create("Look", &player->transform())->AddComponent<CharacterLookSystem>();
            hp = player->AddComponent<CharacterHP>();
            hp->damageableCols = table;
            swap = player->AddComponent<CharacterModeSwap>();
            auto* cap = MakeAsset<ScriptableInt>("values/FighterCapacity");
            cap->SetValue(capacity);
            container = player->AddComponent<Container>();
            container->capacity = cap;
            container->defaultPack = engine::Ref<CarrierPack>(
                h.Create("Stack", &model->transform())->AddComponent<CarrierPack_Stack>());
            fight = player->AddComponent<FightManager>();
            fight->enemyMask = static_cast<int>(engine::LayerBit(kTargetLayer));
            fight->motor_mono = engine::Ref<engine::Component>(motor);
            fight->damagebles = table;
            weaponLook = h.Create("Quiver", &model->transform());
            fight->graphics = engine::Ref<engine::GameObject>(weaponLook);
            fight->charLook = engine::Ref<CharacterLookSystem>(look);
            weapons = player->AddComponent<WeaponManager>();
            weapons->defaultWeapon = withWeapon ? weapon : nullptr;
            weapons->rightHand = engine::Ref<engine::Transform>(rightHand);
            weapons->leftHand = engine::Ref<engine::Transform>(leftHand);
            callback->manager = engine::Ref<FightManager>(fight);
        });
        Settle();
        fight->AttackStartEvent().Subscribe([this] { shots.push_back(engine::Time::GameTime()); });
        fight->AttackHitedEvent().Subscribe([this](engine::Vector3 p, AttackData* d) {
            hited.push_back(p);
            EXPECT_EQ(d, attack);
        });
    }
    void FightMode(bool on) {
        swap->SetFightMode(on);
        h.Step();
    }

    TestTarget* Target(engine::Vector3 pos, int health = 30) {
        engine::GameObject* g = h.Create("Target");
        g->SetActive(false);
        g->SetLayer(kTargetLayer);
        g->transform().SetPosition(pos);
        auto* box = g->AddComponent<engine::BoxCollider>(engine::Vector3(0.8f, 1.6f, 0.8f));
        box->center = {0.f, 0.8f, 0.f};
        auto* t = g->AddComponent<TestTarget>();
        t->health = t->maxHp = health;
        t->table = table;
        t->col = box;
        g->SetActive(true);
        h.Step();
        return t;
    }
    engine::BoxCollider* Wall(engine::Vector3 centre, engine::Vector3 size, bool trigger = false) {
        engine::GameObject* g = h.Create(trigger ? "Zone" : "Wall");
        g->transform().SetPosition(centre);
        auto* box = g->AddComponent<engine::BoxCollider>(size);
        box->isTrigger = trigger;
        return box;
    }
    // Hit effects playing now.
    int HitEffectsPlaying() {
        int n = 0;
        for (ParticlePool* p : h.Rt().FindObjectsOfType<ParticlePool>())
            if (p->Particle && p->Particle->IsPlaying()) ++n;
        return n;
    }

    SD_DamagableCol* table = nullptr;
    AttackData* attack = nullptr;
    Projectile* arrow = nullptr;
    Weapon* bow = nullptr;
    WeaponData* weapon = nullptr;

    engine::Transform* rightHand = nullptr;
    engine::Transform* leftHand = nullptr;
    engine::Animator* animator = nullptr;
    PlayerAnimCallback* callback = nullptr;
    CharacterLookSystem* look = nullptr;
    CharacterHP* hp = nullptr;
    CharacterModeSwap* swap = nullptr;
    Container* container = nullptr;
    FightManager* fight = nullptr;
    WeaponManager* weapons = nullptr;
    engine::GameObject* weaponLook = nullptr;
    std::vector<float> shots;
    std::vector<engine::Vector3> hited;
};

}  // namespace game::test
