#pragma once
// Drawn interface elements: the Graphic base and Image.
//
// A graphic builds its geometry in its own local space (the RectTransform's
// rect, origin at the pivot); the drawing pass transforms it to the screen.
#include <cstdint>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/colour.h"
#include "engine/math/types.h"

namespace engine {

class Canvas;
class RectTransform;
class Sprite;

struct UIVertex {
    Vector2 position{0.f};  // element-local
    Vector2 uv{0.f};
    Colour colour;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);
    // Sum of the triangles' areas in local units.
    float Area() const;
};

class Graphic : public Component {
public:
    Colour color = Colour::White();
    bool raycastTarget = true;
    // Set by a Button for its pressed and disabled looks; multiplies `color`.
    Colour tint = Colour::White();

    void Created() override;
    void Fields(FieldVisitor& v) override;

    RectTransform* rectTransform() const;
    // The screen canvas above (null outside any).
    Canvas* GetCanvas() const;
    // Colour with the tint and the canvas groups' alpha applied.
    Colour EffectiveColour() const;
    // Active, enabled and under an enabled screen canvas.
    bool IsDrawn() const;
    // Whether this graphic takes the pointer at a screen point.
    bool Raycast(const Vector2& screen) const;

    virtual void BuildMesh(UIMesh& mesh) const = 0;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
const EnumInfo& EnumInfoOf(ImageType);
const EnumInfo& EnumInfoOf(FillMethod);

// A sprite (texture + rect) or a plain colour when there is none.
class Image : public Graphic {
public:
    Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;

    void Fields(FieldVisitor& v) override;
    void SetSprite(Sprite* s) { sprite = s; }
    void SetFillAmount(float f);
    // Texture coordinates of the sprite (u0, v0, u1, v1); the whole texture without one.
    Vector4 UvRect() const;

    void BuildMesh(UIMesh& mesh) const override;
};

}  // namespace engine
