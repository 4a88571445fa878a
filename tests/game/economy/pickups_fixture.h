#pragma once
// Money and pickups in a headless runtime with physics: a money item type
// and the player's currency inventory, cash piece and pickup templates,
// cash stacks with trigger volumes, and carriers that walk into them. The
// helpers build into `rt()`, so a test can build the same world again in a
// second runtime (a restart) on the same preference store.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/lifecycle.h"
#include "game/core/scriptable_values.h"
#include "game/economy/cash_stack.h"
#include "game/economy/pickup_item_cash.h"
#include "game/economy/pickup_item_item.h"
#include "game/items/carrier_pack_bag.h"
#include "game/items/carrier_pack_stack.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {

class PickupsTest : public GameTest {
protected:
    // Throws of exactly kThrow seconds (before the random time factor).
    static constexpr float kThrow = 0.5f;
    // A throw at the slowest time factor, then the longest settle.
    static constexpr float kLandAndSettle = kThrow / 0.75f + 0.25f + 0.05f;
    static constexpr float kPick = 0.3f;

    PickupsTest() { Build(); }

    engine::Runtime& rt() { return active->Rt(); }
    void Step(int frames = 1) { active->Step(frames); }
    void StepSeconds(float s) { active->StepSeconds(s); }

    // The shared assets and templates, made in the current runtime.
    void Build() {
        rt().Module<engine::PhysicsWorld>();
        money = MakeAsset<ItemType>("items/Money");
        money->Name = "Money";
        money->TakeSpace = false;
        currency = MakeAsset<Inventory>("inventories/Currency");
        currency->hasCapacity = false;
        currency->save_prefix = "Currency_";
        meat = MakeType("Meat");
        ItemType::SetCatalogueSource([this] { return std::vector<ItemType*>{meat}; });
        cashTemplate = MakeCashTemplate(5);
    }

