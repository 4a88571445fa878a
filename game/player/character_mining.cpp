#include "game/player/character_mining.h"

#include "engine/core/log.h"
#include "engine/math/vector_ops.h"
#include "engine/physics/physics.h"

namespace game {

void CharacterMining::Created() {
    auto* c = dynamic_cast<ICharacterController*>(connectedController.get());
    if (!c) {
        if (connectedController)
            engine::Log::Error("CharacterMining on '" + gameObject()->Name() +
                               "': connectedController does not move a character");
        return;
    }
    controller = engine::Ref<ICharacterController>(c);
    if (isActive) return;
    isActive = true;
    c->onMove().Add(this, &CharacterMining::OnMove);
}

std::vector<IDestructable*> CharacterMining::Destructables() const {
    std::vector<IDestructable*> out;
    for (const auto& d : destructables.Get())
        if (IDestructable* p = d.get()) out.push_back(p);
    return out;
}

bool CharacterMining::Contains(const IDestructable* d) const {
    for (const auto& r : destructables.Get())
        if (r.get() == d) return true;
    return false;
}

void CharacterMining::OnMove(bool moving) {
    if (moving) {
        destructables.Get().clear();
        if (tools) tools->StopTool();
        return;
    }
    Search();
}

void CharacterMining::Search() {
    const engine::Vector3 origin = transform().Position();
    std::vector<engine::Collider*>& list = found.Get();
    engine::Physics::OverlapSphere(origin, kReach, list, static_cast<uint32_t>(destructableMask));
    const engine::Vector3 forward = transform().Forward();
    IDestructable* primary = nullptr;
    for (engine::Collider* col : list) {
        auto* d = col->GetComponentInParent<IDestructable>();
        if (!d) continue;
        engine::Vector3 to = col->transform().Position() - origin;
        to.y = 0.f;
        if (engine::math::Dot(engine::math::Normalize(to), forward) > 0.f) {
            primary = d;
            break;
        }
    }
    if (!primary) return;
    for (engine::Collider* col : list) {
        auto* d = col->GetComponentInParent<IDestructable>();
        if (!d || Contains(d)) continue;
        if (tools && tools->HasTool(d->type())) destructables.Get().emplace_back(d);
    }
    const DestrcutionType type = primary->type();
    if (tools && tools->HasTool(type)) {
        tools->UseTool(type);
        currentTool.Get() = *tools->GetData(type);
    } else if (toolNotif) {
        toolNotif->Open(type, kNotifDuration);
    }
}

void CharacterMining::ToolHit() {
    auto& list = destructables.Get();
    // Resources destroyed since they joined are gone from the work.
    std::erase_if(list, [](const engine::Ref<IDestructable>& r) { return !r; });
    if (list.empty()) return;
    const ToolData& tool = currentTool.Get();
    if (ParticlePool* ps = tool.Hit_ps.get()) {
        engine::Vector3 at = tool.Trail ? tool.Trail->transform().Position() : transform().Position();
        at.y = kHitHeight;
        ps->Play(at, -1.f, true);
    }
    const int damage = tool.ToolDmg.Value();
    for (size_t i = 0; i < list.size();) {
        IDestructable* d = list[i].get();
        if (!d || d->Hit(damage)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (list.empty() && tools) tools->StopTool();
}

void CharacterMining::SetTrail(int active) {
    if (engine::TrailRenderer* t = currentTool.Get().Trail.get()) t->emitting = active == 1;
}

}  // namespace game
