/*
 * Keeps the switched-on view names and the pending lines in one state shared by the whole process,
 * with no locking. Line stores without looking at the views, so the list grows until Take empties
 * it.
 */
#include "engine/core/debug_draw.h"

#include <set>

namespace engine {
namespace {
struct DebugState {
    std::set<std::string> views;
    std::vector<DebugLine> lines;
};
DebugState& State() {
    static DebugState s;
    return s;
}
}  // namespace

void DebugDraw::SetView(const std::string& view, bool on) {
    if (on) {
        State().views.insert(view);
    } else {
        State().views.erase(view);
    }
}
bool DebugDraw::ViewOn(const std::string& view) {
    return State().views.count(view) > 0;
}
void DebugDraw::Line(const Vector3& from, const Vector3& to, const Colour& colour) {
    State().lines.push_back({from, to, colour});
}
std::vector<DebugLine> DebugDraw::Take() {
    std::vector<DebugLine> out;
    // Swapping hands over the storage without copying lines and leaves the shared list empty.
    out.swap(State().lines);
    return out;
}

}  // namespace engine
