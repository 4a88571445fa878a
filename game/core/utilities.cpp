#include "game/core/utilities.h"

#include <algorithm>

#include "engine/core/random.h"

namespace game {

void WeightedList::AddItem(const void* value) {
    for (auto& s : StoredItems)
        if (s.value == value) return;
    items.push_back({value, BaseChance});
}

void WeightedList::RemoveItem(const void* value) {
    auto it = std::find_if(items.begin(), items.end(), [&](const ChanceItem& c) { return c.value == value; });
    if (it == items.end()) return;
    StoredItems.push_back(*it);
    items.erase(it);
}

namespace {
bool Excluded(const ChanceItem& c, const std::vector<const void*>* exception) {
    return exception && std::find(exception->begin(), exception->end(), c.value) != exception->end();
}
}  // namespace

int WeightedList::IndexAt(float roll, const std::vector<const void*>* exception) const {
    float s = 0.f;
    int last = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (Excluded(items[i], exception) || items[i].currentChance <= 0.f) continue;
        if (roll - s < items[i].currentChance) return static_cast<int>(i);
        s += items[i].currentChance;
        last = static_cast<int>(i);
    }
    // The roll includes the total (and a sum may round past it): the top
    // belongs to the last entry rather than to nobody.
    return last;
}

const void* WeightedList::GetItem(const std::vector<const void*>* exception) {
    float total = 0.f;
    for (auto& c : items)
        if (!Excluded(c, exception)) total += c.currentChance;
    const int i = IndexAt(engine::Random::Range(0.f, total), exception);
    if (i < 0) return nullptr;
    const void* picked = items[static_cast<size_t>(i)].value;
    DecreaseChance(i);
    return picked;
}

void WeightedList::DecreaseChance(int index) {
    // A lone entry keeps its weight: there is nobody to take the share, and the division below
    // would be by zero.
    if (items.size() < 2 || index < 0 || index >= Count()) return;
    float c = items[static_cast<size_t>(index)].currentChance;
    items[static_cast<size_t>(index)].currentChance -= c * chanceMultiplier;
    // The total is unchanged: of three entries at 10, the picked one drops to 5 and the others
    // rise to 12.5. Entries excluded from the pick get a share too.
    float share = c * chanceMultiplier / static_cast<float>(items.size() - 1);
    for (size_t i = 0; i < items.size(); ++i)
        if (static_cast<int>(i) != index) items[i].currentChance += share;
}

void PointHolder::Started() {
    std::vector<engine::Vector3> points;
    engine::Vector3 origin = transform().Position();
    for (auto& o : localposes) points.push_back(origin + o);
    AvailablePoses.clear();
    while (!points.empty()) {
        int i = engine::Random::Index(static_cast<int>(points.size()));
        AvailablePoses.push_back(points[static_cast<size_t>(i)]);
        points.erase(points.begin() + i);
    }
}

// The front point goes to the back, so each one is handed out once before the first comes round
// again.
engine::Vector3 PointHolder::GetPos() {
    if (AvailablePoses.empty()) return transform().Position();
    engine::Vector3 p = AvailablePoses.front();
    AvailablePoses.pop_front();
    AvailablePoses.push_back(p);
    return p;
}

}  // namespace game

#include "engine/anim/animator.h"

namespace game {

void WeightSet::OnStateEnter(engine::Animator& animator, const engine::StateInfo& info, int layer) {
    stateLength = info.length;
    startWeight = animator.GetLayerWeight(layer);
}

void WeightSet::OnStateUpdate(engine::Animator& animator, const engine::StateInfo& info, int layer) {
    // A zero duration reaches the target at once instead of dividing by zero.
    float t = duration > 0.f ? info.normalizedTime * stateLength / duration : 1.f;
    // State time can run past the duration; without the clamp the weight would overshoot its
    // target.
    t = std::clamp(t, 0.f, 1.f);
    animator.SetLayerWeight(layer, startWeight + t * (targetWeight - startWeight));
}

}  // namespace game
