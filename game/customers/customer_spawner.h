#pragma once
// Sends customers in: after each random delay one more while the level
// allows it, and now and then a VIP on its own timer.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/scriptable_values.h"
#include "game/core/single_instance.h"

namespace game {

class BehaviourManager;
class CustomerData;

class CustomerSpawner : public engine::Component {
public:
    static inline SingleInstance<CustomerSpawner> instance;

    engine::Ref<BehaviourManager> customerTemplate;
    engine::Ref<BehaviourManager> vipTemplate;
    ScriptableBool* canSpawn = nullptr;
    CustomerData* data = nullptr;
    engine::Vector2 spawnDelayRange{3.f, 6.f};
    engine::Vector2 VIPSpawnDelayRange{150.f, 210.f};
    float spawnRange = 2.f;

    float spawnDelay() const;
    // Fewer customers present than the level allows.
    bool canSendCustomer() const;
    static bool CanSendCustomer();
    // The check-in line has a free slot (or there is no check-in desk).
    bool LineHasRoom() const;
    // Customers counted as present, each once.
    int CustomerCount() const;
    const std::vector<engine::Ref<BehaviourManager>>& CurrentCustomers() const { return live.currentCustomers; }
    BehaviourManager* LatestVIP() const { return live.latestVIP.get(); }

    // Now, past the limit and the switch; counted once it checks in.
    BehaviourManager* SpawnCustomer();
    void SpawnVIP();
    void CheckCustomerSpawn();
    void CheckVIPSpawn();
    void ZoomOnVIP();
    static void SetFirstAsFast();
    // For callbacks bound in content, which take no result.
    void SpawnCustomerOp() { SpawnCustomer(); }

    void Created() override;
    void Started() override;
    void Destroyed() override;
    void Tick() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine StartUp();
    void Count(BehaviourManager* customer);
    void Uncount(BehaviourManager* customer);
    void Prune() const;

    struct Live {
        std::vector<engine::Ref<BehaviourManager>> currentCustomers;
        engine::Ref<BehaviourManager> latestVIP;
    };
    mutable engine::RuntimeOnly<Live> live;
};

}  // namespace game
