#pragma once
// The shared table from collider to the damageable behind it, which physics
// queries and trigger contacts go through to find what they touched.
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "game/combat/i_damagable.h"
#include "game/core/scriptable_values.h"

namespace game {

struct DamagableColEntry {
    // Kept so that a collider destroyed without being removed, whose address
    // a new collider may reuse, is never mistaken for the new one.
    engine::Ref<engine::Collider> col;
    engine::Ref<IDamagable> target;
};

class SD_DamagableCol : public ScriptableDictionary<const engine::Collider*, DamagableColEntry> {
public:
    // A damageable adds its collider when it becomes a target and removes it
    // when it dies.
    void Add(engine::Collider* col, IDamagable* target);
    using ScriptableDictionary::Add;
    // The live damageable behind a live collider, or none.
    IDamagable* Find(const engine::Collider* col) const;
    bool Contains(const engine::Collider* col) const { return Find(col) != nullptr; }
};

}  // namespace game
