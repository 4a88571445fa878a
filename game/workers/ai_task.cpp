#include "game/workers/ai_task.h"

#include "game/core/interfaces.h"
#include "game/customers/navigation_movement.h"
#include "game/items/container.h"

namespace game {

void AITask::InitiateTask(NavigationMovement* m, Container* c, AITaskData* d) {
    live.motor = engine::Ref<NavigationMovement>(m);
    live.container = engine::Ref<Container>(c);
    live.data = engine::Ref<AITaskData>(d);
    live.restPos = transform().Position();
}

bool AITask::Usable(IWorkerStand* stand) {
    if (!stand) return false;
    auto* c = dynamic_cast<engine::Component*>(stand);
    return !c || c->gameObject()->ActiveInHierarchy();
}

engine::Vector3 AITask::StandPos(IWorkerStand& stand, int index) {
    const std::vector<engine::Vector3>& stands = stand.Stands();
    if (!stands.empty()) return stands[static_cast<size_t>(index) % stands.size()];
    auto* c = dynamic_cast<engine::Component*>(&stand);
    return c ? c->transform().Position() : engine::Vector3(0.f);
}

IWorkerStand* AITask::Target() const {
    AITaskData* d = data();
    if (!d) return nullptr;
    IWorkerStand* t = d->TargetFactory.get();
    if (t && !Usable(t)) {
        d->TargetFactory = engine::Ref<IWorkerStand>();
        return nullptr;
    }
    return t;
}

void AITask::ClearTarget() const {
    if (AITaskData* d = data()) {
        d->TargetFactory = engine::Ref<IWorkerStand>();
        d->DeliverPartialLoad = false;
    }
}

void AITask::WalkTo(engine::Vector3 destination, Callback onReach) {
    NavigationMovement* m = motor();
    if (!m) return;
    if (!onReach) {
        m->Move(destination, nullptr, true);
        return;
    }
    engine::Ref<AITask> self(this);
    m->Move(
        destination,
        [self, call = std::move(onReach)] {
            if (self && self->Running()) call();
        },
        true);
}

}  // namespace game
