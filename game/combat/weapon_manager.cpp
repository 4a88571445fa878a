#include "game/combat/weapon_manager.h"

#include "engine/core/runtime.h"
#include "game/combat/fight_manager.h"
#include "game/player/character_mode_swap.h"

namespace game {

void WeaponManager::Created() {
    if (auto* fm = gameObject()->GetComponent<FightManager>()) {
        fm->SetWeaponManager(this);
        fm->AttackStartEvent().Add(this, &WeaponManager::OnShoot);
    }
}

void WeaponManager::Started() {
    WeaponData* data = defaultWeapon;
    if (!data) {
        auto none = std::make_shared<WeaponData>();
        none->Range = 0.f;
        none->FireRate = kNoWeaponFireRate;
        noWeapon.Get() = none;
        data = none.get();
    }
    SetupWeapon(data);
    Activate(false);
    if (auto* swap = gameObject()->GetComponent<CharacterModeSwap>())
        swap->FightModeActiveEvent.Add(this, &WeaponManager::Activate);
}

engine::Transform* WeaponManager::Hand(bool right) const {
    engine::Transform* hand = right ? rightHand.get() : leftHand.get();
    // A fighter with one hand authored holds everything in it.
    if (!hand) hand = right ? leftHand.get() : rightHand.get();
    return hand ? hand : const_cast<engine::Transform*>(&transform());
}

void WeaponManager::SetupWeapon(WeaponData* data) {
    if (!data) return;
    currentWeaponData = data;
    if (engine::Transform* r = rangeUI.get()) r->SetLocalScale(engine::Vector3(1.f) * data->Range);
    // One model in the hand: the previous weapon goes.
    if (Weapon* old = currentWeapon.get()) engine::Destroy(old->gameObject());
    currentWeapon.reset();
    if (const Weapon* templ = data->weapon.get())
        currentWeapon = engine::Ref<Weapon>(templ->Create(Hand(data->RightHanded)));
}

void WeaponManager::Activate(bool active) {
    if (Weapon* w = currentWeapon.get()) w->gameObject()->SetActive(active);
}

void WeaponManager::SwapHand(bool right) {
    Weapon* w = currentWeapon.get();
    if (!w) return;
    engine::Transform* hand = Hand(right);
    if (w->transform().Parent() == hand) return;
    const engine::Vector3 pos = w->transform().LocalPosition();
    const engine::Quaternion rot = w->transform().LocalRotation();
    w->transform().SetParent(hand, false);
    w->transform().SetLocalPosition(pos);
    w->transform().SetLocalRotation(rot);
}

void WeaponManager::OnShoot() {
    if (Weapon* w = currentWeapon.get()) w->shoot();
}

}  // namespace game
