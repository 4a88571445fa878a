#pragma once
// Keeps the end piece of a long table after its highest unlocked segment.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"

namespace game {

class TableManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> topSide;
    float tableLength = 1.f;

    int CurrentIndex() const { return currentIndex.Get().value; }

    void Created() override;
    void onTableUnlock(int n);
    void Fields(engine::FieldVisitor& v) override {
        v.Field("topSide", topSide);
        v.Field("tableLength", tableLength);
    }

private:
    struct Placed {
        int value = -1;
    };
    engine::RuntimeOnly<Placed> currentIndex;
};

}  // namespace game
