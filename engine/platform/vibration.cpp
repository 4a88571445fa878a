#include "engine/platform/vibration.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/core/per_world.h"

namespace engine {

namespace {

// What this runtime asked for; a fresh runtime has asked for nothing.
struct Record {
    int count = 0;
    std::optional<Vibration::Request> last;
};
PerWorld<Record> g_record;

// How the desktop renders the predefined effects: length and strength.
struct EffectShape {
    int effect;
    const char* name;
    int64_t milliseconds;
    int amplitude;
};
constexpr EffectShape kEffects[] = {
    {VibrationEffect::CLICK, "CLICK", 15, 160},
    {VibrationEffect::DOUBLE_CLICK, "DOUBLE_CLICK", 30, 160},
    {VibrationEffect::TICK, "TICK", 12, 80},
    {VibrationEffect::HEAVY_CLICK, "HEAVY_CLICK", 30, 255},
};

void Rumble(const Vibration::Request& r, const char* what) {
    if (Record* rec = g_record.Find()) {
        ++rec->count;
        rec->last = r;
    }
    // Only a controller the input module already opened; this never starts SDL subsystems.
    SDL_GameController* pad =
        SDL_WasInit(SDL_INIT_GAMECONTROLLER) ? SDL_GameControllerFromPlayerIndex(0) : nullptr;
    const auto strength = static_cast<Uint16>(r.amplitude * 0xFFFF / Vibration::kMaxAmplitude);
    if (pad && SDL_GameControllerRumble(pad, strength, strength, static_cast<Uint32>(r.milliseconds)) == 0)
        return;
    Log::Debugf("vibrate: {} {} ms at {}", what, r.milliseconds, r.amplitude);
}

}  // namespace

bool Vibration::Vibrate(int64_t milliseconds, int amplitude) {
    if (milliseconds <= 0 || milliseconds > 60'000 || amplitude < kMinAmplitude ||
        amplitude > kMaxAmplitude) {
        Log::Errorf("vibrate: refused {} ms at amplitude {} (1..60000 ms, amplitude 1..255)", milliseconds,
                    amplitude);
        return false;
    }
    Rumble({milliseconds, amplitude, std::nullopt}, "one-shot");
    return true;
}

bool Vibration::Play(int effect) {
    for (const EffectShape& e : kEffects)
        if (e.effect == effect) {
            Rumble({e.milliseconds, e.amplitude, effect}, e.name);
            return true;
        }
    Log::Errorf("vibrate: unknown predefined effect {}", effect);
    return false;
}

int Vibration::RequestCount() {
    const Record* rec = g_record.Find();
    return rec ? rec->count : 0;
}

std::optional<Vibration::Request> Vibration::LastRequest() {
    const Record* rec = g_record.Find();
    return rec ? rec->last : std::nullopt;
}

}  // namespace engine
