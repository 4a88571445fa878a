#pragma once
// Plays a sound event when told by name: from animation events (footsteps)
// or button bindings (clicks).
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "game/audio/audio_events.h"

namespace game {

class SoundEventPlayer : public engine::Component {
public:
    HyperAudioEvent* sound = nullptr;
    // Positional sounds are heard only where the listener hears them.
    bool positional = true;

    void Play() {
        if (!sound) return;
        if (positional) {
            sound->PlayClip(transform().Position());
        } else {
            sound->PlayClip();
        }
    }
    static void Operations(engine::OperationTable& ops) { ops.Add("Play", &SoundEventPlayer::Play); }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("sound", sound);
        v.Field("positional", positional);
    }
};

}  // namespace game
