#pragma once
// Starts the stockpile on its object when the world starts, for stockpiles
// whose station does not do it: puts models in it (a delivery point that is
// full before any delivery came) and registers it with the workers.
#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace game {

class StockpileStarter : public engine::Component {
public:
    // Models placed at start, up to the stockpile's capacity.
    int count = 0;
    // Register with the workers' stand lists (ItemHoarder::Initiate).
    bool initiate = true;

    void Started() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("initiate", initiate);
    }
};

}  // namespace game
