#include "game/ui/inventory_ui.h"

#include <algorithm>

#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace game {

void Inventory_UI::Started() {
    StartWatching();
}

void Inventory_UI::StartWatching() {
    // Listening twice would count every change twice.
    if (watching) return;
    watching = true;
    StartRoutine(StartUp());
}

IItemContainer* Inventory_UI::Resolve() const {
    engine::Object* o = targetObject.get();
    if (!o) return nullptr;
    if (auto* c = dynamic_cast<IItemContainer*>(o)) return c;
    if (auto* g = dynamic_cast<engine::GameObject*>(o))
        for (const auto& comp : g->Components())
            if (auto* c = dynamic_cast<IItemContainer*>(comp.get())) return c;
    return nullptr;
}

engine::Routine Inventory_UI::StartUp() {
    co_await engine::NextFrame{};
    IItemContainer* c = Resolve();
    target = engine::Ref<IItemContainer>(c);
    if (!c) {
        gameObject()->SetActive(false);
        co_return;
    }
    Populate();
    c->ItemRefreshEvent().Add(this, &Inventory_UI::Populate);
    c->InventoryUpdateEvent().Add(this, &Inventory_UI::UpdateSlot);
    c->ContainerCollapseEvent().Add(this, &Inventory_UI::Collapse);
}

InventorySlot* Inventory_UI::SlotOf(const ItemType* type) const {
    for (const auto& [t, s] : slots)
        if (t == type) return s.get();
    return nullptr;
}

void Inventory_UI::Populate() {
    for (auto& [t, s] : slots)
        if (InventorySlot* slot = s.get()) slot->Recycle();
    slots.clear();
    IItemContainer* c = target.get();
    if (!c) return;
    // A copy: creating a slot may not change the table, but a listener might.
    ItemCounts items = c->ContainerItems();
    // The fixed types lead, in their own order: the table's order depends on
    // how the inventory was filled, so a resumed game would otherwise swap
    // the HUD's money and gems.
    for (ItemType* t : fixedSlots) {
        if (!t || SlotOf(t)) continue;
        int count = 0;
        for (const auto& [type, n] : items)
            if (type == t) count = n;
        CreateSlot(t, count);
    }
    for (const auto& [t, n] : items)
        if (t && !SlotOf(t)) CreateSlot(t, n);
}

void Inventory_UI::CreateSlot(ItemType* type, int count) {
    InventorySlot* templ = slotTemplate.get();
    if (!templ) return;
    InventorySlot* slot = templ->Create(&transform(), type, count);
    if (!slot) return;
    slots.emplace_back(type, engine::Ref<InventorySlot>(slot));
    Relayout();
    if (cashCollectPoint && (!collectPointType || collectPointType == type))
        cashCollectPoint->SetTransform(&slot->transform());
    if (count == 0) EmptySlot(type);
}

void Inventory_UI::Relayout() {
    if (auto* rect = GetComponent<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void Inventory_UI::UpdateSlot(ItemType* type, int count) {
    if (!type) return;
    InventorySlot* slot = SlotOf(type);
    if (!slot) {
        CreateSlot(type, count);
        return;
    }
    slot->SetNum(count);
    if (count <= 0) EmptySlot(type);
}

void Inventory_UI::EmptySlot(ItemType* type) {
    auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& e) { return e.first == type; });
    if (it == slots.end()) return;
    InventorySlot* slot = it->second.get();
    if (!slot) {
        slots.erase(it);
        return;
    }
    if (slot->IsCheckable) {
        slot->Check();
    } else if (type->TakeSpace) {
        slot->Recycle();
        slots.erase(it);
        Relayout();
    }
    // Money-like types stay and show 0.
}

void Inventory_UI::Collapse() {
    if (IItemContainer* c = target.get()) c->ContainerCollapseEvent().Remove(this, &Inventory_UI::Collapse);
    for (auto& [t, s] : slots)
        if (InventorySlot* slot = s.get()) slot->Recycle();
    slots.clear();
}

void Inventory_UI::Fields(engine::FieldVisitor& v) {
    v.Field("targetObject", targetObject);
    v.Field("slotTemplate", slotTemplate);
    v.Field("spawnUICollectible", spawnUICollectible);
    v.Field("cashCollectPoint", cashCollectPoint);
    v.Field("collectPointType", collectPointType);
    v.Field("updateDelay", updateDelay);
    v.Field("fixedSlots", fixedSlots);
}

}  // namespace game
