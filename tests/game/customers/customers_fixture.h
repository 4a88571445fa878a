#pragma once
// Customers on a baked floor with a guider, tables and real stockpiles.
#include <functional>
#include <string>
#include <vector>

#include "engine/nav/nav_system.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/customer_data.h"
#include "game/customers/customer_eat.h"
#include "game/customers/customer_guider.h"
#include "game/customers/navigation_movement.h"
#include "tests/game/stations/stations_fixture.h"

namespace game::test {

class CustomersTest : public StationsTest {
protected:
    CustomersTest() {
        engine::NavGeometry floor;
        floor.AddWalkableQuad({-20, 0, -20}, {20, 0, 20});
        EXPECT_TRUE(h.Rt().Module<engine::NavSystem>().Bake(floor, {}));
        engine::GameObject* g = h.Create("Guider");
        engine::GameObject* exit = h.Create("Exit");
        exit->transform().SetPosition({12.f, 0.f, -9.f});
        guider = g->AddComponent<CustomerGuider>();
        guider->exitPoint = engine::Ref<engine::Transform>(&exit->transform());
        data = MakeAsset<CustomerData>("customers/Data");
        data->maxCustomerCountData = {3};
        data->customerMaxFoodData = {4};
    }

    // A customer template: a walker with the given steps, added by `steps`.
    BehaviourManager* CustomerTemplate(const std::string& name, bool vip,
                                       const std::function<void(engine::GameObject*, BehaviourManager*)>& steps) {
        engine::GameObject* g = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), name);
        engine::GameObject* model = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Model");
        model->transform().SetParent(&g->transform(), false);
        engine::GameObject* hold = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Hold");
        hold->transform().SetParent(&g->transform(), false);
        hold->transform().SetLocalPosition({0.f, 0.8f, 0.4f});
        auto* agent = g->AddComponent<engine::NavMeshAgent>();
        agent->acceleration = 50.f;
        agent->stoppingDistance = 0.1f;
        agent->radius = 0.3f;
        auto* walk = g->AddComponent<NavigationMovement>();
        walk->Graphic = engine::Ref<engine::Transform>(&model->transform());
        walk->speed.value = 6.f;
        auto* manager = g->AddComponent<BehaviourManager>();
        auto* eat = g->AddComponent<CustomerEat>();
        eat->foodHoldPoint = engine::Ref<engine::Transform>(&hold->transform());
        eat->pickRate = 0.25f;
        eat->eatRate = 1.f;
        eat->minPick = 4;
        (void)vip;
        steps(g, manager);
        return manager;
    }
    Behaviour_Sit* AddSit(engine::GameObject* g, BehaviourManager* m, bool vip) {
        auto* sit = g->AddComponent<Behaviour_Sit>();
        sit->data = data;
        sit->isVIP = vip;
        m->behaviours.emplace_back(sit);
        return sit;
    }
    // A customer that only sits and eats.
    BehaviourManager* Eater(bool vip = false) {
        return CustomerTemplate(vip ? "VIP" : "Customer", vip,
                                [&](engine::GameObject* g, BehaviourManager* m) { AddSit(g, m, vip); });
    }
    // A ready table at `pos` with `seats` seats and `food` burgers.
    Table* ReadyTable(const std::string& name, int seats, engine::Vector3 pos, int food = 0, int foodCap = 10) {
        Table* t = MakeTable(name, seats, 0, pos);
        t->tableFood->capacity.value = foodCap;
        t->Unlock(true);
        t->SetAsReady();
        AddFood(t, food);
        return t;
    }
    void AddFood(Table* t, int n) {
        for (int i = 0; i < n; ++i) t->tableFood->AddItem(Model(burger, t->tableFood->GetPos()), false, 1.f);
    }
    float StepUntil(const std::function<bool()>& done, float limit = 30.f) {
        float t = 0.f;
        while (!done() && t < limit) {
            h.Step();
            t += engine::test::Harness::kFrameTime;
        }
        return t;
    }

    CustomerGuider* guider = nullptr;
    CustomerData* data = nullptr;
};

}  // namespace game::test
