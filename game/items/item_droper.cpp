#include "game/items/item_droper.h"

#include "engine/core/random.h"
#include "engine/math/quaternion_ops.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_damagable.h"
#include "game/economy/pickup_item_item.h"
#include "game/items/container.h"

namespace game {

void ItemDroper::Fields(engine::FieldVisitor& v) {
    v.Field("item", item);
    v.Field("dropCount", dropCount);
    v.Field("dropRadius", dropRadius);
}

const ItemType* ItemDroper::Type() const {
    PickupItem_Item* t = item.get();
    return t ? t->type : nullptr;
}

void ItemDroper::Created() {
    // Subscribed at creation rather than start, so that a damageable killed
    // in the frame it appears still drops.
    IDamagable* d = GetComponent<IDamagable>();
    live.host = engine::Ref<IDamagable>(d);
    if (d) d->DeathEvent().Add(this, &ItemDroper::OnDeath);
}

void ItemDroper::OnDeath(IDamagable* dead) {
    Container* c = nullptr;
    if (IAttacker* killer = dead ? dead->LastHiter() : nullptr) {
        if (engine::Transform* t = killer->hiterTransform()) c = t->gameObject()->GetComponent<Container>();
    }
    PickupItem_Item* templ = item.get();
    if (!templ) return;
    const engine::Vector3 from = transform().Position();
    for (int i = 0; i < dropCount; ++i) {
        const float angle = static_cast<float>(engine::Random::Int(0, 359));
        const engine::Vector3 d = engine::math::Euler(0.f, angle, 0.f) * engine::kForward;
        PickupItem* p = templ->Create(from, from + d * dropRadius + engine::Vector3(0.f, 0.25f, 0.f), 1,
                                      nullptr, engine::Vector3(0.f));
        if (p && c) p->SetAutoCollect(c);
    }
}

}  // namespace game
