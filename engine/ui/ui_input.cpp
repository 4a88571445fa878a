// The interface module's view of the input module.
#include "engine/input/input.h"
#include "engine/ui/ui_internal.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace detail {

// Without a runtime or input module the default frame comes back, which ProcessPointer takes as no
// press and no release.
PointerFrame ReadPointer() {
    PointerFrame f;
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->GetSubsystem<Input>()) return f;
    f.down = Input::GetPointerDown();
    f.held = Input::GetPointer();
    f.up = Input::GetPointerUp();
    f.position = Input::PointerPosition();
    return f;
}

// Leaves size untouched on failure, so ScreenSize can move on to its next source.
bool InputScreenSize(Vector2& size) {
    Runtime* rt = Runtime::Current();
    Input* in = rt ? rt->GetSubsystem<Input>() : nullptr;
    if (!in) return false;
    size = {static_cast<float>(in->ScreenWidth()), static_cast<float>(in->ScreenHeight())};
    return true;
}

}  // namespace detail

bool EventSystem::IsPointerOverGameObject() {
    Runtime* rt = Runtime::Current();
    auto* ui = rt ? rt->GetSubsystem<UISystem>() : nullptr;
    // The module is looked up, not created, so without one the answer is false.
    return ui && ui->IsPointerOver(Input::PointerPosition());
}

bool EventSystem::IsPointerOverGameObject(int touchId) {
    Runtime* rt = Runtime::Current();
    auto* ui = rt ? rt->GetSubsystem<UISystem>() : nullptr;
    // The range is checked before GetTouch is called: with two touches, ids 0 and 1 pass and 2
    // gives false.
    if (!ui || touchId < 0 || touchId >= Input::TouchCount()) return false;
    return ui->IsPointerOver(Input::GetTouch(touchId).position);
}

}  // namespace engine
