#include "game/presentation/effects/glow_type.h"

namespace game {

const engine::EnumInfo& EnumInfoOf(GlowType) {
    static const engine::EnumInfo info{{{"Color", 0}, {"Fresnel", 1}}};
    return info;
}

}  // namespace game
