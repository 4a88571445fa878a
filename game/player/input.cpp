/*
 * Turns pointer presses into a floating joystick and hands out the manager that runs it. Tick
 * handles press, hold and release in that order, so an accepted press and its release seen in the
 * same tick raise both touch events. While held, the offset from centre to finger becomes a
 * heading on the ground plane plus a strength, sent through OnDragEvent. InputProvider looks for a
 * living manager before it makes one, so subscribers share the same events.
 */
#include "game/player/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/vector_ops.h"
#include "engine/ui/ui_system.h"

namespace game {

namespace {

// The joystick of templates/Player.
constexpr float kDefaultDragMin = 0.02f;
constexpr float kDefaultDragMax = 0.12f;
constexpr float kDefaultHandleFollowSpeed = 8.f;

engine::Vector3 PointerPos() {
    engine::Vector2 p = engine::Input::PointerPosition();
    return {p.x, p.y, 0.f};
}

bool PointerOverInterface() {
    // Either the mouse pointer or the first touch vetoes.
    return engine::EventSystem::IsPointerOverGameObject() || engine::EventSystem::IsPointerOverGameObject(0);
}

}  // namespace

void InputManager::Created() {
    engine::Input& in = engine::Input::Current();
    // Both radii are fixed here: with the default fractions and a shorter side of 1000, a drag
    // starts at 20 and is capped at 120. Later changes to the fractions or the screen size do not
    // reach them.
    const float s = static_cast<float>(std::min(in.ScreenWidth(), in.ScreenHeight()));
    _maxDragRadius = _dragMax * s;
    _minDragRadius = _dragMin * s;
}

void InputManager::Tick() {
    if (engine::Input::GetPointerDown() && !PointerOverInterface()) {
        _isTouching = true;
        OnTouchEvent.Invoke(true);
        _centerPos = _handlePos = PointerPos();
    }
    if (!_isTouching) return;

    if (engine::Input::GetPointer()) {
        _handlePos = PointerPos();
        engine::Vector3 d = _handlePos - _centerPos;
        if (engine::math::SqrMagnitude(d) > _maxDragRadius * _maxDragRadius)
            d = d / engine::math::Magnitude(d) * _maxDragRadius;
        const float r = engine::math::Magnitude(d);
        // Latched until release: once the finger has passed the minimum radius, moving back inside
        // it keeps steering.
        _isDragging = _isDragging || r >= _minDragRadius;
        if (_isDragging) {
            if (_freeMove) {
                const float t = std::clamp(_handleFollowSpeed * engine::Time::DeltaTime(), 0.f, 1.f);
                // d is already capped, so handle minus d differs from the centre only when the
                // finger is beyond the maximum radius. With the finger 200 away and a cap of 120,
                // the centre eases towards a point 80 along the way.
                _centerPos = engine::math::LerpUnclamped(_centerPos, _handlePos - d, t);
            }
            // A finger back on the centre keeps the last heading.
            if (d.x != 0.f || d.y != 0.f)
                _worldDirection = engine::math::Normalize(engine::Vector3(d.x, 0.f, d.y));
            if (OnDragEvent.HasSubscribers()) {
                // A zero radius would make every drag NaN; treat it as full deflection.
                const float m = !_distanceSensitive ? 1.f : (_maxDragRadius > 0.f ? r / _maxDragRadius : 1.f);
                OnDragEvent.Invoke(_worldDirection, m);
            }
        }
    }

    if (engine::Input::GetPointerUp()) {
        _isDragging = false;
        _isTouching = false;
        OnTouchEvent.Invoke(false);
    }
}

void InputManager::Fields(engine::FieldVisitor& v) {
    v.Field("_dragMin", _dragMin);
    v.Field("_dragMax", _dragMax);
    v.Field("_freeMove", _freeMove);
    v.Field("_distanceSensitive", _distanceSensitive);
    v.Field("_handleFollowSpeed", _handleFollowSpeed);
}

game::InputManager* InputProvider::InputManager() {
    if (game::InputManager* m = _cachedInputManager.get()) return m;
    engine::Runtime& rt = engine::Runtime::Get();
    if (auto* found = rt.FindObjectOfType<game::InputManager>()) {
        _cachedInputManager = engine::Ref<game::InputManager>(found);
        return found;
    }
    game::InputManager* made = nullptr;
    if (game::InputManager* templ = inputManagerTemplate.get()) {
        made = rt.Instantiate(*templ);
    } else {
        // A provider without a template still steers, with the player's
        // authored tuning; the radii are taken at creation, so set it first.
        engine::GameObject* g = rt.CreateObject("InputManager");
        g->SetActive(false);
        made = g->AddComponent<game::InputManager>();
        made->_dragMin = kDefaultDragMin;
        made->_dragMax = kDefaultDragMax;
        made->_freeMove = true;
        made->_distanceSensitive = true;
        made->_handleFollowSpeed = kDefaultHandleFollowSpeed;
        g->SetActive(true);
    }
    // Only a manager made here is kept across scene loads; a found one can go with its scene, and
    // the next call then searches again.
    rt.DontDestroyOnLoad(made->gameObject());
    _cachedInputManager = engine::Ref<game::InputManager>(made);
    return made;
}

}  // namespace game
