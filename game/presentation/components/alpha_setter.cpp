#include "game/presentation/components/alpha_setter.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace game {

void AlphaSetter::Created() {
    if (target) state_.BaseColor = target->colour;
}

void AlphaSetter::Tick() {
    state_.CurrentAlpha =
        engine::math::MoveTowards(state_.CurrentAlpha, state_.TargetAlpha, SwitchSpeed * engine::Time::DeltaTime());
    if (!target) return;
    engine::Colour c = state_.BaseColor;
    c.a = state_.CurrentAlpha;
    target->colour = c;
}

void AlphaSetter::Fields(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("SwitchSpeed", SwitchSpeed);
    v.Field("MaxAlpha", MaxAlpha);
    v.Field("MinAlpha", MinAlpha);
}

}  // namespace game
