#pragma once
// The items fixture with money: a currency inventory without capacity that
// holds Money and Wood (types that take no space), a player container, and
// pay zones with a trigger box.
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/economy/resource_collector.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {

class EconomyTest : public ItemsTest {
protected:
    EconomyTest() {
        money = MakeType("Money", 0.1f);
        money->TakeSpace = false;
        wood = MakeType("Wood", 0.1f);
        wood->TakeSpace = false;
        currency = MakeAsset<Inventory>("inventories/Currency");
        currency->save_prefix = "Currency_";
        currency->hasCapacity = false;
    }

    // A curve of exactly these amounts at ticks 0, 1, 2, ... (and the last after).
    static engine::AnimationCurve Steps(std::vector<float> values) {
        std::vector<engine::Keyframe> keys;
        for (size_t i = 0; i < values.size(); ++i) keys.push_back({float(i), values[i], 0.f, 0.f});
        return engine::AnimationCurve(keys);
    }

    // A pay zone paying from the currency inventory: a 2 x 2 x 2 trigger with
    // its visuals and landing centre as children.
    ResourceCollector* MakeZone(const std::string& name, engine::Vector3 pos = {0.f, 0.f, 0.f}) {
        engine::GameObject* g = h.Create(name);
        g->SetActive(false);
        g->transform().SetPosition(pos);
        auto* box = g->AddComponent<engine::BoxCollider>(engine::Vector3(2.f));
        box->isTrigger = true;
        box->center = {0.f, 1.f, 0.f};
        engine::GameObject* graphic = h.Create(name + " Graphic", &g->transform());
        engine::GameObject* point = h.Create(name + " Point", &g->transform());
        point->transform().SetLocalPosition({0.f, 0.f, 0.5f});
        auto* zone = g->AddComponent<ResourceCollector>();
        zone->graphic = engine::Ref<engine::GameObject>(graphic);
        zone->collectPoint = engine::Ref<engine::Transform>(&point->transform());
        zone->customInventory = currency;
        zone->cashSpawnRate = 0.05f;
        zone->vpcCurve = Steps({1, 2, 5, 10, 20, 100});
        g->SetActive(true);
        return zone;
    }

    Carrier MakePlayer(engine::Vector3 pos = {0.f, 0.f, 0.f}) {
        Carrier c = MakeCarrier("Player", 5, pos);
        c.container->IsPickupAllowed = true;
        return c;
    }

    ItemType* money = nullptr;
    ItemType* wood = nullptr;
    Inventory* currency = nullptr;
};

}  // namespace game::test
