#include "game/presentation/components/material_tiling.h"

#include "engine/core/time.h"

namespace game {

void MaterialTiling::Created() {
    state_.Rndrer = GetComponent<engine::RendererBase>();
    state_.TargetMat = state_.Rndrer ? state_.Rndrer->Material() : nullptr;
}

void MaterialTiling::Tick() {
    engine::RendererBase* r = state_.Rndrer.get();
    if (!r || !r->IsEnabled() || state_.isLocked || !state_.TargetMat) return;
    state_.Current += Speed * engine::Time::DeltaTime();
    state_.TargetMat->SetTextureOffset("_MainTex", state_.Current);
}

}  // namespace game