    engine::GameObject* Templ(const std::string& name) {
        return rt().CreateObjectIn(rt().TemplateScene(), name);
    }
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* g = rt().CreateObjectIn(*parent->GetScene(), name);
        g->transform().SetParent(&parent->transform(), false);
        return g;
    }

    // Straight throws on the ground (no height), no tumbling speed change.
    template <class P>
    void ShapeThrow(P* p, engine::GameObject* root) {
        p->graphic = engine::Ref<engine::Transform>(&Child(root, "Graphic")->transform());
        p->dropCurve = engine::AnimationCurve::Linear(0.f, 0.f, kThrow, 1.f);
        p->heightCurve = engine::AnimationCurve::Constant(0.f, kThrow, 0.f);
        p->rotationSpeedCurve = engine::AnimationCurve::Constant(0.f, kThrow, 1.f);
    }

    PickupItem_Cash* MakeCashTemplate(int value, const std::string& name = "Cash") {
        engine::GameObject* g = Templ(name);
        auto* c = g->AddComponent<PickupItem_Cash>();
        ShapeThrow(c, g);
        c->ItemType = money;
        c->CashValue = value;
        c->keepGraphicUp = true;
        c->initialPoolSize = 8;
        return c;
    }

    ItemType* MakeType(const std::string& name) {
        auto* t = MakeAsset<ItemType>("items/" + name);
        t->Name = name;
        engine::GameObject* drop = Templ("Drop_" + name);
        auto* model = drop->AddComponent<ItemTransfer>();
        model->DropCurve = engine::AnimationCurve::Linear(0.f, 0.f, 0.3f, 1.f);
        model->SizeCurve = engine::AnimationCurve::Constant(0.f, 0.3f, 1.f);
        t->Drop = engine::Ref<ItemTransfer>(model);
        return t;
    }

    // An item lying in the world, collected by walking into its trigger.
    PickupItem_Item* MakeItemTemplate(ItemType* type, const std::string& name = "Pickup") {
        engine::GameObject* g = Templ(name);
        auto* col = g->AddComponent<engine::SphereCollider>(0.3f);
        col->isTrigger = true;
        auto* p = g->AddComponent<PickupItem_Item>();
        ShapeThrow(p, g);
        p->col = engine::Ref<engine::Collider>(col);
        p->type = type;
        p->pickCurve = engine::AnimationCurve::Linear(0.f, 0.f, kPick, 1.f);
        p->pickHeightCurve = engine::AnimationCurve::Constant(0.f, kPick, 0.f);
        p->initialPoolSize = 4;
        return p;
    }

    // A stack whose trigger volume covers its grid, keyed "<world>" + key.
    CashStack* MakeStack(engine::Vector3Int cells, engine::Vector3 pos = engine::Vector3(0.f),
                         const std::string& key = "Stack", bool active = true) {
        engine::GameObject* g = rt().CreateObject("Cash Stack");
        g->SetActive(false);
        g->transform().SetPosition(pos);
        auto* stack = g->AddComponent<CashStack>();
        stack->cellsCount = cells;
        stack->size = {0.5f, 0.1f, 0.3f};
        stack->depleteRate = 0.1f;
        stack->cashTemplate = engine::Ref<PickupItem_Cash>(cashTemplate);
        stack->currencyInventory = currency;
        auto* col = g->AddComponent<engine::BoxCollider>();
        col->isTrigger = true;
        col->size = {2.f, 1.f, 2.f};
        stack->col = engine::Ref<engine::Collider>(col);
        if (!key.empty()) {
            auto* k = g->AddComponent<SaveKey_Manual>();
            k->CustomKey = key;
            stack->cashKey = engine::Ref<SaveKey>(k);
        }
        if (active) g->SetActive(true);
        return stack;
    }

    // What every thrower does: aim at the next cell, add the piece on landing.
    PickupItem_Cash* ThrowOnto(CashStack* stack, int value, engine::Vector3 from = {0.f, 0.f, -3.f}) {
        engine::Ref<CashStack> s(stack);
        auto* piece = cashTemplate->Create(from, stack->GetPos(), value,
                                           [s](PickupItem* p) {
                                               if (s) s->AddCash(static_cast<PickupItem_Cash*>(p));
                                           },
                                           engine::Vector3(0.f));
        return static_cast<PickupItem_Cash*>(piece);
    }
    // Straight onto the stack, as the restore does.
    void Fill(CashStack* stack, int pieces, int value) {
        for (int i = 0; i < pieces; ++i) {
            engine::Vector3 p = stack->GetPos();
            stack->AddCash(static_cast<PickupItem_Cash*>(cashTemplate->Create(p, p, value, nullptr, {})));
        }
    }

    struct Carrier {
        Container* container;
        CarrierPack_Stack* stack;
    };
    // A character's container tagged "Container", with a kinematic body so
    // that it sets off triggers, and a stack on its back; far from everything.
    Carrier MakeCarrier(const std::string& name, int capacity, bool player = true,
                        engine::Vector3 pos = {0.f, 0.f, -20.f}) {
        engine::GameObject* g = rt().CreateObject(name);
        g->SetActive(false);
        g->SetTag("Container");
        g->transform().SetPosition(pos);
        g->AddComponent<engine::SphereCollider>(0.4f);
        g->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::GameObject* back = rt().CreateObject("Back", &g->transform());
        back->transform().SetLocalPosition({0.f, 1.f, -0.3f});
        auto* cap = MakeAsset<ScriptableInt>("values/" + name + "Capacity");
        cap->SetValue(capacity);
        auto* c = g->AddComponent<Container>();
        auto* pack = back->AddComponent<CarrierPack_Stack>();
        c->defaultPack = engine::Ref<CarrierPack>(pack);
        c->capacity = cap;
        c->IsPickupAllowed = player;
        g->SetActive(true);
        Step();
        return {c, pack};
    }
    void MoveTo(Container* c, engine::Vector3 p) { c->transform().SetPosition(p); }

    int Money() { return currency->GetAmount(money); }

    std::vector<PickupItem_Item*> LyingItems() {
        std::vector<PickupItem_Item*> out;
        for (PickupItem_Item* p : rt().FindObjectsOfType<PickupItem_Item>())
            if (!p->IsPicked()) out.push_back(p);
        return out;
    }

    engine::test::Harness* active = &h;
    ItemType* money = nullptr;
    ItemType* meat = nullptr;
    Inventory* currency = nullptr;
    PickupItem_Cash* cashTemplate = nullptr;
};

}  // namespace game::test
