#include "game/progression/unlock_area_state.h"

namespace game {

const engine::EnumInfo& EnumInfoOf(UnlockAreaState) {
    static const engine::EnumInfo info{{{"Locked", 0}, {"InProgress", 1}, {"Finished", 2}}};
    return info;
}

const char* NameOf(UnlockAreaState state) {
    switch (state) {
        case UnlockAreaState::Locked:
            return "Locked";
        case UnlockAreaState::InProgress:
            return "InProgress";
        case UnlockAreaState::Finished:
            return "Finished";
    }
    return "Locked";
}

}  // namespace game
