#pragma once
// A small bubble over the player showing the icon of a tool it lacks.
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "game/player/destrcution_type.h"

namespace game {

class ToolNotif : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> tool_icon;
    // By tool kind.
    std::vector<engine::Sprite*> icons;
    engine::Ref<engine::ClipPlayer> anim;

    // Shows the kind's icon; asking again while open keeps it open longer.
    void Open(DestrcutionType type, float closeDelay);
    void Close();
    bool IsOpen() const { return IsInvoking("Close"); }

    static void Operations(engine::OperationTable& ops) { ops.Add("Close", &ToolNotif::Close); }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("tool_icon", tool_icon);
        v.Field("icons", icons);
        v.Field("anim", anim);
    }
};

}  // namespace game
