#pragma once
// The stockpile of one item type at a station. Counts rise when an addition
// is accepted, before the model lands, so capacity checks see items in the air.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"

namespace game {

class ItemTransfer;
class ItemType;

enum class HoarderType { Factory = 0, Shelf = 1, Provider = 2 };
const engine::EnumInfo& EnumInfoOf(HoarderType);

class ItemHoarder : public engine::Component, public IWorkerStand {
public:
    // The one item type held (authored as "Type"; read through Type()).
    ItemType* itemType = nullptr;
    engine::Vector3 workerLocalPos{0.f};
    ScriptableProperty<int> capacity;
    bool ignoreWorker = false;
    HoarderType type = HoarderType::Factory;

    engine::Event<> ItemAddEvent;
    engine::Event<> ItemUseEvent;
    engine::Event<> ItemTutorialAddEvent;
    engine::Event<> activeEvent;

    ItemHoarder() { capacity.value = 10; }

    // --- IWorkerStand ---
    int TotalFreeSpace() const override { return FreeSpace(); }
    int ItemCount() const override = 0;
    ItemType* Type() const override { return itemType; }
    const std::vector<engine::Vector3>& Stands() const override { return workerStand.Get(); }

    int Max() const { return capacity.Value(); }
    virtual bool HasSpace() const { return ItemCount() < Max(); }
    virtual bool HasItem(int count) const { return ItemCount() >= count; }
    int FreeSpace() const { return Max() - ItemCount(); }
    engine::Vector3 forward() const { return transform().Forward(); }
    bool isActive() const { return gameObject()->ActiveInHierarchy(); }

    // Joins the workers' list of its kind, unless it ignores workers.
    void Initiate();
    void CallItemAddEvent();
    void CallItemUseEvent();
    void CallTutorialAddEvent();

    // Where the next added item lands (world space).
    virtual engine::Vector3 GetPos() = 0;
    // One model, owned by the caller from now on; none when empty.
    virtual ItemTransfer* GetItem() = 0;
    virtual void UseItem() = 0;
    virtual bool AddItem(ItemTransfer* item, bool move, float speedMult) = 0;
    virtual bool AddFixedItem(ItemTransfer* item) = 0;

    void Created() override;
    void Enabled() override;
    static void Operations(engine::OperationTable& ops) { ops.Add("Initiate", &ItemHoarder::Initiate); }
    void Fields(engine::FieldVisitor& v) override;

protected:
    engine::RuntimeOnly<std::vector<engine::Vector3>> workerStand;
};

}  // namespace game
