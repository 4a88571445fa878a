#pragma once
// One interpolation a Splasher drives: normalised time 0..1 in, a pose of
// some transform out. The three callbacks are single slots, set not added.
#include <functional>

namespace game {

class ISplashLerper {
public:
    virtual ~ISplashLerper() = default;

    virtual int SplashIndex() const = 0;
    virtual void SetSplashIndex(int index) = 0;
    virtual float Duratrion() const = 0;
    virtual void OnSplashLoop(float t) = 0;
    virtual void OnSplashEnd() = 0;
    virtual void OnSplashStart() = 0;

    virtual const std::function<void(float)>& SplashLoopEvent() const = 0;
    virtual void SetSplashLoopEvent(std::function<void(float)> e) = 0;
    virtual const std::function<void()>& SplashStartEvent() const = 0;
    virtual void SetSplashStartEvent(std::function<void()> e) = 0;
    virtual const std::function<void()>& SplashEndEvent() const = 0;
    virtual void SetSplashEndEvent(std::function<void()> e) = 0;
};

}  // namespace game
