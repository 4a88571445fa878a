#pragma once
// Scatters pickups round a damageable that dies; they fly on to the killer's
// container when the killer carries one.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"

namespace game {

class IDamagable;
class ItemType;
class PickupItem_Item;

class ItemDroper : public engine::Component {
public:
    engine::Ref<PickupItem_Item> item;
    int dropCount = 1;
    float dropRadius = 1.f;

    const ItemType* Type() const;
    IDamagable* host() const { return live.host.get(); }

    void Created() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnDeath(IDamagable* dead);

    struct Live {
        engine::Ref<IDamagable> host;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
