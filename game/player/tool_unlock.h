#pragma once
// A tool lying in the world as a silhouette until the game hands it out;
// taking it gives the player that tool for good.
#include "engine/core/fields.h"
#include "game/items/captured_item.h"
#include "game/player/destrcution_type.h"

namespace game {

class ToolUnlock : public CapturedItem {
public:
    static constexpr float kHideDelay = 1.f;

    DestrcutionType type = DestrcutionType::Slice;

    bool isUnlocked() const override;
    void Unlock() override;

    static void Operations(engine::OperationTable& ops) { CapturedItem::Operations(ops); }
    void Fields(engine::FieldVisitor& v) override {
        CapturedItem::Fields(v);
        v.Field("type", type);
    }
};

}  // namespace game
