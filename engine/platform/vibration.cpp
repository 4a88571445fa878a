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
    std::map<std::string, int> byKind;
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

// The first haptic device, opened once SDL's haptic subsystem is up (the
// app's business; this never starts subsystems). Null without one.
SDL_Haptic* HapticDevice() {
    static SDL_Haptic* device = nullptr;
    static bool tried = false;
    if (tried || !SDL_WasInit(SDL_INIT_HAPTIC)) return device;
    tried = true;
    if (SDL_NumHaptics() <= 0) return nullptr;
    device = SDL_HapticOpen(0);
    if (device && SDL_HapticRumbleInit(device) != 0) {
        SDL_HapticClose(device);
        device = nullptr;
    }
    return device;
}

void Rumble(const Vibration::Request& r, const char* what) {
    if (Record* rec = g_record.Find()) {
        ++rec->count;
        rec->last = r;
        ++rec->byKind[what];
    }
    // Only a controller the input module already opened; this never starts SDL subsystems.
    SDL_GameController* pad =
        SDL_WasInit(SDL_INIT_GAMECONTROLLER) ? SDL_GameControllerFromPlayerIndex(0) : nullptr;
    const auto strength = static_cast<Uint16>(r.amplitude * 0xFFFF / Vibration::kMaxAmplitude);
    if (pad && SDL_GameControllerRumble(pad, strength, strength, static_cast<Uint32>(r.milliseconds)) == 0)
        return;
    if (SDL_Haptic* haptic = HapticDevice();
        haptic && SDL_HapticRumblePlay(haptic, static_cast<float>(r.amplitude) / Vibration::kMaxAmplitude,
                                       static_cast<Uint32>(r.milliseconds)) == 0)
        return;
    Log::Debugf("vibrate: {} {} ms at {}", what, r.milliseconds, r.amplitude);
}

}  // namespace

bool Vibration::Vibrate(int64_t milliseconds, int amplitude) {
    // The upper limit also keeps the narrowing to Uint32 in Rumble lossless.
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
            // Skips Vibrate's range check, so table entries must stay within its limits
            // themselves.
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

std::map<std::string, int> Vibration::RequestCounts() {
    const Record* rec = g_record.Find();
    return rec ? rec->byKind : std::map<std::string, int>{};
}

std::optional<Vibration::Request> Vibration::LastRequest() {
    const Record* rec = g_record.Find();
    return rec ? rec->last : std::nullopt;
}

}  // namespace engine
