#pragma once
// Staffs a desk: the worker stands at the desk's worker spot, the desk is
// worked while it is there, and it throws the payments as cash into the
// desk's stack.
#include <functional>

#include "engine/core/fields.h"
#include "engine/core/routine.h"
#include "game/audio/audio_events.h"
#include "game/economy/pickup_item_cash.h"
#include "game/workers/ai_task.h"

namespace game {

class Reception;

class AITask_Reception : public AITask {
public:
    // The pieces thrown when no template is authored are worth this much.
    static constexpr int kPieceValue = 5;
    static constexpr float kMaxStartWait = 0.2f;

    engine::Ref<PickupItem_Cash> cashTemplate;
    float cashDropRate = 0.08f;
    engine::Ref<engine::Transform> coinDropPoint;
    // The till's ring for each payment thrown. Optional.
    HyperAudioEvent* cash_sfx = nullptr;

    bool HasCondition() override { return true; }
    void StartTask() override;
    // Throws `amount` into the desk's stack in pieces of the template's value,
    // one every cashDropRate seconds; `callback` runs cashDropRate after the last.
    // Held inline: the desk's own callback rides in it with the desk's handle.
    using ThrowDone = engine::InlineFunction<void(), 128>;
    void ThrowCoin(int amount, ThrowDone callback);

    void Fields(engine::FieldVisitor& v) override {
        v.Field("cashTemplate", cashTemplate);
        v.Field("cashDropRate", cashDropRate);
        v.Field("coinDropPoint", coinDropPoint);
        v.Field("cash_sfx", cash_sfx);
    }

private:
    engine::Routine Throw(engine::Ref<Reception> desk, int amount, ThrowDone callback);
};

}  // namespace game
