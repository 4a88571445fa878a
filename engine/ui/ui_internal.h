#pragma once
// Glue between the interface module and its neighbours. The input and window
// headers each declare a Screen class, so they live in separate files.
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"

namespace engine {
class UISystem;
}

namespace engine::detail {

struct PointerFrame {
    bool down = false, held = false, up = false;
    Vector2 position{0.f};
};
// The primary pointer this frame (nothing pressed without an input module).
PointerFrame ReadPointer();
// The input module's screen size; false without one.
bool InputScreenSize(Vector2& size);
// The current window's drawable size; false without a window.
bool WindowScreenSize(Vector2& size);
// Hooks the canvas drawing into the renderer once there is one (ui_draw.cpp).
void EnsureOverlay(UISystem& ui);

// Whether a component is a T, worked out once per component class: the
// layout and drawing passes ask this for every element every frame, and a
// cast walks the class hierarchy by name.
template <class T>
bool IsA(const Component& c) {
    static std::vector<std::pair<const TypeInfo*, bool>> seen;
    const TypeInfo* type = &c.ClassInfo();
    for (const auto& [t, is] : seen)
        if (t == type) return is;
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    seen.emplace_back(type, is);
    return is;
}

// GetComponent<T>() through IsA.
template <class T>
T* Find(const GameObject& g) {
    for (const auto& c : g.Components())
        if (c->IsAlive() && IsA<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
}

// Calls fn for every live component of g that is a T, without a list.
template <class T, class Fn>
void ForEach(const GameObject& g, Fn&& fn) {
    const auto& components = g.Components();
    for (size_t i = 0; i < components.size(); ++i)
        if (Component* c = components[i].get(); c->IsAlive() && IsA<T>(*c)) fn(*static_cast<T*>(c));
}

}  // namespace engine::detail
