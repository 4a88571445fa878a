#pragma once
// The animation stage of the frame: steps every enabled animator and clip
// player, in the order they were created. Runs headless too.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

class FieldVisitor;
struct EnumInfo;

enum class AnimationUpdateMode { Normal, UnscaledTime };
const EnumInfo& EnumInfoOf(AnimationUpdateMode);

// Base of the components the animation stage steps.
class AnimatedComponent : public Component {
public:
    // UnscaledTime keeps menus animating while the game's time scale is 0.
    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;

    void Created() override;
    void Destroyed() override;
    void Fields(FieldVisitor& v) override;

    // One step of `dt` seconds (the animator applies its own speed).
    virtual void Animate(float dt) = 0;
};

class AnimationSystem final : public Subsystem {
public:
    // After game code and before late ticks, like the rest of the stage.
    int Order() const override { return 0; }
    void AnimationUpdate(float dt) override;

    void Add(AnimatedComponent& c);
    void Remove(AnimatedComponent& c);
    size_t Count() const;

private:
    std::vector<Ref<AnimatedComponent>> items_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
