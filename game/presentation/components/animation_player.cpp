/*
 * Shows and hides its object around clips, with ActivationTarget remembering the latest request.
 * Closing is deferred: Activate(false) starts the close clip, and the end of that clip leads to
 * Deactive, which hides the object only if nothing asked for it again.
 */
#include "game/presentation/components/animation_player.h"

namespace game {

void AnimationPlayer::Created() {
    if (Anim) Anim->OnClipEnd.Add(this, &AnimationPlayer::ClipEnded);
}

void AnimationPlayer::Enabled() {
    if (!Anim) return;
    Anim->Rewind();
    Anim->Play();
}

void AnimationPlayer::Activate(bool Active) {
    ActivationTarget = Active;
    if (Active) {
        if (!gameObject()->ActiveSelf()) {
            // Activation leads to Enabled, which rewinds and starts the default clip, so no Play
            // is needed here.
            gameObject()->SetActive(true);
        } else if (Anim) {
            // A close may still be running; stop it before the default clip plays.
            Anim->Stop(Prefix + "_Close");
            Anim->Play();
        }
        return;
    }
    if (!gameObject()->ActiveSelf()) return;
    // Without a close clip nothing would ever hide it.
    if (!Anim || !Anim->GetClip(Prefix + "_Close")) {
        Deactive();
        return;
    }
    Anim->Rewind(Prefix + "_Close");
    Anim->Play(Prefix + "_Close");
}

void AnimationPlayer::Notif() {
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    if (Anim) Anim->Play(Prefix + "_Notif");
}

void AnimationPlayer::Deactive() {
    if (!ActivationTarget) gameObject()->SetActive(false);
}

void AnimationPlayer::ForceDeactive() {
    gameObject()->SetActive(false);
}

void AnimationPlayer::ClipEnded(const std::string& name) {
    if (name == Prefix + "_Close") Deactive();
}

void AnimationPlayer::Fields(engine::FieldVisitor& v) {
    v.Field("Prefix", Prefix);
    v.Field("Anim", Anim);
    v.Field("ActivationTarget", ActivationTarget);
}

}  // namespace game
