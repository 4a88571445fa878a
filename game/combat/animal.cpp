#include "game/combat/animal.h"

#include "engine/math/vector_ops.h"
#include "game/combat/animal_movement.h"
#include "game/combat/sd_damagable_col.h"

namespace game {

void Animal::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("col", col);
    v.Field("maxHP", maxHP);
    v.Field("damagables", damagables);
}

void Animal::ObjectInitiated() {
    live.movement = engine::Ref<AnimalMovement>(GetComponent<AnimalMovement>());
}

void Animal::Created() {
    // Copies made outside a pool find their movement too.
    if (!live.movement) live.movement = engine::Ref<AnimalMovement>(GetComponent<AnimalMovement>());
}

Animal* Animal::Create(engine::Vector3 pos, TankCalculator* tank) {
    auto* a = Get<Animal>(nullptr, pos, engine::kIdentity, true);
    if (!a) return nullptr;
    a->Initiate();
    if (AnimalMovement* m = a->movement()) m->SetTank(tank);
    return a;
}

void Animal::Initiate() {
    Live& l = live;
    l.currentHP = maxHP;
    l.alive = true;
    l.lastHiter.reset();
    if (damagables && col) damagables->Add(col.get(), static_cast<IDamagable*>(this));
    if (l.beenDead) {
        l.beenDead = false;
        onRespawnedEvent.Invoke();
    }
}

bool Animal::TakeDamage(int amount, engine::Vector3, IAttacker* hiter) {
    Live& l = live;
    // A second shot already in the air when the first one killed.
    if (!l.alive) return false;
    l.currentHP -= amount;
    if (l.currentHP <= 0) {
        l.lastHiter = engine::Ref<IAttacker>(hiter);
        Death();
        return false;
    }
    takeDamageEvent.Invoke(amount);
    if (hiter) {
        if (engine::Transform* t = hiter->hiterTransform()) SetAsDanger(t->Position());
    }
    return true;
}

void Animal::Death() {
    Live& l = live;
    l.alive = false;
    if (damagables && col) damagables->Remove(col.get());
    AnimalDeathEvent.Invoke(this);
    deathEvent.Invoke(static_cast<IDamagable*>(this));
    l.beenDead = true;
    gameObject()->SetActive(false);
}

void Animal::SetAsDanger(engine::Vector3 DangerPosition) {
    engine::Vector3 away = transform().Position() - DangerPosition;
    away.y = 0.f;
    FleeEvent.Invoke(engine::math::Normalize(away));
}

}  // namespace game
