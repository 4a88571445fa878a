#pragma once
// The end of a world: the next level number, then the level manager's scene
// for it, loaded the way every scene change is (cover, save, load) so that
// the last purchase is saved before the world goes.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/runtime_only.h"

namespace game {

class WorldComplete : public engine::Component {
public:
    int levelIncrease = 1;

    // Once per world: a second tap while the next one loads does nothing.
    void HandOver();
    // Build index of the scene the level manager picks for the level number,
    // or the current world's when there is no manager or no such scene.
    static int NextSceneIndex();

    static void Operations(engine::OperationTable& ops) { ops.Add("HandOver", &WorldComplete::HandOver); }
    void Fields(engine::FieldVisitor& v) override { v.Field("levelIncrease", levelIncrease); }

private:
    engine::RuntimeOnly<bool> handedOver;
};

}  // namespace game
