#pragma once
// How many of each pooled template a world has out at once at its busiest.
// The world's pools are filled that far when its scene loads, so that play
// never grows them (each growth copies templates in the middle of a frame).
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace game {

class PooledComponent;

struct PoolSize {
    engine::Ref<PooledComponent> pooled;
    int count = 0;
    void Fields(engine::FieldVisitor& v) {
        v.Field("pooled", pooled);
        v.Field("count", count);
    }
};

class PoolReserve : public engine::Asset {
public:
    std::vector<PoolSize> pools;

    // Makes each pool that is not there yet and grows each to its count.
    void Fill() const;
    void Fields(engine::FieldVisitor& v) override { v.Field("pools", pools); }
};

}  // namespace game
