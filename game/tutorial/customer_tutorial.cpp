#include "game/tutorial/customer_tutorial.h"

#include "game/core/scriptable_values.h"
#include "game/customers/behaviour_check_out.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/customer_spawner.h"

namespace game {

engine::Vector3 CustomerTutorial::BasePoint() const {
    const BehaviourManager* c = firstCustomer();
    return c ? c->transform().Position() : transform().Position();
}

engine::Transform* CustomerTutorial::FocusTarget() const {
    BehaviourManager* c = firstCustomer();
    return c ? &c->transform() : nullptr;
}

void CustomerTutorial::TutorialPrepare() {
    if (canSpawn) canSpawn->SetValue(false);
}

void CustomerTutorial::OnTutorialTargeted() {
    StartRoutine(SpawnCustomers());
    RaiseStart();
}

engine::Routine CustomerTutorial::SpawnCustomers() {
    // At least one, so that there is someone to look at.
    const int count = std::max(1, customerCount);
    for (int i = 0; i < count; ++i) {
        CustomerSpawner* spawner = targetSpawner.get();
        BehaviourManager* c = spawner ? spawner->SpawnCustomer() : nullptr;
        if (c) {
            if (!st.Get().firstCustomer) st.Get().firstCustomer = engine::Ref<BehaviourManager>(c);
            if (auto* checkOut = c->Step<Behaviour_CheckOut>()) checkOut->SetCashMultiplier(kCashMultiplier);
        }
        co_await engine::Seconds(kSpawnGap);
    }
    CustomerSpawner::SetFirstAsFast();
    co_await engine::Seconds(kSpawnGap);
    if (canSpawn) canSpawn->SetValue(true);
    RaiseComplete();
}

void CustomerTutorial::Fields(engine::FieldVisitor& v) {
    v.Field("targetSpawner", targetSpawner);
    v.Field("TutIcon", TutIcon);
    v.Field("canSpawn", canSpawn);
    v.Field("customerCount", customerCount);
}

}  // namespace game
