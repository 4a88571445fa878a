#include "game/player/destrcution_type.h"

namespace game {

const engine::EnumInfo& EnumInfoOf(DestrcutionType) {
    static const engine::EnumInfo info{{{"Mine", 0}, {"Chop", 1}, {"Harvest", 2}, {"Slice", 3}}};
    return info;
}

std::string NameOf(DestrcutionType type) {
    switch (type) {
        case DestrcutionType::Mine:
            return "Mine";
        case DestrcutionType::Chop:
            return "Chop";
        case DestrcutionType::Harvest:
            return "Harvest";
        case DestrcutionType::Slice:
            return "Slice";
    }
    return "Unknown";
}

}  // namespace game
