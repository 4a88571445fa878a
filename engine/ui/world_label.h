#pragma once
// Text in the world (signs, floating amounts). A label is projected through
// the main camera each frame and drawn flat on the screen after the 3D pass,
// under the canvases: it faces the viewer, shrinks with distance, and is not
// hidden by scene geometry. Nothing is drawn behind the camera.
#include <string>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/colour.h"
#include "engine/ui/text.h"

namespace engine {

class Camera;

class WorldLabel : public Component {
public:
    std::string text;
    float fontSize = 0.5f;  // em height in world units
    FontStyle fontStyle = FontStyle::Bold;
    Colour color = Colour::White();
    // Which point of the text block sits on the label's position.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Colour outlineColor = Colour::Black();
    float outlineWidth = 0.f;  // world units

    void Enabled() override;
    void Disabled() override;
    void Fields(FieldVisitor& v) override;
    void SetText(std::string t) { text = std::move(t); }

    // Where the label lands on the screen (pixels) and how many pixels a
    // world unit spans there; false when it is behind the camera.
    bool ScreenPlacement(const Camera& camera, Vector2& screen, float& pixelsPerUnit) const;
    // The layout in world units around the label's origin (valid until the
    // text or its settings change).
    const TextLayout& Layout() const;

private:
    mutable TextLayoutCache layout_;
};

}  // namespace engine
