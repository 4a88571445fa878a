#include "game/player/character_hp.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/sd_damagable_col.h"
#include "game/player/character_motor.h"

namespace game {

void CharacterHP::Fields(engine::FieldVisitor& v) {
    v.Field("_maxHealth", _maxHealth);
    v.Field("col", col);
    v.Field("damageableCols", damageableCols);
    v.Field("playerDeathEvent", playerDeathEvent);
    v.Field("respawnEvent", respawnEvent);
    v.Field("motor", motor);
}

void CharacterHP::Created() {
    startPos = transform().Position();
    if (!motor) motor = engine::Ref<CharacterMotor>(gameObject()->GetComponent<CharacterMotor>());
    if (!col) col = engine::Ref<engine::Collider>(gameObject()->GetComponent<engine::Collider>());
    if (respawnEvent) respawnEvent->Event.Add(this, &CharacterHP::Respawn);
}

void CharacterHP::Started() {
    _currentHealth = maxHealth();
    live.dead = false;
    Register();
}

void CharacterHP::Destroyed() {
    Unregister();
}

void CharacterHP::Register() {
    if (damageableCols && col) damageableCols->Add(col.get(), this);
}

void CharacterHP::Unregister() {
    if (damageableCols && col.Unchecked() && damageableCols->Find(col.Unchecked()) == this)
        damageableCols->Remove(col.Unchecked());
}

bool CharacterHP::TakeDamage(int amount, engine::Vector3 knockback, IAttacker*) {
    // The dead take no more hits: death is raised once.
    if (live.dead) return false;
    amount = std::max(amount, 0);
    // Death is decided by the health before the hit, so a hit equal to what
    // is left kills and one point less leaves 1.
    const int before = _currentHealth;
    _currentHealth = std::max(before - amount, 0);
    if (before - amount <= 0) {
        Die();
        return false;
    }
    live.takeDamageEvent.Invoke(amount);
    const engine::Vector3 d = knockback - engine::Vector3(0.f);
    if (glm::dot(d, d) >= 1e-10f) {
        if (CharacterMotor* m = motor.get())
            if (engine::Rigidbody* rb = m->rb()) rb->AddForce(knockback, engine::ForceMode::VelocityChange);
    }
    return true;
}

void CharacterHP::Heal(int healAmount) {
    // Health comes back through a respawn, not a heal.
    if (live.dead) return;
    _currentHealth = std::min(_currentHealth + healAmount, maxHealth());
    live.healEvent.Invoke(healAmount);
}

void CharacterHP::Die() {
    live.dead = true;
    if (CharacterMotor* m = motor.get()) {
        m->OnTouch(false);
        if (engine::Rigidbody* rb = m->rb()) rb->SetVelocity(engine::Vector3(0.f));
        m->SetCanMove(false, false);
    }
    if (playerDeathEvent) playerDeathEvent->Invoke();
    live.deathEvent.Invoke(this);
    Unregister();
}

void CharacterHP::Respawn() {
    _currentHealth = maxHealth();
    live.dead = false;
    Register();
    CharacterMotor* m = motor.get();
    engine::Rigidbody* rb = m ? m->rb() : nullptr;
    // Back at the respawn point before anyone hears of it, so listeners
    // (the mode switch above all) see where the character now stands.
    if (rb)
        rb->SetPosition(startPos);
    else
        transform().SetPosition(startPos);
    live.respawnedEvent.Invoke();
    if (rb) rb->SetVelocity(engine::Vector3(0.f));
    if (m) {
        m->SetCanMove(true, true);
        if (engine::Animator* a = m->Anim()) a->Play("Walk", -1, 0.f);
    }
}

}  // namespace game
