#pragma once
// Knows where customers go: the desks, the exit and the tables that are
// ready, picked by weight so that customers spread over the tables.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/single_instance.h"
#include "game/core/utilities.h"

namespace game {

class Reception;
class Reception_CheckIn;
class Table;

class CustomerGuider : public engine::Component {
public:
    static inline SingleInstance<CustomerGuider> instance;

    engine::Ref<engine::Transform> exitPoint;
    engine::Ref<Reception> reception_Checkout;
    engine::Ref<Reception_CheckIn> reception_CheckIn;

    engine::Vector3 ExitPos() const;
    int TableCount() {
        DropGone();
        return static_cast<int>(tableRefs.Get().size());
    }

    // A table that became ready before the guider exists waits for it.
    static void AddTable(Table* table);
    // Weighted pick among the ready tables not in `exception`; none when
    // nothing is left.
    static Table* GetTable(const std::vector<Table*>* exception = nullptr);
    // The ready tables whose line holds fewer than `least` items, when any other
    // holds that many; none otherwise.
    static void DryTables(int least, std::vector<Table*>& out);
    // Whether a ready table other than `table` has food in its line.
    static bool OthersHaveFood(const Table* table);

    void Created() override;
    void Destroyed() override;
    static Reception* CheckOut();
    static Reception_CheckIn* CheckIn();

    void Fields(engine::FieldVisitor& v) override;

private:
    void Add(Table* table);
    void DropGone();
    Table* Pick(const std::vector<Table*>* exception);

    static inline engine::PerScene<std::vector<engine::Ref<Table>>> pending{};
    engine::RuntimeOnly<WeightedList> tables;
    engine::RuntimeOnly<std::vector<engine::Ref<Table>>> tableRefs;
    // Pick's list of tables left out, kept: every seated customer asks.
    engine::RuntimeOnly<std::vector<const void*>> skip_;
};

}  // namespace game
