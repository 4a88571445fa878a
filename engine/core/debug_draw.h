#pragma once
// Debug lines gathered during a frame (collider outlines, navigation paths)
// and drawn by the renderer when its debug view is on.
#include <string>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/types.h"

namespace engine {

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Colour colour;
};

class DebugDraw {
public:
    // Views by name ("physics", "navigation"); off by default.
    static void SetView(const std::string& view, bool on);
    static bool ViewOn(const std::string& view);
    static void Line(const Vector3& from, const Vector3& to, const Colour& colour);
    // The lines of this frame; the renderer takes them and clears the list.
    static std::vector<DebugLine> Take();
};

}  // namespace engine
