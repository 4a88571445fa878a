#pragma once
// A game runtime with a device-less audio module: playback is tracked on the
// game clock, so tests can step past a clip's end.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "game/audio/audio_events.h"
#include "game/audio/audio_manager.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {

class AudioTest : public GameTest {
protected:
    AudioTest() {
        sys = static_cast<engine::AudioSystem*>(
            h.Rt().AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Device::None)));
    }

    // A constant tone of `seconds`, kept in the resource store.
    engine::AudioClip* Clip(const std::string& name, float seconds = 0.1f) {
        auto* c = MakeAsset<engine::AudioClip>("test/clips/" + name);
        c->SetSamples(std::vector<float>(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate), 0.2f),
                      1);
        return c;
    }
    template <class T>
    T* Event(const std::string& name) {
        return MakeAsset<T>("test/events/" + name);
    }
    engine::Transform* Listener(const engine::Vector3& at = {}) {
        engine::GameObject* g = h.Create("Listener");
        g->transform().SetPosition(at);
        g->AddComponent<engine::AudioListener>();
        return &g->transform();
    }
    // Fields are set before Created(), as a scene load does.
    AudioManager* Manager(engine::Vector2 area = {0, 0}) {
        engine::GameObject* g = h.Create("AudioManager");
        g->SetActive(false);
        auto* m = g->AddComponent<AudioManager>();
        m->ListenerArea = area;
        g->SetActive(true);
        return m;
    }
    AudioSourcePool* Pool(AudioManager* m, ClipType type) {
        auto it = m->Sources.find(type);
        return it == m->Sources.end() ? nullptr : it->second.get();
    }

    engine::AudioSystem* sys = nullptr;
};

}  // namespace game::test
