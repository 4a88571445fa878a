#pragma once
// Minable resources built from code: look steps as child objects, a
// trigger collider, and pickups thrown from a real pickup template.
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/graphic.h"
#include "game/economy/pickup_item_currency.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "game/stations/minable.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {

class MinableTest : public GameTest {
protected:
    static constexpr int kMinableLayer = 9;

    MinableTest() {
        h.Rt().Module<engine::PhysicsWorld>();
        wood = MakeAsset<ItemType>("items/Wood");
        wood->Name = "Wood";
        wood->TakeSpace = false;
        currency = MakeAsset<Inventory>("inventories/Currency");
        currency->hasCapacity = false;
        engine::GameObject* g = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "WoodPickup");
        drop = g->AddComponent<PickupItem_Currency>();
        drop->type = wood;
        drop->targetInventory = currency;
        drop->initialPoolSize = 4;
        drop->dropCurve = engine::AnimationCurve::Linear(0.f, 0.f, 0.2f, 1.f);
        drop->heightCurve = engine::AnimationCurve::Constant(0.f, 0.2f, 0.f);
    }

    struct Shape {
        int maxHealth = 10;
        int dropCount = 5;
        int levels = 3;
        bool combined = false;
        DestrcutionType tool = DestrcutionType::Mine;
        bool countdown = true;
        float respawn = 5.f;
    };

    // A minable in the world (or, with `templ`, a template for a pool).
    Minable* Make(const Shape& s, engine::Vector3 pos = {0.f, 0.f, 0.f}, bool templ = false,
                  const std::string& name = "Rock") {
        engine::GameObject* g = templ ? h.Rt().CreateObjectIn(h.Rt().TemplateScene(), name) : h.Create(name);
        g->SetActive(false);
        g->transform().SetPosition(pos);
        // The shake clips sit on the root, ahead of the countdown's own player.
        g->AddComponent<engine::ClipPlayer>()->playOnEnable = false;
        engine::GameObject* body = Child(g, "Body");
        body->SetLayer(kMinableLayer);
        auto* col = body->AddComponent<engine::SphereCollider>(0.5f);
        col->isTrigger = true;
        auto* m = g->AddComponent<Minable>();
        m->MaxHealth = s.maxHealth;
        m->DropCount = s.dropCount;
        m->combined = s.combined;
        m->toolType = s.tool;
        m->respawnDuration = s.respawn;
        m->dropRadius = 1.f;
        m->targetDrop = engine::Ref<PickupItem>(drop);
        for (int i = 0; i < s.levels; ++i)
            m->graphicLevels.emplace_back(Child(g, "Level" + std::to_string(i)));
        m->leftOver = engine::Ref<engine::GameObject>(Child(g, "Stump"));
        if (s.countdown) {
            engine::GameObject* timer = Child(g, "Timer");
            m->timer_anim = engine::Ref<engine::ClipPlayer>(timer->AddComponent<engine::ClipPlayer>());
            m->image_fill = engine::Ref<engine::Image>(Child(timer, "Fill")->AddComponent<engine::Image>());
            timer->SetActive(false);
        }
        m->ItemDropEvent = [this](PickupItem*) { ++landed; };
        g->SetActive(true);  // templates too: a pool copies what it sees
        return m;
    }

    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* c = h.Rt().CreateObjectIn(*parent->GetScene(), name);
        c->transform().SetParent(&parent->transform(), false);
        return c;
    }

    // Which look steps show.
    static std::vector<int> Shown(const Minable* m) {
        std::vector<int> out;
        for (size_t i = 0; i < m->graphicLevels.size(); ++i)
            if (m->graphicLevels[i]->ActiveSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    // Pickups thrown so far (live, in the air or on the ground).
    int Thrown() {
        int n = 0;
        for (auto* p : h.Rt().FindObjectsOfType<PickupItem_Currency>())
            if (p->gameObject()->ActiveInHierarchy()) ++n;
        return n;
    }

    ItemType* wood = nullptr;
    Inventory* currency = nullptr;
    PickupItem_Currency* drop = nullptr;
    int landed = 0;
};

}  // namespace game::test
