#pragma once
// Workers built from code on a baked floor: a walking, carrying template
// with its own task list, real stockpiles with their zones.
#include <functional>
#include <string>

#include "engine/math/vector_ops.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/interfaces.h"
#include "game/items/hoarder_emptier.h"
#include "game/items/hoarder_filler.h"
#include "game/workers/ai_task_manager.h"
#include "tests/game/customers/customers_fixture.h"

namespace game::test {

class WorkersTest : public CustomersTest {
protected:
    // A worker template carrying up to `capacity`; `tasks` adds its task list in order.
    AITaskManager* WorkerTemplate(const std::string& name, int capacity,
                                  const std::function<void(engine::GameObject*, AITaskManager*)>& tasks) {
        engine::GameObject* g = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), name);
        g->SetTag("Container");
        g->AddComponent<engine::SphereCollider>(0.4f);
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::GameObject* model = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Model");
        model->transform().SetParent(&g->transform(), false);
        engine::GameObject* back = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Stack");
        back->transform().SetParent(&g->transform(), false);
        back->transform().SetLocalPosition({0.f, 1.f, -0.3f});
        auto* agent = g->AddComponent<engine::NavMeshAgent>();
        agent->acceleration = 50.f;
        agent->stoppingDistance = 0.1f;
        agent->radius = 0.3f;
        auto* walk = g->AddComponent<NavigationMovement>();
        walk->Graphic = engine::Ref<engine::Transform>(&model->transform());
        walk->speed.value = 6.f;
        auto* cap = MakeAsset<ScriptableInt>("values/" + name + "Capacity");
        cap->SetValue(capacity);
        auto* c = g->AddComponent<Container>();
        auto* stack = back->AddComponent<CarrierPack_Stack>();
        c->defaultPack = engine::Ref<CarrierPack>(stack);
        c->capacity = cap;
        g->AddComponent<AITaskData>();
        auto* manager = g->AddComponent<AITaskManager>();
        tasks(g, manager);
        return manager;
    }
    template <class T>
    T* AddTask(engine::GameObject* g, AITaskManager* m) {
        T* t = g->AddComponent<T>();
        m->Tasks.emplace_back(t);
        return t;
    }
    AITaskManager* Hire(AITaskManager* templ, engine::Vector3 pos) {
        AITaskManager* w = templ->Create(pos);
        h.Step();  // the container takes its pack and capacity
        return w;
    }

    // A stockpile registered by its kind, with a zone of kind Z on it.
    template <class Z>
    ItemHoarder_Actual* Stand(ItemType* type, HoarderType kind, int capacity, engine::Vector3 pos, int count = 0) {
        auto* hoarder = MakeHoarder<ItemHoarder_Actual>(type, capacity, pos);
        hoarder->cellsCount = {4, 4, 4};
        hoarder->type = kind;
        auto* box = hoarder->gameObject()->AddComponent<engine::BoxCollider>(engine::Vector3(2.f));
        box->isTrigger = true;
        box->center = {0.f, 1.f, 0.f};
        hoarder->gameObject()->template AddComponent<Z>();
        Activate(hoarder);
        hoarder->Initiate();
        for (int i = 0; i < count; ++i) hoarder->AddItem(Model(type, pos), false, 1.f);
        return hoarder;
    }

    // Gives the worker n items of a type, by count and on its stack.
    void Load(AITaskManager* w, ItemType* type, int n) {
        Container* c = w->container();
        for (int i = 0; i < n; ++i) {
            c->GetInventory()->TryAdd(type, 1);
            c->pack->PutItem(Model(type), type);
        }
    }
    static float Flat(engine::Vector3 a, engine::Vector3 b) {
        a.y = b.y = 0.f;
        return engine::math::Distance(a, b);
    }
};

}  // namespace game::test
