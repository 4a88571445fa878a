#pragma once
// Animals built from code: a deer template (body collider, movement, a meat
// dropper) in the template scene, the box meadow it roams, its spawner, and a
// hunter that attacks and carries a container.
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/combat/animal.h"
#include "game/combat/animal_movement.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/sd_damagable_col.h"
#include "game/items/item_droper.h"
#include "game/stations/tank_calculator_cube.h"
#include "tests/game/combat/test_hunter.h"
#include "tests/game/economy/pickups_fixture.h"

namespace game::test {

struct DeerShape {
    int hp = 30;
    int drops = 2;
    float speed = 2.5f;
    int stopChance = 20;
    float maxAngle = 90.f;
    engine::Vector2 delays{1.f, 2.f};
};

class AnimalsTest : public PickupsTest {
protected:
    AnimalsTest() {
        damagables = MakeAsset<SD_DamagableCol>("combat/Damagables");
        meatPickup = MakeItemTemplate(meat, "MeatPickup");
        level = MakeAsset<ScriptableInt>("combat/DeerLevel");
        meadow = MakeMeadow();
    }

    Animal* MakeDeerTemplate(const DeerShape& s = {}, const std::string& name = "Deer") {
        engine::GameObject* g = Templ(name);
        g->SetActive(false);
        auto* body = g->AddComponent<engine::SphereCollider>(0.5f);
        body->center = {0.f, 0.5f, 0.f};
        engine::GameObject* model = Child(g, "Model");
        auto* a = g->AddComponent<Animal>();
        a->col = engine::Ref<engine::Collider>(body);
        a->maxHP = s.hp;
        a->damagables = damagables;
        a->initialPoolSize = 3;
        auto* m = g->AddComponent<AnimalMovement>();
        m->Graphics = engine::Ref<engine::Transform>(&model->transform());
        m->MoveSpeed = s.speed;
        m->StopChance = s.stopChance;
        m->XMaxAngle = s.maxAngle;
        m->RandomiseDelayRange = s.delays;
        auto* d = g->AddComponent<ItemDroper>();
        d->item = engine::Ref<PickupItem_Item>(meatPickup);
        d->dropCount = s.drops;
        d->dropRadius = 1.5f;
        g->SetActive(true);
        return a;
    }

    TankCalculator_Cube* MakeMeadow(engine::Vector3 pos = {0.f, 0.f, -22.5f},
                                    engine::Vector3 size = {20.f, 1.f, 10.f}) {
        engine::GameObject* g = rt().CreateObject("Meadow");
        g->SetActive(false);
        g->transform().SetPosition(pos);
        auto* t = g->AddComponent<TankCalculator_Cube>();
        t->Size = size;
        t->EdgeToughness = 6.f;
        g->SetActive(true);
        return t;
    }

    AnimalSpawner* MakeSpawner(Animal* templ, std::vector<int> counts = {3, 5, 7}, float respawn = 12.f,
                               const std::string& name = "Deer spawner") {
        engine::GameObject* g = rt().CreateObject(name);
        g->SetActive(false);
        auto* s = g->AddComponent<AnimalSpawner>();
        s->animalTemplate = engine::Ref<Animal>(templ);
        s->targetArea = engine::Ref<TankCalculator>(meadow);
        s->spawnerLevel = level;
        s->countPerLevel = std::move(counts);
        s->respawnDuration = respawn;
        g->SetActive(true);
        return s;
    }

    // A hunter with a container of the given room, at `pos`.
    TestHunter* MakeHunter(int capacity = 5, engine::Vector3 pos = {0.f, 0.f, -12.f}) {
        Carrier c = MakeCarrier("Hunter", capacity, true, pos);
        hunterContainer = c.container;
        return c.container->gameObject()->AddComponent<TestHunter>();
    }

    std::vector<Animal*> Living() {
        std::vector<Animal*> out;
        for (Animal* a : rt().FindObjectsOfType<Animal>())
            if (a->gameObject()->ActiveInHierarchy()) out.push_back(a);
        return out;
    }

    SD_DamagableCol* damagables = nullptr;
    PickupItem_Item* meatPickup = nullptr;
    ScriptableInt* level = nullptr;
    TankCalculator_Cube* meadow = nullptr;
    Container* hunterContainer = nullptr;
};

}  // namespace game::test
