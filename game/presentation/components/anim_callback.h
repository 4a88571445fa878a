#pragma once
// Relays an animation event ("Cast") to an authored list of calls.
#include "engine/content/callback_list.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace game {

class AnimCallback : public engine::Component {
public:
    engine::CallbackList CastCallBack;

    void Cast() { CastCallBack.Invoke(); }
    void Fields(engine::FieldVisitor& v) override { v.Field("CastCallBack", CastCallBack); }
    static void Operations(engine::OperationTable& ops) { ops.Add("Cast", &AnimCallback::Cast); }
};

}  // namespace game
