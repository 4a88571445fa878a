#include "game/core/tutorial_target.h"

namespace game {

const engine::EnumInfo& EnumInfoOf(TutorialType) {
    static const engine::EnumInfo info{{{"Arrow", 0}, {"Line", 1}, {"LineArrow", 2}, {"None", 3}}};
    return info;
}

}  // namespace game
