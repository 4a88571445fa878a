/*
 * Makes the interface components known to the type registry and ties named animation properties to
 * getter and setter functions. Each property pairs a component name and a property name with a
 * write and a read of one float. The scale property writes the same value to all three axes and
 * reads back x alone, so a non-uniform scale is not preserved through it.
 */
#include "engine/ui/register_ui.h"

#include "engine/anim/animated_properties.h"
#include "engine/content/registry.h"
#include "engine/ui/ui.h"
#include "engine/ui/world_label.h"

namespace engine {

void RegisterUiTypes() {
    TypeRegistry::RegisterComponent<Canvas>();
    TypeRegistry::RegisterComponent<CanvasGroup>();
    TypeRegistry::RegisterComponent<RectTransform>();
    TypeRegistry::RegisterComponent<Image>();
    TypeRegistry::RegisterComponent<Text>();
    TypeRegistry::RegisterComponent<Button>();
    // Just the concrete groups are listed: their shared bases leave Arrange pure virtual and
    // cannot be instantiated.
    TypeRegistry::RegisterComponent<HorizontalLayoutGroup>();
    TypeRegistry::RegisterComponent<VerticalLayoutGroup>();
    TypeRegistry::RegisterComponent<GridLayoutGroup>();
    TypeRegistry::RegisterComponent<WorldLabel>();

    AnimatedProperties::Register<CanvasGroup>(
        "CanvasGroup", "alpha", [](CanvasGroup& g, float v) { g.alpha = v; },
        [](const CanvasGroup& g) { return g.alpha; });
    // Writes go through SetFillAmount, while the read takes the field directly.
    AnimatedProperties::Register<Image>(
        "Image", "fillAmount", [](Image& i, float v) { i.SetFillAmount(v); },
        [](const Image& i) { return i.fillAmount; });
    // The colour lives in the Graphic base, so this entry and the "Text" one below use identical
    // accessors and differ in the component name alone.
    AnimatedProperties::Register<Graphic>(
        "Image", "color.a", [](Graphic& g, float v) { g.color.a = v; },
        [](const Graphic& g) { return g.color.a; });
    AnimatedProperties::Register<Graphic>(
        "Text", "color.a", [](Graphic& g, float v) { g.color.a = v; },
        [](const Graphic& g) { return g.color.a; });
    // Uniform scale of the element's Transform (pop-in and bounce clips).
    AnimatedProperties::Register<RectTransform>(
        "RectTransform", "scale", [](RectTransform& r, float v) { r.transform().SetLocalScale(Vector3(v)); },
        [](const RectTransform& r) { return r.transform().LocalScale().x; });
}

}  // namespace engine
