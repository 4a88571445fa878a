#pragma once
// Dresses a character in one of several looks when it appears: the first
// of a run is random, the next ones take the fixed looks in order, the rest
// are random again.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"

namespace game {

class SkinSetter : public engine::Component {
public:
    engine::Ref<engine::SkinnedMeshRenderer> meshRenderer;
    std::vector<engine::Mesh*> skins;
    std::vector<engine::Mesh*> fixedSkins;
    std::vector<engine::AnimatorOverrideController*> controllers;
    // Shared by every character of a run.
    static inline engine::PerWorld<int> fixedIndex{-1};

    void Enabled() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("meshRenderer", meshRenderer);
        v.Field("skins", skins);
        v.Field("fixedSkins", fixedSkins);
        v.Field("controllers", controllers);
    }
};

}  // namespace game
