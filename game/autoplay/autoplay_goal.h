#pragma once
// One entry of the bot's policy: a condition that says whether the goal is
// worth setting out on now, and an action run frame by frame until it ends.
// The policy asks its goals in order whenever the current one ends.

namespace game {

class AutoplayView;
class Steering;

class AutoplayGoal {
public:
    enum class Status { Running, Finished, Dropped };

    virtual ~AutoplayGoal() = default;

    // The name the state dump counts it under.
    virtual const char* Kind() const = 0;
    // May remember what it found, for Begin.
    virtual bool Condition(AutoplayView& view) = 0;
    virtual void Begin(AutoplayView& view, Steering& steering) = 0;
    // Once a frame, before the frame runs. Finished counts; Dropped does not.
    virtual Status Step(AutoplayView& view, Steering& steering, float dt) = 0;
    // A goal that works a menu keeps running while menus are open.
    virtual bool UsesMenus() const { return false; }

protected:
    // One frame of the walk to the goal's spot: Running while on the way and on
    // the frame it arrives (setting `arrived`), Dropped once the way is lost.
    static Status WalkOn(AutoplayView& view, Steering& steering, float dt, bool& arrived);
};

}  // namespace game
