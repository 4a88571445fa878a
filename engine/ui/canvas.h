#pragma once
// The screen canvas and canvas groups.
//
// A Canvas on a root object is a screen canvas: a 1080 x 1920 reference
// layout scaled to the screen. The scale blends matching the width
// (matchWidthOrHeight 0, the default: on portrait phones the layout keeps
// its width and extra height shows more) and matching the height (1), in
// log space. Canvas-local coordinates have their origin at the screen centre,
// y up, in reference units.
//
// The canvas lives in screen space: its Transform sits at the screen centre
// in pixels with a uniform scale of ScaleFactor(). So an element's world
// position is its screen-pixel position (z 0) and its world scale is the scale
// factor times the local scales; (world - canvas world position) / canvas world
// scale gives canvas-local coordinates back. A Canvas on a non-root object is
// treated as a plain element.
#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/types.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    Vector2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;  // 0: width, 1: height
    int sortingOrder = 0;            // higher draws on top and is hit first

    void Created() override;
    void Enabled() override;
    void Disabled() override;
    void Fields(FieldVisitor& v) override;

    bool IsScreenCanvas() const;
    // Screen size in pixels (the interface module's view of it).
    Vector2 ScreenSize() const;
    float ScaleFactor() const;
    // Canvas size in reference units.
    Vector2 Size() const;
    // The canvas rect in canvas-local coordinates (centred on the origin).
    engine::Rect CanvasRect() const;

    Vector2 ScreenToCanvas(const Vector2& screen) const;
    Vector2 CanvasToScreen(const Vector2& local) const;
    Vector3 WorldPosition() const;
    Vector3 WorldScale() const;
    // A world (screen-pixel) position to canvas-local coordinates, z 0.
    Vector3 WorldToCanvas(const Vector3& world) const;

    RectTransform* rectTransform() const;
    // Puts the Transform at the screen centre with the scale factor.
    void UpdateTransform();

private:
    mutable bool reportedBad_ = false;
};

// Fades and gates a whole subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override;
    void SetAlpha(float a) { alpha = a; }
};

// What the canvas groups above an object (and on it) allow.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
