#include "game/customers/customer_spawner.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/customer_data.h"
#include "game/customers/customer_eat.h"
#include "game/customers/customer_guider.h"
#include "game/customers/reception_check_in.h"
#include "game/presentation/camera/camera_focus_manager.h"

namespace game {

float CustomerSpawner::spawnDelay() const {
    return engine::Random::Range(spawnDelayRange.x, spawnDelayRange.y);
}

void CustomerSpawner::Prune() const {
    // A customer hidden or destroyed without paying is no longer present.
    std::erase_if(live.currentCustomers, [](const engine::Ref<BehaviourManager>& c) {
        return !c || !c->gameObject()->ActiveInHierarchy();
    });
}

int CustomerSpawner::CustomerCount() const {
    Prune();
    return static_cast<int>(live.currentCustomers.size());
}

bool CustomerSpawner::canSendCustomer() const {
    return CustomerCount() < (data ? data->maxCustomerCount() : 0);
}

bool CustomerSpawner::CanSendCustomer() {
    // Without a spawner nothing limits the place.
    CustomerSpawner* s = instance;
    return !s || s->canSendCustomer();
}

void CustomerSpawner::Created() {
    instance.Claim(this);
}

void CustomerSpawner::Destroyed() {
    instance.Release(this);
}

void CustomerSpawner::Started() {
    StartRoutine(StartUp());
}

engine::Routine CustomerSpawner::StartUp() {
    live.currentCustomers.clear();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    Invoke("CheckCustomerSpawn", spawnDelay());
    CheckVIPSpawn();
}

bool CustomerSpawner::LineHasRoom() const {
    Reception_CheckIn* desk = CustomerGuider::CheckIn();
    return !desk || desk->hasSpace();
}

void CustomerSpawner::CheckCustomerSpawn() {
    Invoke("CheckCustomerSpawn", spawnDelay());
    // Customers count once admitted; until then the host stand's line is the
    // limit, or they would crowd in without end while nobody admits them.
    if (canSendCustomer() && LineHasRoom() && canSpawn && canSpawn->Value()) SpawnCustomer();
}

void CustomerSpawner::Count(BehaviourManager* customer) {
    // The check-in and the sit step both report; one customer counts once.
    for (auto& c : live.currentCustomers)
        if (c.get() == customer) return;
    live.currentCustomers.emplace_back(customer);
}

void CustomerSpawner::Uncount(BehaviourManager* customer) {
    auto& list = live.currentCustomers;
    auto it = std::find_if(list.begin(), list.end(), [&](const engine::Ref<BehaviourManager>& c) {
        return c.get() == customer;
    });
    if (it != list.end()) list.erase(it);
}

BehaviourManager* CustomerSpawner::SpawnCustomer() {
    BehaviourManager* templ = customerTemplate.get();
    if (!templ) return nullptr;
    const int degrees = engine::Random::Int(0, 359);
    const engine::Vector3 direction =
        engine::math::AngleAxis(static_cast<float>(degrees), engine::kUp) * transform().Forward();
    const float distance = engine::Random::Range(0.f, spawnRange);
    const engine::Vector3 pos = transform().Position() + direction * distance;
    engine::Ref<CustomerSpawner> self(this);
    return templ->Create(
        pos,
        [self](BehaviourManager* c) {
            if (self) self->Count(c);
        },
        [self](BehaviourManager* c) {
            if (self) self->Uncount(c);
        });
}

void CustomerSpawner::CheckVIPSpawn() {
    Invoke("SpawnVIP", engine::Random::Range(VIPSpawnDelayRange.x, VIPSpawnDelayRange.y));
}

void CustomerSpawner::SpawnVIP() {
    BehaviourManager* templ = vipTemplate.get();
    if (!templ) return;
    engine::Ref<CustomerSpawner> self(this);
    BehaviourManager* vip = templ->Create(transform().Position(), nullptr, [self](BehaviourManager*) {
        if (self) self->CheckVIPSpawn();
    });
    live.latestVIP = engine::Ref<BehaviourManager>(vip);
    Invoke("ZoomOnVIP", 1.f);
}

void CustomerSpawner::ZoomOnVIP() {
    // A VIP that left within the second is not worth a look.
    BehaviourManager* vip = live.latestVIP.get();
    if (!vip || !vip->gameObject()->ActiveInHierarchy()) return;
    CameraFocusManager::SetTemporaryFocus(&vip->transform(), nullptr);
}

void CustomerSpawner::SetFirstAsFast() {
    CustomerSpawner* s = instance;
    if (!s) return;
    for (auto& c : s->live.currentCustomers)
        if (c)
            if (CustomerEat* eat = c->GetComponent<CustomerEat>()) eat->SetFastEat();
}

void CustomerSpawner::Tick() {
    if (engine::Input::GetKeyDown("B")) SpawnVIP();
}

void CustomerSpawner::Operations(engine::OperationTable& ops) {
    ops.Add("CheckCustomerSpawn", &CustomerSpawner::CheckCustomerSpawn);
    ops.Add("SpawnVIP", &CustomerSpawner::SpawnVIP);
    ops.Add("ZoomOnVIP", &CustomerSpawner::ZoomOnVIP);
    ops.Add("SpawnCustomer", &CustomerSpawner::SpawnCustomerOp);
}

void CustomerSpawner::Fields(engine::FieldVisitor& v) {
    v.Field("customerTemplate", customerTemplate);
    v.Field("vipTemplate", vipTemplate);
    v.Field("canSpawn", canSpawn);
    v.Field("data", data);
    v.Field("spawnDelayRange", spawnDelayRange);
    v.Field("VIPSpawnDelayRange", VIPSpawnDelayRange);
    v.Field("spawnRange", spawnRange);
}

}  // namespace game
