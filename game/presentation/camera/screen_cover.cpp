#include "game/presentation/camera/screen_cover.h"

#include "engine/core/runtime.h"

namespace game {

void ScreenCover::Created() {
    // Only a root object can outlive its scene.
    if (!transform().Parent()) engine::Runtime::Get().DontDestroyOnLoad(gameObject());
    if (transform().ChildCount() > 0)
        graphic_ = engine::Ref<engine::GameObject>(transform().GetChild(0)->gameObject());
}

void ScreenCover::CoverUp() {
    if (engine::ClipPlayer* a = anim.get()) a->Play(kUpClip);
}

void ScreenCover::CoverDown() {
    if (engine::ClipPlayer* a = anim.get()) a->Play(kDownClip);
}

void ScreenCover::Deactive() {
    if (engine::GameObject* g = graphic()) g->SetActive(false);
}

void ScreenCover::Operations(engine::OperationTable& ops) {
    ops.Add("CoverUp", &ScreenCover::CoverUp);
    ops.Add("CoverDown", &ScreenCover::CoverDown);
    ops.Add("Deactive", &ScreenCover::Deactive);
}

}  // namespace game
