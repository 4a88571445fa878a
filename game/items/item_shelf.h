/*
 * Puts a component in front of one stockpile, so that callers ask the shelf for its type, items
 * and standing place. Unlock makes the connection, and the two events then report added items.
 */
#pragma once
// A stockpile that customers take from; it joins the workers' shelves when
// its area is unlocked.
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/renderers.h"
#include "game/core/interfaces.h"
#include "game/core/utilities.h"

namespace game {

class ItemHoarder;
class ItemTransfer;
class ItemType;

class ItemShelf : public engine::Component, public IUnlockable {
public:
    // When unset, getStandPoint falls back to the shelf's own position.
    engine::Ref<PointHolder> customerStandPoint;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Event<> ShelfVIPUpdateEvent;
    engine::Event<> ShelfUpdateEvent;

    ItemType* Type() const;
    ItemHoarder* Hoarder() const { return hoarder.get(); }
    engine::Vector3 getStandPoint();
    bool hasItem() const;
    ItemTransfer* GetItem();

    void Unlock(bool unlock) override;
    void JustUnlocked() override { Unlock(true); }

    static void Operations(engine::OperationTable& ops) {
        ops.Add("Unlock", &ItemShelf::Unlock);
        ops.Add("JustUnlocked", &ItemShelf::JustUnlocked);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    void HoarderAdded();
    // Null until Unlock(true) finds a stockpile; Unlock(false) only hides the content and keeps
    // this reference.
    engine::RuntimeOnly<engine::Ref<ItemHoarder>> hoarder;
};

}  // namespace game
