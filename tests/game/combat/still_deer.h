#pragma once
// Deer that stand where they spawn (tests move them), dropping one item of a
// given type, and their spawner on a box meadow: for the parts that hunt or
// point at animals without caring how they wander.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/combat/animal.h"
#include "game/combat/animal_movement.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/sd_damagable_col.h"
#include "game/economy/pickup_item_item.h"
#include "game/items/item_droper.h"
#include "game/stations/tank_calculator_cube.h"

namespace game::test {

struct StillDeer {
    engine::Runtime& rt;
    SD_DamagableCol* damagables;
    ScriptableInt* level;
    ItemType* drop;

    // Under a hidden `parent`, the spawner sleeps until the parent is shown.
    AnimalSpawner* Spawner(std::vector<int> counts, engine::Vector3 meadowPos = {0.f, 0.f, 10.f},
                           float respawn = 100.f, engine::Transform* parent = nullptr) {
        engine::GameObject* m = rt.CreateObject("Meadow");
        m->SetActive(false);
        m->transform().SetPosition(meadowPos);
        auto* meadow = m->AddComponent<TankCalculator_Cube>();
        meadow->Size = {10.f, 1.f, 6.f};
        m->SetActive(true);

        engine::GameObject* g = rt.CreateObject("Deer spawner");
        g->SetActive(false);
        if (parent) g->transform().SetParent(parent, false);
        auto* s = g->AddComponent<AnimalSpawner>();
        s->animalTemplate = engine::Ref<Animal>(Template());
        s->targetArea = engine::Ref<TankCalculator>(meadow);
        s->spawnerLevel = level;
        s->countPerLevel = std::move(counts);
        s->respawnDuration = respawn;
        g->SetActive(true);
        return s;
    }

private:
    engine::GameObject* Templ(const std::string& name) { return rt.CreateObjectIn(rt.TemplateScene(), name); }

    Animal* Template() {
        engine::GameObject* p = Templ("Pickup");
        auto* pc = p->AddComponent<engine::SphereCollider>(0.3f);
        pc->isTrigger = true;
        auto* pickup = p->AddComponent<PickupItem_Item>();
        engine::GameObject* pg = Templ("Graphic");
        pg->transform().SetParent(&p->transform(), false);
        pickup->graphic = engine::Ref<engine::Transform>(&pg->transform());
        pickup->col = engine::Ref<engine::Collider>(pc);
        pickup->type = drop;

        engine::GameObject* g = Templ("Deer");
        g->SetActive(false);
        auto* body = g->AddComponent<engine::SphereCollider>(0.5f);
        engine::GameObject* model = Templ("Model");
        model->transform().SetParent(&g->transform(), false);
        auto* a = g->AddComponent<Animal>();
        a->col = engine::Ref<engine::Collider>(body);
        a->maxHP = 10;
        a->damagables = damagables;
        auto* mv = g->AddComponent<AnimalMovement>();
        mv->Graphics = engine::Ref<engine::Transform>(&model->transform());
        mv->MoveSpeed = 0.f;
        auto* d = g->AddComponent<ItemDroper>();
        d->item = engine::Ref<PickupItem_Item>(pickup);
        d->dropCount = 1;
        g->SetActive(true);
        return a;
    }
};

}  // namespace game::test
