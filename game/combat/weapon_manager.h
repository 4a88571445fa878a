#pragma once
// The weapon a fighter holds: its data, the model in the hand (shown only in
// fight mode), the range marker, and the flash when a shot leaves it.
#include <memory>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_data.h"

namespace game {

class FightManager;

class WeaponManager : public engine::Component {
public:
    // Without a weapon a fighter practically never fights.
    static constexpr float kNoWeaponFireRate = 100.f;

    WeaponData* defaultWeapon = nullptr;
    // Scaled to the range.
    engine::Ref<engine::Transform> rangeUI;
    engine::Ref<engine::Transform> rightHand;
    engine::Ref<engine::Transform> leftHand;
    WeaponData* currentWeaponData = nullptr;
    engine::Ref<Weapon> currentWeapon;

    engine::Transform* MuzzlePoint() {
        Weapon* w = currentWeapon.get();
        return w ? w->MuzzlePoint() : nullptr;
    }

    void SetupWeapon(WeaponData* data);
    void Activate(bool active);
    void SwapHand(bool right);
    void OnShoot();

    void Created() override;
    void Started() override;
    static void Operations(engine::OperationTable& ops) {
        ops.Add("Activate", &WeaponManager::Activate);
        ops.Add("SwapHand", &WeaponManager::SwapHand);
    }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("defaultWeapon", defaultWeapon);
        v.Field("rangeUI", rangeUI);
        v.Field("rightHand", rightHand);
        v.Field("leftHand", leftHand);
    }

private:
    engine::Transform* Hand(bool right) const;
    // The stand-in made when no default weapon is authored.
    engine::RuntimeOnly<std::shared_ptr<WeaponData>> noWeapon;
};

}  // namespace game
