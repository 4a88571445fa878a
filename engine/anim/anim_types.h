#pragma once
// Registers the animation types under the names content files use. Header
// only, so the animation library itself does not need the content library;
// call it with the other modules' registrations at start-up.
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/controller.h"
#include "engine/content/registry.h"

namespace engine {

inline void RegisterAnimationTypes() {
    TypeRegistry::RegisterComponent<Animator>();
    TypeRegistry::RegisterComponent<ClipPlayer>();
    TypeRegistry::RegisterAsset<AnimationClip>();
    TypeRegistry::RegisterAsset<AnimatorController>();
    TypeRegistry::RegisterAsset<AnimatorOverrideController>();
}

}  // namespace engine
