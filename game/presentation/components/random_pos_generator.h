#pragma once
// A box on the ground that hands out random points (spawn spots) and says
// whether the camera sees any of it.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace game {

class RandomPosGenerator : public engine::Component {
public:
    engine::Vector3 offset{0.f};
    // Half extents along the holder's x and z axes.
    engine::Vector2 boxSize{1.f};

    engine::Vector3 Centre() const { return transform().Position() + offset; }
    engine::Vector3 GetPos() const;
    bool isInView() const;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("offset", offset);
        v.Field("boxSize", boxSize);
    }
};

}  // namespace game
