#pragma once
// The bot that plays: each frame, before input is read, it looks at the
// game through an AutoplayView and moves one synthetic finger. Its policy
// is an ordered list of goals; when the current goal ends the list is asked
// again from the top, and the first goal whose condition holds is taken.
// It draws no random numbers, so a run with a seed is replayed exactly by
// its recorded input.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_goal.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/steering.h"

namespace game {

class Autoplay : public engine::Subsystem {
public:
    // Plays in `runtime`: made by Start, or by a test.
    explicit Autoplay(engine::Runtime& runtime);
    ~Autoplay() override;

    // The runtime's bot with the default policy, made on first use.
    static Autoplay& Start(engine::Runtime& runtime);

    // Before the input module, so the finger's events of this frame are
    // read in this frame.
    int Order() const override { return -2000; }
    void FrameStart() override;

    // The standing policy for the worlds we ship: the goals of every feature
    // the game has, most urgent first.
    void UseDefaultPolicy();
    // Before every other goal: once `hires` workers are hired, stand still for good.
    void StandStillAfterHires(int hires);
    void AddGoal(std::unique_ptr<AutoplayGoal> goal);

    // "idle" when no goal is under way.
    const char* CurrentGoal() const;
    // Goal kind → how many ended finished.
    const std::map<std::string, int>& Finished() const { return finished_; }
    // Seconds the player spent held without headway, over the whole run.
    float Stuck() const { return steering_.Stuck(); }

    // A goal dropped (unreachable, nothing moved) is not asked again for this long.
    float retryDelay = 3.f;
    // With nothing worth doing (the staff does it all), the goals are asked again after this long.
    float idleRecheck = 0.25f;

private:
    void Choose();
    bool HandleMenus();

    AutoplayView view_;
    Finger finger_;
    Steering steering_;
    struct Entry {
        std::unique_ptr<AutoplayGoal> goal;
        double retryAt = 0.0;
    };
    std::vector<Entry> goals_;
    int current_ = -1;
    double idleUntil_ = 0.0;
    std::map<std::string, int> finished_;
    int tapFrames_ = 0;
};

}  // namespace game
