#pragma once
// Shows an upgrade when its level value changes: the shop steps aside, the
// camera looks at the upgraded object for a moment, zoomed in, and its effect
// plays once the camera is there; then the shop comes back if it was open.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/particles.h"
#include "game/core/scriptable_values.h"

namespace game {

class UpgradeEffect : public engine::Component {
public:
    static constexpr float kFocusDuration = 2.f;
    static constexpr float kZoom = 0.5f;
    static constexpr float kEffectDelay = 0.3f;

    ScriptableInt* targetValue_I = nullptr;
    ScriptableFloat* targetValue_F = nullptr;
    engine::Ref<engine::ParticleSystem> ps;

    void Present();
    void PlayEffect();
    void ShowShop();

    void Started() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("targetValue_I", targetValue_I);
        v.Field("targetValue_F", targetValue_F);
        v.Field("ps", ps);
    }
    static void Operations(engine::OperationTable& ops);

private:
    void OnIntChange(int) { Present(); }
    void OnFloatChange(float) { Present(); }

    // The shop was open when a presentation began and is owed back.
    engine::RuntimeOnly<bool> reopenShop;
};

}  // namespace game
