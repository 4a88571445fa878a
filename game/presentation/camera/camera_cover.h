#pragma once
// A sprite in front of the camera that fades the view in or out in real
// time, whatever the game's time scale.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/render/renderers.h"
#include "game/core/single_instance.h"

namespace game {

class CameraCover : public engine::Component {
public:
    static inline SingleInstance<CameraCover> Instance;

    engine::Ref<engine::SpriteRenderer> Cover_img;

    // Fades to MaxAlpha (Activate) or to 0 over Duration seconds; a new fade
    // replaces a running one, and a duration of 0 or less sets the end alpha at once.
    // The sprite is drawn only while it shows something: a quad over the
    // whole view would cost a draw call every frame for nothing.
    void CoverScreen(bool Activate, float Duration, float MaxAlpha);

    void Created() override;
    void Destroyed() override { Instance.Release(this); }
    void Fields(engine::FieldVisitor& v) override { v.Field("Cover_img", Cover_img); }

private:
    engine::Routine Fade(bool activate, float duration, float maxAlpha);
    static void ShowIfSeen(engine::SpriteRenderer& img);
    engine::RuntimeOnly<engine::RoutineHandle> fade_;
};

}  // namespace game
