#pragma once
// A damageable for fights in tests: a real component, not a stand-in for a
// game class.
#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_damagable.h"
#include "game/combat/sd_damagable_col.h"

namespace game::test {

// Something to shoot at: health, a collider on the target layer registered
// in the shared table while alive, and a record of what reached it.
class TestTarget : public engine::Component, public IDamagable {
public:
    int health = 30;
    int maxHp = 30;
    SD_DamagableCol* table = nullptr;
    engine::Collider* col = nullptr;
    struct Hit {
        int amount;
        engine::Vector3 knockback;
        IAttacker* hiter;
    };
    std::vector<Hit> hits;
    std::vector<engine::Vector3> dangers;

    engine::Transform* point() override { return &transform(); }
    int maxHealth() const override { return maxHp; }
    int currentHealth() const override { return health; }
    engine::Event<IDamagable*>& DeathEvent() override { return death; }
    engine::Event<int>& TakeDamageEvent() override { return hurt; }
    engine::Event<int>& HealEvent() override { return heal; }
    engine::Event<>& OnRespawnedEvent() override { return respawned; }
    bool TakeDamage(int amount, engine::Vector3 knockback, IAttacker* hiter) override {
        hits.push_back({amount, knockback, hiter});
        const int before = health;
        health = std::max(before - amount, 0);
        if (before - amount <= 0) {
            table->Remove(col);
            death.Invoke(this);
            return false;
        }
        hurt.Invoke(amount);
        return true;
    }
    void SetAsDanger(engine::Vector3 p) override { dangers.push_back(p); }
    void Heal(int) override {}
    IAttacker* LastHiter() const override { return hits.empty() ? nullptr : hits.back().hiter; }
    void Started() override { table->Add(col, this); }

private:
    engine::Event<IDamagable*> death;
    engine::Event<int> hurt, heal;
    engine::Event<> respawned;
};

}  // namespace game::test
