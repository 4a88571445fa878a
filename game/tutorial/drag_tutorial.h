#pragma once
// The drag hint shown when a world starts: the first touch starts the game
// and takes the hint away.
#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace game {

class InputProvider;
class ScriptableEvent;

class DragTutorial : public engine::Component {
public:
    InputProvider* input = nullptr;
    ScriptableEvent* gameStart = nullptr;

    void Touch(bool down);

    void Started() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
