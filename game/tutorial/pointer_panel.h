#pragma once
// Pins one pointer to a world object's place on screen, kept inside an area,
// and shows it only while the player is far from the object.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/single_instance.h"
#include "game/ui/panels.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class ScriptableTransform;

class PointerPanel : public GameUIPanel {
public:
    static inline SingleInstance<PointerPanel> instance;

    engine::Ref<engine::Camera> uICamera;
    ScriptableTransform* player = nullptr;
    engine::Ref<engine::RectTransform> pointerArea;
    engine::Ref<engine::RectTransform> PointerGraphics;
    engine::Ref<engine::RectTransform> pointer;
    engine::Vector2 limitDistance{0.f};
    engine::Vector3 offset{0.f};

    engine::Transform* currentTransform() const { return st.Get().currentTransform.get(); }
    bool UpdatePoisition() const { return st.Get().updatePosition; }

    static void PointerPopUp(engine::Transform* target);
    static void PointerPopDown();
    // The same two for content, which names the target by an object or one of its components.
    void PopUpAt(engine::Object* target);
    void PopDown() { PointerPopDown(); }

    void OnShow() override {}
    void OnHide() override {}
    void Created() override;
    void Destroyed() override;
    void LateTick() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    struct State {
        engine::Ref<engine::Transform> currentTransform;
        bool updatePosition = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
