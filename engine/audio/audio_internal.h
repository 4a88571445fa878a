#pragma once
// Mixer-side sample data; only the audio module's sources see SDL_mixer.
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

// Stereo int16 at the device rate. The chunk points into `pcm`, so a ClipPcm
// never moves once made (it lives behind a shared_ptr), and a channel keeps
// its ClipPcm alive until the mixer has been told to halt.
struct ClipPcm {
    std::vector<int16_t> pcm;
    Mix_Chunk chunk{};
    double seconds = 0;  // of clip time (pitch 1)
};

}  // namespace engine::detail
