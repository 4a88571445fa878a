/*
 * Keeps the list of live animated components and steps them once a frame. Components add
 * themselves when created and remove themselves when destroyed, both of which can happen while the
 * list is being walked, so removal then only empties a slot and the list is compacted afterwards.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/time.h"

namespace engine {

const EnumInfo& EnumInfoOf(AnimationUpdateMode) {
    static const EnumInfo info{{{"Normal", 0}, {"UnscaledTime", 1}}};
    return info;
}

void AnimatedComponent::Created() {
    if (Runtime* rt = gameObject()->GetRuntime()) rt->Module<AnimationSystem>().Add(*this);
}

void AnimatedComponent::Destroyed() {
    if (Runtime* rt = gameObject()->GetRuntime())
        if (auto* sys = rt->GetSubsystem<AnimationSystem>()) sys->Remove(*this);
}

void AnimatedComponent::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("updateMode", updateMode);
}

void AnimationSystem::Add(AnimatedComponent& c) {
    Ref<AnimatedComponent> r(&c);
    // Adding the same component twice keeps one entry, so it is stepped once a frame.
    if (std::find(items_.begin(), items_.end(), r) == items_.end()) items_.push_back(r);
}

void AnimationSystem::Remove(AnimatedComponent& c) {
    for (auto& r : items_) {
        if (r.Unchecked() == &c) {
            // The slot is emptied, not erased: AnimationUpdate walks by index, and an erase would
            // shift a later component past its turn.
            r.reset();
            dirty_ = true;
        }
    }
    if (!updating_) {
        std::erase_if(items_, [](const Ref<AnimatedComponent>& r) { return !r; });
        dirty_ = false;
    }
}

size_t AnimationSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(items_.begin(), items_.end(), [](const auto& r) { return bool(r); }));
}

void AnimationSystem::AnimationUpdate(float dt) {
    updating_ = true;
    const float unscaled = Time::UnscaledDeltaTime();
    // Components made during the stage wait for the next frame.
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index every time, since an Add during the loop may reallocate the vector.
        AnimatedComponent* c = items_[i].get();
        if (!c) {
            dirty_ = true;
            continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        c->Animate(c->updateMode == AnimationUpdateMode::UnscaledTime ? unscaled : dt);
    }
    updating_ = false;
    if (dirty_) {
        std::erase_if(items_, [](const Ref<AnimatedComponent>& r) { return !r; });
        dirty_ = false;
    }
}

}  // namespace engine
