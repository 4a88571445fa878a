#pragma once
// A pooled floating amount in the world ("+5") that bounces when more is
// added and fades after a quiet spell, then goes back to its pool.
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

class MoneyPopUp : public PooledComponent {
public:
    // Seconds after launch before the fade is first scheduled.
    static constexpr float kFadeStart = 0.4f;

    engine::Ref<engine::WorldLabel> Amount_txt;
    // Put before the number.
    std::string Prefix = "+";
    // Clips are AnimPrefix + "Bounce" and AnimPrefix + "Go".
    std::string AnimPrefix = "Score_";

    MoneyPopUp() { initialPoolSize = 3; }

    // Called on the template: one pop-up at Position showing Amount.
    MoneyPopUp* Create(engine::Vector3 Position, int Amount, std::function<void()> FadeCallBack,
                       float FadeDelay);
    void AddMoney(int AddAmount);
    void Deactive();

    int Amount() const { return amount; }
    bool IsFading() const { return faded; }

    void ObjectInitiated() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void StartFade();
    void Fade();
    void ShowAmount();
    engine::ClipPlayer* Anim();

    // Found when the pool makes the object.
    engine::RuntimeOnly<engine::Ref<engine::ClipPlayer>> anim;
    engine::RuntimeOnly<int> amount;
    engine::RuntimeOnly<float> FadeDelay;
    engine::RuntimeOnly<std::function<void()>> FadeCallBack;
    engine::RuntimeOnly<bool> faded;
};

}  // namespace game
