#include "game/presentation/effects/post_process_sobel.h"

#include "game/presentation/effects/mask_maker.h"

namespace game {

void PostProcess_Sobel::SetProperties(engine::Material& m) {
    m.SetFloat("_Power", power);
    m.SetFloat("_Thickness", thickness);
    m.SetColor("_Color", outlineColor);
    m.SetFloat("_DepthMult", depthMultiplier);
    m.SetFloat("_Density", density);
    m.SetFloat("_MaskStep", maskStep);
}

void PostProcess_Sobel::BeforeImage(engine::Material& m) {
    if (MaskMaker::hasMask()) m.SetTexture("_Mask", MaskMaker::Mask());
}

}  // namespace game
