#include "game/items/item_hoarder_actual.h"

#include <algorithm>

#include "engine/math/rotation.h"
#include "game/items/item_transfer.h"

namespace game {

void ItemHoarder_Actual::Created() {
    ItemHoarder::Created();
    items.clear();
    // Room for a full stockpile, as far as its grid shows one: it fills and
    // empties all day.
    const long long cells = static_cast<long long>(std::max(cellsCount.x, 0)) * std::max(cellsCount.y, 0) *
                            std::max(cellsCount.z, 0);
    items.reserve(static_cast<size_t>(std::min<long long>(std::max(Max(), 0), cells)));
    engine::Vector3 corner(-size.x * float(cellsCount.x) * 0.5f, 0.f, size.z * float(cellsCount.z) * 0.5f);
    Space = GridSpace(corner, cellsCount, size, transform().Rotation(), stepAmount);
    workerStand = {transform().Position() + workerLocalPos};
}

void ItemHoarder_Actual::Destroyed() {
    // The models stand on their own in the world: they go home with their stockpile.
    for (auto& r : items)
        if (r && r->gameObject()->ActiveSelf()) r->DeactivateObject();
    items.clear();
}

// A model destroyed elsewhere leaves an empty reference that still counts as an item, so these are
// removed before one is picked.
void ItemHoarder_Actual::DropDeadModels() {
    std::erase_if(items, [](const engine::Ref<ItemTransfer>& r) { return !r; });
}

engine::Vector3 ItemHoarder_Actual::GetPos() {
    return transform().Position() + Space.GetPos(ItemCount());
}

bool ItemHoarder_Actual::AddItem(ItemTransfer* item, bool move, float speedMult) {
    if (!item || !HasSpace()) return false;
    // Must be read before the model joins the list: with 3 items held it gives cell 3, and
    // afterwards it would give cell 4.
    engine::Vector3 p = GetPos();
    items.emplace_back(item);
    if (move) {
        CallTutorialAddEvent();
        // The flight can outlast the stockpile, so the landing callback holds a reference it can
        // test rather than a bare this.
        engine::Ref<ItemHoarder_Actual> self(this);
        item->Goto([p] { return p; },
                   [self](ItemTransfer* model) {
                       // A stockpile destroyed meanwhile no longer holds anything.
                       if (!self) {
                           model->DeactivateObject();
                           return;
                       }
                       self->CallItemAddEvent();
                   },
                   forward(), speedMult);
    } else {
        item->transform().SetRotation(engine::math::LookRotation(forward(), engine::kUp));
        item->transform().SetPosition(p);
        CallItemAddEvent();
    }
    return true;
}

// Takes the model in without moving it, so it stays wherever the caller left it.
bool ItemHoarder_Actual::AddFixedItem(ItemTransfer* item) {
    if (!item || !HasSpace()) return false;
    items.emplace_back(item);
    CallItemAddEvent();
    return true;
}

ItemTransfer* ItemHoarder_Actual::GetItem() {
    DropDeadModels();
    if (items.empty()) return nullptr;
    auto it = reversePick ? items.begin() : std::prev(items.end());
    ItemTransfer* model = it->get();
    items.erase(it);
    CallItemUseEvent();
    return model;
}

void ItemHoarder_Actual::UseItem() {
    DropDeadModels();
    if (items.empty()) return;
    // The pointer is taken before the pop, because the model is deactivated only after the event.
    ItemTransfer* model = items.back().get();
    items.pop_back();
    CallItemUseEvent();
    model->DeactivateObject();
}

void ItemHoarder_Actual::Fields(engine::FieldVisitor& v) {
    ItemHoarder::Fields(v);
    v.Field("cellsCount", cellsCount);
    v.Field("size", size);
    v.Field("stepAmount", stepAmount);
    v.Field("reversePick", reversePick);
}

}  // namespace game
