#pragma once
// Factories and tables built from code over the items fixture: real
// stockpiles, real flying models.
#include <string>
#include <vector>

#include "game/core/utilities.h"
#include "game/customers/customer_guider.h"
#include "game/stations/factory.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {

class StationsTest : public ItemsTest {
protected:
    StationsTest() {
        burger = MakeType("Burger", 0.2f);
        burger->Price = 5;
        trash = MakeType("Trash", 0.2f);
    }

    ItemHoarder_Actual* Stock(ItemType* type, int capacity, engine::Vector3 pos, int count = 0) {
        auto* hoarder = MakeHoarder<ItemHoarder_Actual>(type, capacity, pos);
        hoarder->cellsCount = {4, 4, 4};
        Activate(hoarder);
        for (int i = 0; i < count; ++i) hoarder->AddItem(Model(type, pos), false, 1.f);
        return hoarder;
    }

    // A grill: meat in, burgers out, working point between the two.
    Factory* MakeFactory(int perItem, float duration, int materialCap = 10, int productCap = 10) {
        engine::GameObject* g = h.Create("Factory");
        g->SetActive(false);
        g->transform().SetPosition({0.f, 0.f, 10.f});
        engine::GameObject* point = h.Create("ProducePoint", &g->transform());
        point->transform().SetLocalPosition({0.f, 1.f, 0.f});
        engine::GameObject* graphic = h.Create("Graphic", &g->transform());
        auto* f = g->AddComponent<Factory>();
        f->resourcePerItem = perItem;
        f->produceDuration.value = duration;
        f->producePoint = engine::Ref<engine::Transform>(&point->transform());
        f->graphic = engine::Ref<engine::GameObject>(graphic);
        material = Stock(meat, materialCap, {-2.f, 0.f, 10.f});
        product = Stock(burger, productCap, {2.f, 0.f, 10.f});
        f->material_hoarder = engine::Ref<ItemHoarder>(material);
        f->product_hoarder = engine::Ref<ItemHoarder>(product);
        g->SetActive(true);
        return f;
    }

    // Drops n material items into the stockpile, landing at once.
    void Feed(int n) {
        for (int i = 0; i < n; ++i) material->AddItem(Model(meat), false, 1.f);
    }

    // A table with a food stockpile, `seats` default seats, `upgrades` more,
    // each seat with a trash plate.
    Table* MakeTable(const std::string& name, int seats, int upgrades = 0, engine::Vector3 pos = {0, 0, 0}) {
        engine::GameObject* g = h.Create(name);
        g->SetActive(false);
        g->transform().SetPosition(pos);
        engine::GameObject* content = h.Create("Content", &g->transform());
        auto* t = g->AddComponent<Table>();
        t->content = engine::Ref<engine::GameObject>(content);
        engine::GameObject* wait = h.Create("Wait", &g->transform());
        auto* points = wait->AddComponent<PointHolder>();
        points->localposes = {{2.f, 0.f, 0.f}};
        t->customerStandPoint = engine::Ref<PointHolder>(points);
        auto* food = MakeHoarder<ItemHoarder_Actual>(burger, 10, pos + engine::Vector3(-1.f, 0.f, 0.f));
        food->cellsCount = {4, 4, 4};
        food->type = HoarderType::Shelf;
        food->transform().SetParent(&g->transform());
        food->gameObject()->SetActive(true);
        t->tableFood = engine::Ref<ItemHoarder>(food);
        for (int i = 0; i < seats + upgrades; ++i) {
            engine::GameObject* s = h.Create(name + " seat " + std::to_string(i), &content->transform());
            s->transform().SetLocalPosition({i < seats ? 0.5f : 1.2f, 0.f, float(i)});
            auto* plate = MakeHoarder<ItemHoarder_Actual>(trash, 6, {});
            plate->cellsCount = {2, 3, 1};
            plate->transform().SetParent(&s->transform(), false);
            plate->gameObject()->SetActive(true);
            auto* sit = s->AddComponent<SitPoint>();
            sit->dishHoarder = engine::Ref<ItemHoarder>(plate);
            sit->TableFood = t->tableFood;
            (i < seats ? t->defaultSits : t->upgradeSits).emplace_back(sit);
            if (i >= seats) s->SetActive(false);
        }
        g->SetActive(true);
        return t;
    }

    ItemType* burger = nullptr;
    ItemType* trash = nullptr;
    ItemHoarder_Actual* material = nullptr;
    ItemHoarder_Actual* product = nullptr;
};

}  // namespace game::test
