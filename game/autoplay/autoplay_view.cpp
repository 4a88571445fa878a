#include "game/autoplay/autoplay_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/math/quaternion_ops.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "game/items/container.h"
#include "game/player/character_motor.h"
#include "game/player/input.h"
#include "game/player/player_controller.h"

namespace game {

bool AutoplayView::Refresh() {
    if (!player_) player_ = runtime_.FindObjectOfType<PlayerController>();
    return static_cast<bool>(player_);
}

Container* AutoplayView::Carrier() const {
    return player_ ? player_->GetComponent<Container>() : nullptr;
}

engine::Vector3 AutoplayView::Position() const {
    return player_ ? player_->transform().Position() : engine::Vector3(0.f);
}

const engine::Transform* AutoplayView::Camera() const {
    if (!player_) return nullptr;
    auto* motor = player_->GetComponent<CharacterMotor>();
    return motor && motor->camera_transform ? motor->camera_transform->transform() : nullptr;
}

float AutoplayView::JoystickReach() const {
    if (!player_ || !player_->inputProvider) return 1.f;
    InputManager* joystick = player_->inputProvider->InputManager();
    return joystick ? joystick->MaxDragRadius() : 1.f;
}

int AutoplayView::Carried(const ItemType* type) const {
    Container* c = Carrier();
    if (!c || !type) return 0;
    return c->GetInventory()->GetAmount(const_cast<ItemType*>(type));
}

int AutoplayView::CarriedTotal() const {
    Container* c = Carrier();
    return c ? c->GetInventory()->currentCount() : 0;
}

int AutoplayView::Capacity() const {
    Container* c = Carrier();
    return c ? c->GetInventory()->Maxcapacity() : 0;
}

bool AutoplayView::ZoneOpen(const engine::Component& zone) {
    if (!zone.IsActiveAndEnabled()) return false;
    // Asked for every zone on idle frames: the list keeps its room.
    static std::vector<engine::Collider*> colliders;
    colliders.clear();
    zone.gameObject()->GetComponents(colliders);
    for (engine::Collider* c : colliders)
        if (c->isTrigger && c->IsEnabled()) return true;
    return colliders.empty();
}

std::optional<engine::Vector3> AutoplayView::StandPoint(const engine::Component& zone, float margin) {
    // Walked in place rather than listed: the bot asks again whenever the mesh changes.
    const engine::BoxCollider* box = nullptr;
    for (const auto& component : zone.gameObject()->Components()) {
        auto* c = component->IsAlive() ? dynamic_cast<const engine::Collider*>(component.get()) : nullptr;
        if (c && c->isTrigger && c->IsEnabled())
            if ((box = dynamic_cast<const engine::BoxCollider*>(c))) break;
    }
    if (!box) return std::nullopt;

    // Well inside if the mesh allows, else as far in as it does: a body
    // meets the trigger before its centre is inside.
    for (float m : {margin, margin * 0.5f, 0.f})
        if (std::optional<engine::Vector3> p = StandPointWithin(zone, *box, m)) return p;
    return std::nullopt;
}

std::optional<engine::Vector3> AutoplayView::CachedStandPoint(const engine::Component& zone, float margin) {
    const engine::NavMesh* mesh = engine::NavSystem::Get().Mesh();
    const uint64_t revision = mesh ? mesh->Revision() : 0;
    const engine::Vector3 at = zone.transform().Position();
    std::erase_if(known_, [](const KnownPoint& k) { return !k.zone; });
    for (KnownPoint& k : known_) {
        if (k.zone.get() != &zone || k.margin != margin) continue;
        if (k.meshRevision != revision || k.zoneAt != at) {
            k.point = StandPoint(zone, margin);
            k.meshRevision = revision;
            k.zoneAt = at;
        }
        return k.point;
    }
    known_.push_back({engine::Ref<engine::Component>(const_cast<engine::Component*>(&zone)), margin, at, revision,
                      StandPoint(zone, margin)});
    return known_.back().point;
}

std::optional<engine::Vector3> AutoplayView::StandPointWithin(const engine::Component& zone,
                                                              const engine::BoxCollider& box, float margin) {
    const engine::Transform& t = zone.transform();
    const engine::Vector3 centre = t.TransformPoint(box.center);
    const engine::Vector3 half = box.ScaledHalfExtents();
    const engine::Vector3 right = engine::math::Rotate(t.Rotation(), {1.f, 0.f, 0.f});
    const engine::Vector3 back = engine::math::Rotate(t.Rotation(), {0.f, 0.f, 1.f});
    const float hx = half.x - margin, hz = half.z - margin;
    if (hx < 0.f || hz < 0.f) return std::nullopt;

    const engine::NavMesh* mesh = engine::NavSystem::Get().Mesh();
    // The floor under the box: its bottom face, where a body stands.
    const engine::Vector3 floor = centre - engine::Vector3(0.f, half.y, 0.f);
    if (!mesh) return floor;

    // A grid over the shrunk footprint; keep the points the mesh really has
    // (not snapped in from beside a counter), the nearest the middle first.
    constexpr int kSteps = 8;
    std::optional<engine::Vector3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const float a = hx * (2.f * i / kSteps - 1.f), b = hz * (2.f * j / kSteps - 1.f);
            const engine::Vector3 p = floor + right * a + back * b;
            std::optional<engine::Vector3> on = mesh->SamplePosition(p, half.y + 1.f);
            if (!on || std::hypot(on->x - p.x, on->z - p.z) > 0.05f) continue;
            const float d = a * a + b * b;
            if (d < bestDistance) {
                bestDistance = d;
                best = *on;
            }
        }
    }
    return best;
}

}  // namespace game
