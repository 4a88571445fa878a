#pragma once
// A worker stand that provides one item type and nothing else.
#include <vector>

#include "engine/core/object.h"
#include "game/core/interfaces.h"

namespace game::test {

struct TestStand : engine::Component, IWorkerStand {
    ItemType* type = nullptr;
    int TotalFreeSpace() const override { return 0; }
    int ItemCount() const override { return 0; }
    ItemType* Type() const override { return type; }
    const std::vector<engine::Vector3>& Stands() const override {
        static const std::vector<engine::Vector3> none;
        return none;
    }
};

}  // namespace game::test
