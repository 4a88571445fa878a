#include "game/presentation/camera/shake_type.h"

namespace game {

const engine::EnumInfo& EnumInfoOf(ShakeType) {
    static const engine::EnumInfo info{{{"normal", 0}, {"high", 1}}};
    return info;
}

}  // namespace game
