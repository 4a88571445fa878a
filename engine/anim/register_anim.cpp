/*
 * Hands two components and three assets, among them both kinds of controller, to TypeRegistry by
 * class alone; a further animation type would need its own line here.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/controller.h"
#include "engine/content/registry.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry::RegisterComponent<Animator>();
    TypeRegistry::RegisterComponent<ClipPlayer>();
    TypeRegistry::RegisterAsset<AnimationClip>();
    TypeRegistry::RegisterAsset<AnimatorController>();
    TypeRegistry::RegisterAsset<AnimatorOverrideController>();
}

}  // namespace engine
