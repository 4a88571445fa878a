/*
 * Holds the stock as a plain number and shows it through fillGraphics instead of standing models.
 * An arriving model is counted at once and deactivated on landing, and GetItem creates a new one
 * from the type's template when an item is handed out. For a flying item the graphics and the add
 * event wait for the landing, though the count has already risen.
 */
#include "game/items/item_hoarder_virtual.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "game/items/inventory.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"

namespace game {

void ItemHoarder_Virtual::Created() {
    ItemHoarder::Created();
    // Fixed once in world space, so it does not follow the object if it moves later.
    collectPos = transform().Position() + collectPosLocal;
    UpdateFillGraphics();
}

engine::Vector3 ItemHoarder_Virtual::GetPos() {
    float angle = float(engine::Random::Int(-180, 179));
    engine::Vector3 dir = engine::math::Rotate(engine::math::AngleAxis(angle, engine::kUp), engine::kForward);
    // The distance is between half and the full collectRadius, which spreads landings over a ring
    // around collectPos.
    return collectPos + dir * collectRadius * engine::Random::Range(0.5f, 1.f);
}

bool ItemHoarder_Virtual::AddItem(ItemTransfer* item, bool move, float speedMult) {
    if (!HasSpace()) return false;
    // Each GetPos call draws a new random point, so one is drawn here and captured for the whole
    // flight.
    engine::Vector3 p = GetPos();
    count += 1;
    if (move && item) {
        CallTutorialAddEvent();
        engine::Ref<ItemHoarder_Virtual> self(this);
        item->Goto([p] { return p; },
                   [self](ItemTransfer* model) {
                       if (self) {
                           self->UpdateFillGraphics();
                           self->CallItemAddEvent();
                       }
                       model->DeactivateObject();
                   },
                   forward(), speedMult);
        return true;
    }
    // A null model is accepted and still counts as one item.
    if (item) item->DeactivateObject();
    UpdateFillGraphics();
    CallItemAddEvent();
    return true;
}

bool ItemHoarder_Virtual::AddFixedItem(ItemTransfer* item) {
    if (!HasSpace()) return false;
    count += 1;
    if (item) item->DeactivateObject();
    CallTutorialAddEvent();
    UpdateFillGraphics();
    CallItemAddEvent();
    return true;
}

ItemTransfer* ItemHoarder_Virtual::GetItem() {
    if (count <= 0) return nullptr;
    count -= 1;
    ItemTransfer* templ = ItemTransfer::DropOf(itemType);
    // The count has dropped even if there is no template, so a null result can mean an item
    // without a model as well as an empty stockpile. HoarderEmptier tells them apart by calling
    // HasItem first.
    ItemTransfer* model = templ ? templ->Create(collectPos, forward()) : nullptr;
    CallItemUseEvent();
    UpdateFillGraphics();
    return model;
}

void ItemHoarder_Virtual::UseItem() {
    if (count <= 0) return;
    count -= 1;
    CallItemUseEvent();
    UpdateFillGraphics();
}

void ItemHoarder_Virtual::UpdateFillGraphics() {
    int L = static_cast<int>(fillGraphics.size());
    int max = Max();
    // With 4 graphics and a capacity of 10, a count of 5 gives floor(2.0) = 2, then 3 after the
    // step below. A capacity of zero or less skips the division and uses the full number of
    // graphics.
    int n = max > 0 ? static_cast<int>(std::floor(float(count) / float(max) * float(L))) : L;
    // Makes even a single item show one graphic. At full stock n goes one past the number of
    // graphics, which is harmless because the loop stops at L.
    if (count != 0) n += 1;
    for (int i = 0; i < L; ++i)
        if (engine::GameObject* g = fillGraphics[i].get()) g->SetActive(i < n);
}

void ItemHoarder_Virtual::Fields(engine::FieldVisitor& v) {
    ItemHoarder::Fields(v);
    v.Field("collectRadius", collectRadius);
    v.Field("collectPosLocal", collectPosLocal);
    v.Field("fillGraphics", fillGraphics);
}

}  // namespace game
