#pragma once
// The interpolation kinds: linear from a start to an end, applied to a
// target transform each frame (or only to CurrentValue without one).
#include <functional>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/presentation/splash/i_splash_lerper.h"

namespace game {

class SplashLerper : public ISplashLerper {
public:
    int SplashIndex() const override { return splashIndex_; }
    void SetSplashIndex(int index) override { splashIndex_ = index; }
    float Duratrion() const override { return SplashDuration(); }
    virtual float SplashDuration() const = 0;

    const std::function<void(float)>& SplashLoopEvent() const override { return loopEvent_; }
    void SetSplashLoopEvent(std::function<void(float)> e) override { loopEvent_ = std::move(e); }
    const std::function<void()>& SplashStartEvent() const override { return startEvent_; }
    void SetSplashStartEvent(std::function<void()> e) override { startEvent_ = std::move(e); }
    const std::function<void()>& SplashEndEvent() const override { return endEvent_; }
    void SetSplashEndEvent(std::function<void()> e) override { endEvent_ = std::move(e); }

private:
    int splashIndex_ = 0;
    std::function<void(float)> loopEvent_;
    std::function<void()> startEvent_;
    std::function<void()> endEvent_;
};

class SplashLerper_Vector3 : public SplashLerper {
public:
    engine::Vector3 StartValue() const { return startValue_; }
    engine::Vector3 EndValue() const { return endValue_; }
    engine::Vector3 CurrentValue() const { return currentValue_; }

protected:
    SplashLerper_Vector3(engine::Vector3 start, engine::Vector3 end)
        : startValue_(start), endValue_(end), currentValue_(start) {}
    engine::Vector3 startValue_;
    engine::Vector3 endValue_;
    engine::Vector3 currentValue_;
};

class SplashLerper_Quaternioin : public SplashLerper {
public:
    engine::Quaternion StartValue() const { return startValue_; }
    engine::Quaternion EndValue() const { return endValue_; }
    engine::Quaternion CurrentValue() const { return currentValue_; }

protected:
    SplashLerper_Quaternioin(engine::Quaternion start, engine::Quaternion end)
        : startValue_(start), endValue_(end), currentValue_(start) {}
    engine::Quaternion startValue_;
    engine::Quaternion endValue_;
    engine::Quaternion currentValue_;
};

// Both ends are read live each frame, so the tween follows a moving end.
template <class T>
class SplashLerper_Transform : public SplashLerper {
public:
    engine::Transform* StartTransform() const { return startTransform_.get(); }
    engine::Transform* EndTransform() const { return endTransform_.get(); }
    T CurrentValue() const { return currentValue_; }

protected:
    SplashLerper_Transform(engine::Transform* start, engine::Transform* end)
        : startTransform_(start), endTransform_(end) {}
    engine::Ref<engine::Transform> startTransform_;
    engine::Ref<engine::Transform> endTransform_;
    T currentValue_{};
};

// Concrete kinds: (start, end, duration, target). A null target only moves CurrentValue.
class SplashPositionLerper_Vector3 : public SplashLerper_Vector3 {
public:
    SplashPositionLerper_Vector3(engine::Vector3 start, engine::Vector3 end, float duration,
                                 engine::Transform* targetTransform)
        : SplashLerper_Vector3(start, end), targetTransform(targetTransform), duration(duration) {}
    float SplashDuration() const override { return duration; }
    void OnSplashLoop(float t) override;
    void OnSplashStart() override {}
    void OnSplashEnd() override {}
    engine::Ref<engine::Transform> targetTransform;
    float duration;
};

class SplashPositionLerper_Transform : public SplashLerper_Transform<engine::Vector3> {
public:
    SplashPositionLerper_Transform(engine::Transform* start, engine::Transform* end, float duration,
                                   engine::Transform* targetTransform)
        : SplashLerper_Transform(start, end), targetTransform(targetTransform), duration(duration) {}
    float SplashDuration() const override { return duration; }
    void OnSplashLoop(float t) override;
    void OnSplashStart() override {}
    void OnSplashEnd() override {}
    engine::Ref<engine::Transform> targetTransform;
    float duration;
};

// Euler angles in degrees, blended per component (no shortest-way wrapping).
class SplashRotationLerper_Vector3 : public SplashLerper_Vector3 {
public:
    SplashRotationLerper_Vector3(engine::Vector3 start, engine::Vector3 end, float duration,
                                 engine::Transform* targetTransform)
        : SplashLerper_Vector3(start, end), targetTransform(targetTransform), duration(duration) {}
    float SplashDuration() const override { return duration; }
    void OnSplashLoop(float t) override;
    void OnSplashStart() override {}
    void OnSplashEnd() override {}
    engine::Ref<engine::Transform> targetTransform;
    float duration;
};

class SplashRotationLerper_Quaternioin : public SplashLerper_Quaternioin {
public:
    SplashRotationLerper_Quaternioin(engine::Quaternion start, engine::Quaternion end, float duration,
                                     engine::Transform* targetTransform)
        : SplashLerper_Quaternioin(start, end), targetTransform(targetTransform), duration(duration) {}
    float SplashDuration() const override { return duration; }
    void OnSplashLoop(float t) override;
    void OnSplashStart() override {}
    void OnSplashEnd() override {}
    engine::Ref<engine::Transform> targetTransform;
    float duration;
};

class SplashRotationLerper_Transform : public SplashLerper_Transform<engine::Quaternion> {
public:
    SplashRotationLerper_Transform(engine::Transform* start, engine::Transform* end, float duration,
                                   engine::Transform* targetTransform)
        : SplashLerper_Transform(start, end), targetTransform(targetTransform), duration(duration) {}
    float SplashDuration() const override { return duration; }
    void OnSplashLoop(float t) override;
    void OnSplashStart() override {}
    void OnSplashEnd() override {}
    engine::Ref<engine::Transform> targetTransform;
    float duration;
};

class SplashScaleLerper_Vector3 : public SplashLerper_Vector3 {
public:
    SplashScaleLerper_Vector3(engine::Vector3 start, engine::Vector3 end, float duration,
                              engine::Transform* targetTransform)
        : SplashLerper_Vector3(start, end), targetTransform(targetTransform), duration(duration) {}
    float SplashDuration() const override { return duration; }
    void OnSplashLoop(float t) override;
    void OnSplashStart() override {}
    void OnSplashEnd() override {}
    engine::Ref<engine::Transform> targetTransform;
    float duration;
};

class SplashScaleLerper_Transform : public SplashLerper_Transform<engine::Vector3> {
public:
    SplashScaleLerper_Transform(engine::Transform* start, engine::Transform* end, float duration,
                                engine::Transform* targetTransform)
        : SplashLerper_Transform(start, end), targetTransform(targetTransform), duration(duration) {}
    float SplashDuration() const override { return duration; }
    void OnSplashLoop(float t) override;
    void OnSplashStart() override {}
    void OnSplashEnd() override {}
    engine::Ref<engine::Transform> targetTransform;
    float duration;
};

}  // namespace game
