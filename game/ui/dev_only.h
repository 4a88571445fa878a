#pragma once
// Development read-outs show only where the development keys work (a
// keyboard is there): a phone never shows them.
#include "engine/core/object.h"

namespace game {

class DevOnly : public engine::Component {
public:
    void Created() override;
};

}  // namespace game
