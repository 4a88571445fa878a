#pragma once
// A pooled floating number in the world ("Area 3"): pops up, bounces when
// more is added, fades after a quiet spell and goes back to its pool.
#include <functional>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/pools.h"

namespace engine {
class ClipPlayer;
class WorldLabel;
}  // namespace engine

namespace game {

class TextPopup : public PooledComponent {
public:
    // Seconds after the pop before the fade wait starts.
    static constexpr float kFadeStart = 0.4f;

    engine::Ref<engine::WorldLabel> Amount_txt;
    std::string Prefix;
    // Clips are AnimPrefix + "Bounce" and AnimPrefix + "Go".
    std::string AnimPrefix = "Score_";

    // Called on the template.
    TextPopup* Create(engine::Vector3 Position, int Amount, std::function<void()> FadeCallBack, float FadeDelay);
    void AddMoney(int AddAmount);
    void Deactive();

    int Amount() const { return state_.Amount; }
    float FadeDelay() const { return state_.FadeDelay; }
    bool HasFadeCallBack() const { return static_cast<bool>(state_.FadeCallBack); }

    void ObjectInitiated() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void StartFade();
    void Fade();
    void ShowAmount();
    engine::ClipPlayer* Anim();

    struct State {
        engine::Ref<engine::ClipPlayer> Anim;
        int Amount = 0;
        float FadeDelay = 0.f;
        std::function<void()> FadeCallBack;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
