#pragma once
// What the tutorial manager asks of a step: where it points, how the camera
// treats it, what the panel shows, and three events (begun, progressed, done).
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace engine {
class Sprite;
}

namespace game {

// Which guide objects a step shows; None keeps what the previous step set.
enum class TutorialType : int32_t { Arrow = 0, Line = 1, LineArrow = 2, None = 3 };
const engine::EnumInfo& EnumInfoOf(TutorialType);

class ITutorialTarget {
public:
    virtual ~ITutorialTarget() = default;

    virtual TutorialType Type() const = 0;
    // Read every frame while the guide is shown: it may move.
    virtual engine::Vector3 BasePoint() const = 0;
    // None: the camera looks at the fixed BasePoint instead.
    virtual engine::Transform* FocusTarget() const { return nullptr; }
    // Suffix of the step's analytics event.
    virtual std::string EventName() const = 0;
    virtual engine::Event<>& TutorialStartEvent() = 0;
    virtual engine::Event<>& TutorialCompleteEvent() = 0;
    // Once, right after the scene starts, for every step not reached yet.
    virtual void TutorialPrepare() = 0;
    virtual void OnTutorialTargeted() = 0;
    virtual engine::Event<>& TutorialProgressEvent() = 0;
    // (current, required) for the panel.
    virtual std::pair<int, int> GetProgress() const = 0;
    virtual std::string Description() const = 0;
    virtual engine::Sprite* icon() const = 0;
    virtual bool focus() const = 0;
    virtual float startFocusDelay() const = 0;
    virtual float focusZoomAmount() const = 0;
    virtual float focusDuration() const = 0;
    virtual bool hasUI() const = 0;
};

}  // namespace game
