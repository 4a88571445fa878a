#pragma once
// One fade of the camera's cover, as content can ask for it: a callback list
// names an operation and one argument, and a fade takes three.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace game {

class CoverScreenCall : public engine::Component {
public:
    bool Activate = false;
    float Duration = 0.5f;
    float MaxAlpha = 1.f;

    // Does nothing without a live cover.
    void Cover();

    static void Operations(engine::OperationTable& ops) { ops.Add("Cover", &CoverScreenCall::Cover); }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("Activate", Activate);
        v.Field("Duration", Duration);
        v.Field("MaxAlpha", MaxAlpha);
    }
};

}  // namespace game
