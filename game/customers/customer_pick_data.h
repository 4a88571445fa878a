#pragma once
// One table a customer will visit and how many items it wants there.
#include "engine/core/ref.h"
#include "game/stations/table.h"

namespace game {


struct CustomerPickData {
    engine::Ref<Table> table;
    int count = 0;

    CustomerPickData() = default;
    CustomerPickData(Table* t, int c) : table(t), count(c) {}
};

}  // namespace game
