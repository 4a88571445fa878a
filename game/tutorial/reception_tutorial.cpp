#include "game/tutorial/reception_tutorial.h"

#include "game/customers/reception.h"

namespace game {

engine::Vector3 ReceptionTutorial::BasePoint() const {
    const Reception* r = targetReception.get();
    if (!r) return transform().Position();
    // The desk's own point, where its line begins, when the desk has one.
    const engine::Transform* point = r->receptionPoint.get();
    return point ? point->Position() : r->transform().Position();
}

void ReceptionTutorial::TutorialPrepare() {
    if (Reception* r = targetReception.get()) r->SetTutorialMode(true);
}

void ReceptionTutorial::OnTutorialTargeted() { Invoke("StartTutorial", kStartDelay); }

void ReceptionTutorial::StartTutorial() {
    RaiseStart();
    Invoke("Recept", kReceptDelay);
    Invoke("Finish", kFinishDelay);
}

void ReceptionTutorial::Recept() {
    if (Reception* r = targetReception.get()) r->SetTutorialMode(false);
}

void ReceptionTutorial::Finish() {
    RaiseComplete();
    if (Reception* r = targetReception.get()) r->SetCoinMultiplier(1.f);
}

void ReceptionTutorial::Operations(engine::OperationTable& ops) {
    ops.Add("StartTutorial", &ReceptionTutorial::StartTutorial);
    ops.Add("Recept", &ReceptionTutorial::Recept);
    ops.Add("Finish", &ReceptionTutorial::Finish);
}

}  // namespace game
