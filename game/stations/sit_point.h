#pragma once
// One seat at a table: its plate collects the trash of what was eaten, and
// it is free again only once its customer has gone and the plate is empty.
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

class Behaviour_Sit;
class ItemHoarder;

class SitPoint : public engine::Component {
public:
    engine::Ref<ItemHoarder> dishHoarder;
    engine::Ref<ItemHoarder> TableFood;

    engine::Event<> CustomerSitEvent;
    engine::Event<> TrashClearEvent;

    engine::Vector3 position() const { return transform().Position(); }
    engine::Vector3 forward() const { return transform().Forward(); }
    engine::Vector3 PlatePos() const;
    Behaviour_Sit* CurrentCustomer() const { return currentCustomer.Get().get(); }
    // Items left on the plate.
    int TrashCount() const;

    void Initiate();
    void onCustomerEnter(Behaviour_Sit* customer);
    void OnSit();
    void SpawnTrash(engine::Vector3 pos);
    void OnCustomerLeave(Behaviour_Sit* customer);
    void OnTrashPick();

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::RuntimeOnly<engine::Ref<Behaviour_Sit>> currentCustomer;
    engine::RuntimeOnly<bool> initiated;
};

}  // namespace game
