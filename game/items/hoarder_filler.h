#pragma once
// Carried items of the stockpile's type fly into it, one every fillRate seconds.
#include "engine/core/fields.h"
#include "game/items/hoarder_zone.h"

namespace game {

class HoarderFiller : public HoarderZone {
public:
    float fillRate = 0.2f;
    // End the flow as soon as the container holds none of the type.
    bool stopWhenEmpty = false;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("fillRate", fillRate);
        v.Field("stopWhenEmpty", stopWhenEmpty);
    }

protected:
    bool Beat(Container& c, ItemHoarder& h) override;
    float Rate() const override { return fillRate; }
};

}  // namespace game
