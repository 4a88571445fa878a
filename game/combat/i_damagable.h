#pragma once
// Anything a fighter can hurt: an animal, the player's health.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace game {

class IAttacker;

class IDamagable {
public:
    virtual ~IDamagable() = default;
    // Where a fighter aims.
    virtual engine::Transform* point() = 0;
    virtual int maxHealth() const = 0;
    virtual int currentHealth() const = 0;
    // Raised with the damageable itself when it dies.
    virtual engine::Event<IDamagable*>& DeathEvent() = 0;
    // Raised with the amount when a hit leaves it alive.
    virtual engine::Event<int>& TakeDamageEvent() = 0;
    // Raised with the amount asked for, even when the maximum clamps it.
    virtual engine::Event<int>& HealEvent() = 0;
    virtual engine::Event<>& OnRespawnedEvent() = 0;
    // True when it is still alive after the hit.
    virtual bool TakeDamage(int amount, engine::Vector3 konckback, IAttacker* hiter) = 0;
    // A fighter is near, at DangerPosition.
    virtual void SetAsDanger(engine::Vector3 DangerPosition) = 0;
    virtual void Heal(int amount) = 0;
    // Who hit it last; none when it does not keep that.
    virtual IAttacker* LastHiter() const = 0;
};

}  // namespace game
