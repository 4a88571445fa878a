#pragma once
// A simple chase rig: eases towards the transform on top of its stack, or
// stays where it is when the stack is empty.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/render/camera.h"
#include "game/core/single_instance.h"

namespace game {

class CameraManager : public engine::Component {
public:
    static inline SingleInstance<CameraManager> instance;

    engine::Ref<engine::Camera> cam;
    // Share of the way covered per 1/60 s; the easing is the same at any frame rate.
    float chaseLerpSpeed = 0.1f;

    // Chases `targetTransform` for `duration` seconds, then drops about half
    // of the stacked targets.
    void FocusSet(engine::Transform* targetTransform, float duration);
    const std::vector<engine::Ref<engine::Transform>>& targetList() const { return live.targetList; }

    void Created() override;
    void Destroyed() override { instance.Release(this); }
    void LateTick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("cam", cam);
        v.Field("chaseLerpSpeed", chaseLerpSpeed);
    }

private:
    engine::Routine PopAfter(float duration);

    struct Live {
        std::vector<engine::Ref<engine::Transform>> targetList;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
