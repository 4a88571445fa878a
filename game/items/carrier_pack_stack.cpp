#include "game/items/carrier_pack_stack.h"

#include <algorithm>

#include "game/economy/pickup_item_item.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"

namespace game {

void CarrierPack_Stack::Created() {
    items.clear();
    itemsList.clear();
    currentHeight = 0.f;
    Container* c = GetComponentInParent<Container>();
    targetInventory = c ? c->GetInventory() : nullptr;
    // A stack per known type from the start: carrying a new kind later makes no entry.
    for (ItemType* t : ItemType::Catalogue()) items[t];
}

void CarrierPack_Stack::Enabled() {
    // Subscribed while enabled, so a character shown again still updates its sign.
    if (targetInventory) {
        targetInventory->InventoryUpdateEvent().Add(this, &CarrierPack_Stack::InventoryUpdated,
                                                    WhileEnabled());
        targetInventory->CapacityChangeEvent.Add(this, &CarrierPack_Stack::UpdateSign, WhileEnabled());
    }
}

int CarrierPack_Stack::CountOf(ItemType* type) const {
    // Looks up with find, since operator[] would add an empty entry for a type never carried.
    auto it = items.find(type);
    return it == items.end() ? 0 : static_cast<int>(it->second.size());
}

void CarrierPack_Stack::PutItem(PickupItem_Item* item) {
    if (!item) return;
    ItemType* type = item->DropType();
    auto& stack = items[type];
    item->Deactive();
    ItemTransfer* templ = ItemTransfer::DropOf(type);
    ItemTransfer* model = templ ? templ->Create(transform().Position(), engine::kForward) : nullptr;
    if (!model) return;
    stack.emplace_back(model);
    AddToList(model);
}

void CarrierPack_Stack::PutItem(ItemTransfer* item, ItemType* type) {
    if (!item) return;
    items[type].emplace_back(item);
    AddToList(item);
}

ItemTransfer* CarrierPack_Stack::GetItem(ItemType* type) {
    auto& stack = items[type];
    // Takes the newest model of the type, which may sit in the middle of the pile. References that
    // have gone null are dropped on the way.
    while (!stack.empty()) {
        engine::Ref<ItemTransfer> top = stack.back();
        stack.pop_back();
        if (!top) continue;
        RemoveFromList(top.get());
        return top.get();
    }
    // Counted without a model (added by count only): make one, as a bag does.
    ItemTransfer* templ = ItemTransfer::DropOf(type);
    return templ ? templ->Create(transform().Position() + GetStorePos(), engine::kForward) : nullptr;
}

engine::Vector3 CarrierPack_Stack::GetStorePos() {
    // A direction, not a point: the pack's position is left out, and callers add it themselves.
    return transform().TransformVector(engine::Vector3(0.f, currentHeight.Get(), 0.f));
}

void CarrierPack_Stack::AddToList(ItemTransfer* item) {
    item->transform().SetParent(&transform(), false);
    item->transform().SetLocalPosition(engine::Vector3(0.f, currentHeight.Get(), 0.f));
    item->transform().SetLocalRotation(engine::kIdentity);
    itemsList.emplace_back(item);
    currentHeight += item->height;
    SetHold();
    Rearrange();
}

void CarrierPack_Stack::RemoveFromList(ItemTransfer* item) {
    item->transform().SetParent(nullptr, true);
    std::erase_if(itemsList, [item](const engine::Ref<ItemTransfer>& r) { return r.Unchecked() == item; });
    SetHold();
    Rearrange();
}

// Closes gaps by summing heights from the bottom. Heights 0.5, 0.3 and 0.5 stand at 0, 0.5 and
// 0.8, with the next place at 1.3; without the middle one they stand at 0 and 0.5, with the next
// at 1.0.
void CarrierPack_Stack::Rearrange() {
    currentHeight = 0.f;
    // Must come first: the loop dereferences every reference left.
    std::erase_if(itemsList, [](const engine::Ref<ItemTransfer>& r) { return !r; });
    for (auto& r : itemsList) {
        r->transform().SetLocalPosition(engine::Vector3(0.f, currentHeight.Get(), 0.f));
        currentHeight += r->height;
    }
}

void CarrierPack_Stack::SetHold() {
    if (engine::Animator* a = anim.get()) a->SetBool("Hold", !itemsList.empty());
}

void CarrierPack_Stack::InventoryUpdated(ItemType*, int) {
    UpdateSign();
}

void CarrierPack_Stack::UpdateSign() {
    AnimationPlayer* sign = max_obj.get();
    if (!sign || !targetInventory) return;
    bool space = targetInventory->HasSpace();
    if (sign->IsActive() == !space) return;
    if (!space) sign->transform().SetLocalPosition(engine::Vector3(0.f, currentHeight + 2.f, 0.f));
    sign->Activate(!space);
}

void CarrierPack_Stack::Fields(engine::FieldVisitor& v) {
    v.Field("distance", distance);
    v.Field("anim", anim);
    v.Field("max_obj", max_obj);
}

}  // namespace game
