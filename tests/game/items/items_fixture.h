#pragma once
// Item types with real flying models (pooled from templates), carrying
// containers with a visible stack, and stockpiles, in a headless runtime.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"
#include "game/items/carrier_pack_stack.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_hoarder_actual.h"
#include "game/items/item_hoarder_virtual.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {

class ItemsTest : public GameTest {
protected:
    // Flights of exactly kFlight seconds, straight progress along the arc.
    static constexpr float kFlight = 0.5f;

    ItemsTest() {
        h.Rt().Module<engine::PhysicsWorld>();
        meat = MakeType("Meat", 0.3f);
        bun = MakeType("Bun", 0.5f);
        ItemType::SetCatalogueSource([this] { return catalogue; });
    }

    ItemType* MakeType(const std::string& name, float height) {
        auto* t = MakeAsset<ItemType>("items/" + name);
        t->Name = name;
        engine::GameObject* drop = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Drop_" + name);
        engine::GameObject* g = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Graphic");
        g->transform().SetParent(&drop->transform(), false);
        auto* model = drop->AddComponent<ItemTransfer>();
        model->graphic = engine::Ref<engine::Transform>(&g->transform());
        model->DropCurve = engine::AnimationCurve::Linear(0.f, 0.f, kFlight, 1.f);
        model->SizeCurve = engine::AnimationCurve::Constant(0.f, kFlight, 1.f);
        model->height = height;
        model->initialPoolSize = 4;
        t->Drop = engine::Ref<ItemTransfer>(model);
        catalogue.push_back(t);
        return t;
    }
    ItemTransfer* Model(ItemType* t, engine::Vector3 pos = engine::Vector3(0.f)) {
        return ItemTransfer::DropOf(t)->Create(pos, engine::kForward);
    }

    struct Carrier {
        Container* container;
        CarrierPack_Stack* stack;
        ScriptableInt* capacity;
    };
    // A character's carrying container tagged "Container", with a kinematic
    // body so that it sets off triggers, and a stack on its back.
    Carrier MakeCarrier(const std::string& name, int capacity, engine::Vector3 pos = engine::Vector3(0.f)) {
        engine::GameObject* g = h.Create(name);
        g->SetActive(false);
        g->SetTag("Container");
        g->transform().SetPosition(pos);
        g->AddComponent<engine::SphereCollider>(0.4f);
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::GameObject* back = h.Create("Stack", &g->transform());
        back->transform().SetLocalPosition({0.f, 1.f, -0.3f});
        auto* cap = MakeAsset<ScriptableInt>("values/" + name + "Capacity");
        cap->SetValue(capacity);
        auto* c = g->AddComponent<Container>();
        auto* stack = back->AddComponent<CarrierPack_Stack>();
        c->defaultPack = engine::Ref<CarrierPack>(stack);
        c->capacity = cap;
        g->SetActive(true);
        h.Step();  // the container takes its pack and capacity after creation
        return {c, stack, cap};
    }

    template <class H>
    H* MakeHoarder(ItemType* type, int capacity, engine::Vector3 pos = engine::Vector3(0.f)) {
        engine::GameObject* g = h.Create("Stockpile");
        g->SetActive(false);
        g->transform().SetPosition(pos);
        auto* hoarder = g->AddComponent<H>();
        hoarder->itemType = type;
        hoarder->capacity.value = capacity;
        return hoarder;
    }
    template <class H>
    H* Activate(H* component) {
        component->gameObject()->SetActive(true);
        return component;
    }

    // Fills a container by count and with models on its stack, at once.
    void Give(Carrier& c, ItemType* type, int n) {
        for (int i = 0; i < n; ++i) {
            c.container->GetInventory()->TryAdd(type, 1);
            c.stack->PutItem(Model(type), type);
        }
    }

    ItemType* meat = nullptr;
    ItemType* bun = nullptr;
    std::vector<ItemType*> catalogue;
};

}  // namespace game::test
