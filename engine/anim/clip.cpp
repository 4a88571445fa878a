/*
 * Stores a clip's curves and events, reads them through the field visitor and keeps two things
 * players depend on: events sorted by time, and a version that rises when curves are set or the
 * clip is loaded. ClipBindings compares that version to decide whether to bind the curves again.
 */
#include "engine/anim/clip.h"

#include <algorithm>

#include "engine/core/fields.h"

namespace engine {

void ClipCurve::Fields(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("property", property);
    v.Field("curve", curve);
}

void ClipEvent::Fields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("operation", operation);
    v.Field("argument", argument);
}

AnimationClip::AnimationClip(std::string name, float len, bool loops) : length(len), loop(loops) {
    SetName(std::move(name));
}

void AnimationClip::Fields(FieldVisitor& v) {
    v.Field("length", length);
    v.Field("loop", loop);
    v.Field("curves", curves);
    v.Field("events", events);
}

// Loaded events may come in any order, and the new version makes bindings drop channels looked up
// for the old curves.
void AnimationClip::Loaded() {
    SortEvents();
    Changed();
}

float AnimationClip::Length() const {
    float len = length;
    if (len <= 0.f) {
        // With length 0 and curves whose last keys are at 1.5 and 2, the result is 2.
        for (const ClipCurve& c : curves) len = std::max(len, c.curve.LastKeyTime());
    }
    return std::max(len, 0.001f);
}

AnimationClip& AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
    // Path and property together identify a curve, so setting the same pair again replaces it.
    for (ClipCurve& c : curves) {
        if (c.path == path && c.property == property) {
            c.curve = std::move(curve);
            Changed();
            return *this;
        }
    }
    curves.push_back({std::move(path), std::move(property), std::move(curve)});
    Changed();
    return *this;
}

AnimationClip& AnimationClip::SetPositionCurves(const std::string& path, const AnimationCurve& x,
                                                const AnimationCurve& y, const AnimationCurve& z) {
    SetCurve(path, "position.x", x);
    SetCurve(path, "position.y", y);
    return SetCurve(path, "position.z", z);
}

AnimationClip& AnimationClip::AddEvent(float time, std::string operation, OpArg argument) {
    events.push_back({time, std::move(operation), std::move(argument)});
    SortEvents();
    return *this;
}

void AnimationClip::SortEvents() {
    // Stable, so events at the same time fire in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

}  // namespace engine
