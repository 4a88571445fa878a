#pragma once
// Renders a one-channel mask of the objects whose material is tagged "Mask"
// with a second camera, at a reduced size, for the outline effect.
#include <memory>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/core/single_instance.h"

namespace game {

class MaskMaker : public engine::Component {
public:
    static constexpr const char* kShader = "PostProcessMask";
    static constexpr const char* kTag = "Mask";
    static inline SingleInstance<MaskMaker> instance;

    // The mask is the screen size divided by this.
    int DownSampling = 1;

    engine::Camera* cam() const { return state_.cam.get(); }
    engine::RenderTexture* mask() const { return state_.mask.get(); }

    static bool hasMask() { return instance.get() != nullptr; }
    // Without a mask maker: one small blank texture per run.
    static engine::RenderTexture* Mask();

    void Created() override { instance.Set(this); }
    void Started() override;
    void LateTick() override;
    void Destroyed() override { instance.Release(this); }
    void Fields(engine::FieldVisitor& v) override { v.Field("DownSampling", DownSampling); }

private:
    struct State {
        engine::Ref<engine::Camera> cam;
        std::unique_ptr<engine::RenderTexture> mask;
    };
    engine::RuntimeOnly<State> state_;
    static inline engine::PerWorld<std::shared_ptr<engine::RenderTexture>> fallback_{nullptr};
};

}  // namespace game
