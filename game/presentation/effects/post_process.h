#pragma once
// Base of the screen effects: a material made once from a shader at
// creation, its properties set from the fields then, and every image the
// camera renders copied through it.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/runtime_only.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace game {

class PostProcess : public engine::Component {
public:
    engine::Material* material() const { return material_.Get().get(); }

    void Created() override;
    bool RenderedImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

protected:
    virtual const char* ShaderName() const = 0;
    virtual engine::DepthTextureMode DepthMode() const { return engine::DepthTextureMode::None; }
    virtual void SetProperties(engine::Material& m) = 0;
    // Per image, before the pass.
    virtual void BeforeImage(engine::Material&) {}

private:
    engine::RuntimeOnly<std::unique_ptr<engine::Material>> material_;
};

}  // namespace game
