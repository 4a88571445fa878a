#include "game/player/player_helper.h"

namespace game {

void PlayerHelper::Created() {
    if (!line) line = engine::Ref<engine::LineRenderer>(gameObject()->GetComponent<engine::LineRenderer>());
}

void PlayerHelper::Tick() {
    engine::LineRenderer* l = line.get();
    if (!l) return;
    engine::Transform* target = targetPoint ? targetPoint->transform() : nullptr;
    if (l->IsEnabled() != (target != nullptr)) l->SetEnabled(target != nullptr);
    if (!target) return;
    if (l->PositionCount() != 2) l->SetPositionCount(2);
    l->SetPosition(0, target->Position());
    l->SetPosition(1, transform().Position());
}

void PlayerHelper::Destroyed() {
    if (targetPoint) targetPoint->SetTransform(nullptr);
}

}  // namespace game
