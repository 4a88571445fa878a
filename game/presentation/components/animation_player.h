#pragma once
// A notification icon driven by clips: shown with its default clip, closed
// with "<Prefix>_Close" (hidden when that clip ends), nudged with "<Prefix>_Notif".
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class AnimationPlayer : public engine::Component {
public:
    std::string Prefix;
    engine::Ref<engine::ClipPlayer> Anim;
    bool ActivationTarget = false;

    bool IsActive() const { return gameObject()->ActiveSelf(); }
    void Activate(bool Active);
    void Notif();
    // Hides unless it was asked to show again meanwhile.
    void Deactive();
    void ForceDeactive();

    void Created() override;
    void Enabled() override;

    static void Operations(engine::OperationTable& ops) {
        ops.Add("Deactive", &AnimationPlayer::Deactive);
        ops.Add("ForceDeactive", &AnimationPlayer::ForceDeactive);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    void ClipEnded(const std::string& name);
};

}  // namespace game
