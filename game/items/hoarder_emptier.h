#pragma once
// The stockpile's items fly onto a standing character's stack, one every
// emptyRate seconds, while it has room.
#include "engine/core/fields.h"
#include "game/items/hoarder_zone.h"

namespace game {

class HoarderEmptier : public HoarderZone {
public:
    // Serve only the player's container.
    bool playerOnly = false;
    float emptyRate = 0.2f;
    bool ignoreWorker = false;

    void Created() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("playerOnly", playerOnly);
        v.Field("emptyRate", emptyRate);
        v.Field("ignoreWorker", ignoreWorker);
    }

protected:
    bool Serves(const Container& c) const override { return !playerOnly || c.IsPickupAllowed; }
    bool Beat(Container& c, ItemHoarder& h) override;
    float Rate() const override { return emptyRate; }
};

}  // namespace game
