#pragma once
// Owns the camera's main target (the player) and sends the camera briefly to
// something else: the main target's input is unplugged meanwhile, a request
// made while a menu is open waits until the last one closes, and the camera
// comes back when the focus time is up.
#include <functional>
#include <optional>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/interfaces.h"
#include "game/core/single_instance.h"
#include "game/presentation/camera/camera_controller.h"

namespace game {

class CameraFocusManager : public engine::Component {
public:
    static inline SingleInstance<CameraFocusManager> Instance;

    static constexpr float kDefaultDuration = 2.f;
    static constexpr float kDefaultAfterPanelDelay = 0.2f;
    static constexpr float kDefaultSpeed = 2.5f;
    // Squared distance in the ground plane that counts as arrived.
    static constexpr float kArrivedSqrDistance = 20.f;

    // Looks at a moving transform (its position + tempOffset, read every frame).
    static void SetTemporaryFocus(engine::Transform* Target, std::function<void()> OnFocus,
                                  bool plugOut = true, float FocusDuration = kDefaultDuration,
                                  float AfterPanelDelay = kDefaultAfterPanelDelay,
                                  engine::Vector3 tempOffset = engine::Vector3(0.f),
                                  float Customspeed = kDefaultSpeed);
    // Looks at a fixed point (+ tempOffset).
    static void SetTemporaryFocus(engine::Vector3 Target, std::function<void()> OnFocus, bool plugOut = true,
                                  float FocusDuration = kDefaultDuration,
                                  float AfterPanelDelay = kDefaultAfterPanelDelay,
                                  engine::Vector3 tempOffset = engine::Vector3(0.f),
                                  float Customspeed = kDefaultSpeed);
    static void DisableTempFocus();
    static void SetMainFocus(ICameraTarget* target);

    CameraController* Controller() const { return live.controller.get(); }
    bool CanFocus() const { return live.canFocus; }
    bool HasSavedFocus() const { return live.saved.has_value(); }
    // Whether the camera is looking elsewhere than at the main target.
    bool IsFocusing() const { return live.focusing; }
    // The object looked at, if the running focus follows one.
    engine::Transform* FocusTarget() const { return live.focusing ? live.focusTransform.get() : nullptr; }
    ICameraTarget* MainTarget() const { return live.mainTarget.get(); }
    // Whether a running focus keeps the main target's input unplugged.
    static bool HoldsInput();

    // Bound to the panel manager's first-open and last-close signals.
    void SetIsInPanel();
    void SetNotInPanel();
    void CallSavedTemp();
    void FinishFocus();

    void Created() override;
    void Started() override;
    void Destroyed() override { Instance.Release(this); }
    void Tick() override;
    void Fields(engine::FieldVisitor&) override {}
    static void Operations(engine::OperationTable& ops);

private:
    struct Request {
        engine::Ref<engine::Transform> transform;  // empty for a fixed point
        engine::Vector3 point{0.f};
        bool followsTransform = false;
        std::function<void()> onFocus;
        bool plugOut = true;
        float duration = kDefaultDuration;
        float afterPanelDelay = kDefaultAfterPanelDelay;
        engine::Vector3 offset{0.f};
        float speed = kDefaultSpeed;
    };
    static void Request_(Request r);
    void Focus(Request r);

    struct Live {
        engine::Ref<CameraController> controller;
        float startfollowSpeed = 0.f;
        bool canFocus = false;
        std::optional<Request> saved;
        std::function<void()> onFocus;
        float afterPanelDelay = kDefaultAfterPanelDelay;
        engine::Ref<ICameraTarget> mainTarget;
        bool isPlugedOut = false;
        bool focusing = false;
        engine::Ref<engine::Transform> focusTransform;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
