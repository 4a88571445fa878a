#include "game/workers/ai_task_reception.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/rotation.h"
#include "game/audio/audio_events.h"
#include "game/core/interfaces.h"
#include "game/customers/navigation_movement.h"
#include "game/customers/reception.h"
#include "game/economy/pickup_item_cash.h"

namespace game {

namespace {
// Receptionists face world back, over the desk.
const engine::Vector3 kFacing(0.f, 0.f, -1.f);
}  // namespace

void AITask_Reception::StartTask() {
    AITaskData* d = data();
    Reception* desk = d ? d->TargetReception.get() : nullptr;
    if (!desk) {
        engine::Log::Error("AITask_Reception on '" + gameObject()->Name() + "': no desk to staff");
        return;
    }
    const engine::Vector3 spot = desk->WorkerStandPos();
    transform().SetPosition(spot);
    if (NavigationMovement* m = motor()) {
        // The agent owns the position while it walks: move it too, or the
        // worker snaps back to where the agent was.
        m->ResetState(spot);
        m->Move(spot, nullptr, true, kFacing);
        if (engine::Transform* g = m->Graphic.get()) g->SetRotation(engine::math::LookRotation(kFacing));
    }
    desk->ActivateReceptionist(this);
}

void AITask_Reception::ThrowCoin(int amount, ThrowDone callback) {
    NavigationMovement* m = motor();
    if (engine::Animator* a = m ? m->Anim() : nullptr) a->SetTrigger("Throw");
    AITaskData* d = data();
    StartRoutine(Throw(d ? d->TargetReception : engine::Ref<Reception>(), amount, std::move(callback)));
}

engine::Routine AITask_Reception::Throw(engine::Ref<Reception> desk, int amount, ThrowDone callback) {
    co_await engine::Seconds{engine::Random::Range(0.f, kMaxStartWait)};
    // One ring of the till per bill, as its first piece flies.
    if (cash_sfx && amount > 0 && desk) cash_sfx->PlayClip(transform().Position());
    PickupItem_Cash* piece = cashTemplate.get();
    const int unit = piece && piece->CashValue > 0 ? piece->CashValue : kPieceValue;
    while (amount > 0) {
        const int value = std::min(amount, unit);
        amount -= value;
        if (Reception* r = desk.get()) {
            engine::Transform* from = coinDropPoint.get();
            r->ThrowPiece(value, piece, from ? from->Position() : transform().Position() + engine::kUp);
        }
        co_await engine::Seconds{cashDropRate};
    }
    if (callback) callback();
}

}  // namespace game
