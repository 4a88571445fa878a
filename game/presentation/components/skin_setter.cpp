#include "game/presentation/components/skin_setter.h"

#include "engine/core/random.h"

namespace game {

void SkinSetter::Enabled() {
    if (!skins.empty()) {
        engine::Mesh* m = engine::Random::Pick(skins);
        int& fixed = fixedIndex.get();
        if (fixed < static_cast<int>(fixedSkins.size())) {
            if (fixed >= 0) m = fixedSkins[static_cast<size_t>(fixed)];
            ++fixed;
        }
        if (meshRenderer) meshRenderer->SetSharedMesh(m);
    }
    if (!controllers.empty())
        if (auto* anim = GetComponent<engine::Animator>()) anim->SetController(engine::Random::Pick(controllers));
}

}  // namespace game
