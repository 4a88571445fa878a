#pragma once
// The cover shown while scenes change: it lives through scene loads and plays
// its clips when the load begins and when the new scene is up.
#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/core/lifecycle.h"

namespace game {

class ScreenCover : public engine::Component, public IScreenCover {
public:
    static constexpr const char* kUpClip = "Cover_up";
    static constexpr const char* kDownClip = "Cover_down";

    engine::Ref<engine::ClipPlayer> anim;

    void CoverUp() override;
    void CoverDown() override;
    // For the clips' events: hides the cover's picture.
    void Deactive();
    engine::GameObject* graphic() const { return graphic_.get(); }

    void Created() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("anim", anim); }
    static void Operations(engine::OperationTable& ops);

private:
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> graphic_;
};

}  // namespace game
