#pragma once
// Fast-forward that plays the same game: a real frame at speed X runs about
// X frames of the normal step instead of one frame X times as long, so the
// physics never falls behind the clock and a script's frame N comes at the
// same game time as at speed 1. A machine that cannot keep up plays slower
// than X rather than with longer frames. Slower than real time, one shorter
// frame is exact and smooth.

namespace engine {

class FastForward {
public:
    struct Frames {
        int count = 1;
        float deltaTime = 0;
    };

    // Speeds that are not positive numbers play at real time; so does a
    // step that is not a positive number.
    FastForward(double speed, float normalStep);

    double Speed() const { return speed_; }
    // What to run for one real frame of `realDelta` seconds. Up to speed 1:
    // one frame of the scaled time. Faster: whole normal steps, the rest
    // carried to the next real frame, at most twice what the speed asks (a
    // late real frame catches up, a machine that cannot keep up stays bounded).
    Frames Next(float realDelta);

private:
    double speed_;
    float step_;
    int maxFrames_;
    double carry_ = 0;
};

}  // namespace engine
