#include "game/combat/fight_manager.h"

#include <memory>

#include "engine/physics/physics.h"
#include "game/combat/attack_data.h"
#include "game/combat/projectile.h"
#include "game/combat/sd_damagable_col.h"
#include "game/combat/weapon_data.h"
#include "game/combat/weapon_manager.h"
#include "game/core/particle_pool.h"
#include "game/items/container.h"
#include "game/player/character_hp.h"
#include "game/player/character_mode_swap.h"
#include "game/player/look_system.h"

namespace game {

namespace {
const int kShoot = engine::Animator::StringToHash("Shoot");
const int kAiming = engine::Animator::StringToHash("Aiming");
}  // namespace

void FightManager::Fields(engine::FieldVisitor& v) {
    v.Field("enemyMask", enemyMask);
    v.Field("motor_mono", motor_mono);
    v.Field("damagebles", damagebles);
    v.Field("graphics", graphics);
    v.Field("charLook", charLook);
}

namespace {
WeaponData* CurrentData(WeaponManager* w) {
    return w ? w->currentWeaponData : nullptr;
}
}  // namespace

float FightManager::engageRadius() const {
    WeaponData* d = CurrentData(weaponManager());
    return d ? d->Range : 0.f;
}

float FightManager::fireRate() const {
    WeaponData* d = CurrentData(weaponManager());
    return d ? d->FireRate : WeaponManager::kNoWeaponFireRate;
}

AttackData* FightManager::hitData() const {
    WeaponData* d = CurrentData(weaponManager());
    return d ? d->hitData : nullptr;
}

engine::Vector3 FightManager::muzzlePos() {
    WeaponManager* w = weaponManager();
    engine::Transform* m = w ? w->MuzzlePoint() : nullptr;
    return m ? m->Position() : transform().Position() + engine::Vector3(0.f, 1.f, 0.f);
}

void FightManager::SetWeaponManager(WeaponManager* manager) {
    live.weaponManager = engine::Ref<WeaponManager>(manager);
}

void FightManager::Created() {
    extraCondition = [](IDamagable*) { return true; };
}

void FightManager::Started() {
    engine::GameObject* motorObject = motor_mono ? motor_mono->gameObject() : gameObject();
    live.motor = engine::Ref<ICharacterController>(motorObject->GetComponent<ICharacterController>());
    if (ICharacterController* m = live.motor.get()) live.anim = engine::Ref<engine::Animator>(m->Anim());
    live.host = engine::Ref<CharacterHP>(gameObject()->GetComponent<CharacterHP>());
    ConnectToHost();
    if (auto* swap = gameObject()->GetComponent<CharacterModeSwap>())
        swap->FightModeActiveEvent.Add(this, &FightManager::Activate);
    live.container = engine::Ref<Container>(gameObject()->GetComponent<Container>());
}

bool FightManager::CanShoot() {
    if (!live.isShootingActive) return false;
    Container* c = live.container.get();
    // A full load ends the hunt.
    return !c || c->HasStoreSpace();
}

void FightManager::SetGraphics(bool show) {
    if (live.graphicsShown == static_cast<int>(show)) return;
    live.graphicsShown = show;
    if (engine::GameObject* g = graphics.get()) g->SetActive(show);
}

void FightManager::Tick() {
    const bool canShoot = CanShoot();
    SetGraphics(canShoot);
    bool found = false;
    if (canShoot) {
        const float r = engageRadius();
        const engine::Vector3 centre = transform().Position() + engine::Vector3(0.f, r * 0.5f, 0.f);
        engine::Physics::OverlapSphere(centre, r, live.found, static_cast<uint32_t>(enemyMask));
        for (engine::Collider* col : live.found) {
            IDamagable* d = damagebles ? damagebles->Find(col) : nullptr;
            if (!d || (extraCondition && !extraCondition(d))) continue;
            if (!live.currentTarget) {
                SetTarget(d);
                found = true;
            } else if (live.currentTarget.get() == d) {
                found = true;
            }
            // The first valid candidate wins; the current one keeps its place.
            if (found) break;
        }
    }
    if ((!canShoot || !found) && live.currentTarget.Unchecked()) RemoveTarget();

    if (live.isShootingActive) {
        live.dangerCheckTimer += engine::Time::DeltaTime();
        if (live.dangerCheckTimer > kDangerCheckInterval) {
            live.dangerCheckTimer = 0.f;
            DangerCheck();
        }
    }
    if (live.isAttacking) {
        live.fireTimer += engine::Time::DeltaTime();
        if (live.fireTimer >= fireRate()) {
            live.fireTimer = 0.f;
            if (engine::Animator* a = anim()) {
                a->ResetTrigger(kShoot);
                a->SetTrigger(kShoot);
            }
        }
    }
}

void FightManager::DangerCheck() {
    const engine::Vector3 own = transform().Position();
    engine::Physics::OverlapSphere(own + engine::Vector3(0.f, 1.f, 0.f), engageRadius() * 0.8f, live.found,
                                   static_cast<uint32_t>(enemyMask));
    for (engine::Collider* col : live.found)
        if (IDamagable* d = damagebles ? damagebles->Find(col) : nullptr) d->SetAsDanger(own);
}

void FightManager::SetTarget(IDamagable* t) {
    live.currentTarget = engine::Ref<IDamagable>(t);
    if (CharacterLookSystem* look = charLook.get()) look->SetLookDirection(t->point());
    if (engine::Animator* a = anim()) {
        a->ResetTrigger(kShoot);
        a->SetBool(kAiming, true);
    }
    live.isAttacking = true;
    // The first shot comes 0.6 x fireRate after the target is taken.
    live.fireTimer = fireRate() * 0.4f;
}

void FightManager::RemoveTarget() {
    live.currentTarget.reset();
    live.isAttacking = false;
    if (CharacterLookSystem* look = charLook.get()) look->SetLookDirection(nullptr);
    if (engine::Animator* a = anim()) {
        a->ResetTrigger(kShoot);
        a->SetBool(kAiming, false);
    }
}

void FightManager::Activate(bool active) {
    live.isShootingActive = active;
    if (engine::Animator* a = anim()) a->SetBool(kAiming, false);
    if (!active) RemoveTarget();
}

void FightManager::Fire() {
    IDamagable* target = live.currentTarget.get();
    if (!target) return;
    live.attackStart.Invoke();
    WeaponData* data = CurrentData(weaponManager());
    Projectile* bullet = data ? data->bullet.get() : nullptr;
    if (!bullet) return;
    // Followed while it flies; a target that goes away leaves its last place.
    auto last =
        std::make_shared<engine::Vector3>(target->point()->Position() + engine::Vector3(0.f, 0.5f, 0.f));
    engine::Ref<IDamagable> aim(target);
    auto targetPos = [aim, last]() {
        if (IDamagable* t = aim.get())
            if (engine::Transform* p = t->point()) *last = p->Position() + engine::Vector3(0.f, 0.5f, 0.f);
        return *last;
    };
    engine::Ref<FightManager> self(this);
    bullet->Create(
        muzzlePos(), targetPos,
        [self](const BulletHitData& hit) {
            if (FightManager* m = self.get()) m->OnHit(hit);
        },
        &transform());
}

void FightManager::OnHit(const BulletHitData& hit) {
    AttackData* data = hitData();
    if (!hit.hitTarget || !data) return;
    const int damage = data->Damage();
    const engine::Vector3 knockback = hit.BulletDir * data->knockbackForce;
    // A killing hit shows no hit effect: the death effect takes its place.
    if (hit.hitTarget->TakeDamage(damage, knockback, this))
        if (ParticlePool* ps = data->attack_ps.get()) ps->Play(hit.HitPos, -1.f, true);
    live.attackHited.Invoke(hit.HitPos, data);
}

void FightManager::ConnectToHost() {
    if (CharacterHP* h = live.host.get()) h->DeathEvent().Add(this, &FightManager::ondeath);
}

void FightManager::ondeath(IDamagable*) {
    SetEnabled(false);
    RemoveTarget();
    if (engine::Animator* a = anim()) a->Play("Death", -1, 0.f);
    if (CharacterHP* h = live.host.get()) {
        h->DeathEvent().Remove(this, &FightManager::ondeath);
        h->OnRespawnedEvent().Add(this, &FightManager::onRespawn);
    }
}

void FightManager::onRespawn() {
    if (CharacterHP* h = live.host.get()) h->OnRespawnedEvent().Remove(this, &FightManager::onRespawn);
    SetEnabled(true);
    ConnectToHost();
}

}  // namespace game
