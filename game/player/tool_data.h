#pragma once
// One tool as authored: its kind, its damage per swing, its hit effect, the
// trail of its swing and its model in the character's hand.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/lines.h"
#include "game/core/particle_pool.h"
#include "game/core/scriptable_values.h"
#include "game/player/destrcution_type.h"

namespace game {

struct ToolData {
    DestrcutionType Type = DestrcutionType::Mine;
    ScriptableProperty<int> ToolDmg;
    engine::Ref<ParticlePool> Hit_ps;
    engine::Ref<engine::TrailRenderer> Trail;
    engine::Ref<engine::GameObject> ToolObject;

    void Fields(engine::FieldVisitor& v) {
        v.Field("Type", Type);
        v.Field("ToolDmg", ToolDmg);
        v.Field("Hit_ps", Hit_ps);
        v.Field("Trail", Trail);
        v.Field("ToolObject", ToolObject);
    }
};

}  // namespace game
