#pragma once
// The floating joystick: a touch anywhere outside the interface sets the
// centre, dragging away from it steers. One manager per game, reached through
// the shared input provider asset.
#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace game {

class InputManager : public engine::Component {
public:
    // Fractions of the shorter screen side.
    float _dragMin = 0.f;
    float _dragMax = 0.f;
    bool _freeMove = false;
    bool _distanceSensitive = false;
    float _handleFollowSpeed = 0.f;

    engine::Event<bool> OnTouchEvent;
    engine::Event<engine::Vector3, float> OnDragEvent;

    engine::Vector3 CenterPos() const { return _centerPos; }
    void SetCenterPos(engine::Vector3 p) { _centerPos = p; }
    engine::Vector3 HandlePos() const { return _handlePos; }
    void SetHandlePos(engine::Vector3 p) { _handlePos = p; }
    bool IsDragging() const { return _isDragging; }
    void SetIsDragging(bool d) { _isDragging = d; }

    float MaxDragRadius() const { return _maxDragRadius; }
    float MinDragRadius() const { return _minDragRadius; }
    bool IsTouching() const { return _isTouching; }
    engine::Vector3 WorldDirection() const { return _worldDirection; }

    void Created() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Vector3 _centerPos{0.f};
    engine::Vector3 _handlePos{0.f};
    bool _isDragging = false;
    float _maxDragRadius = 0.f;
    float _minDragRadius = 0.f;
    engine::Vector3 _worldDirection{0.f};
    bool _isTouching = false;
};

class InputProvider : public engine::Asset {
public:
    // Copied when no manager is alive in the loaded scenes.
    engine::Ref<game::InputManager> inputManagerTemplate;

    // The live manager: cached, else found in the loaded scenes, else made
    // from the template and kept across scene loads.
    game::InputManager* InputManager();
    // The cached manager if it is still alive; never creates one (for teardown).
    game::InputManager* CachedInputManager() const { return _cachedInputManager.get(); }
    // Subscribing through these creates the manager on demand.
    engine::Event<bool>& OnTouch() { return InputManager()->OnTouchEvent; }
    engine::Event<engine::Vector3, float>& OnDrag() { return InputManager()->OnDragEvent; }

    void Fields(engine::FieldVisitor& v) override { v.Field("inputManagerTemplate", inputManagerTemplate); }

private:
    engine::Ref<game::InputManager> _cachedInputManager;
};

}  // namespace game
