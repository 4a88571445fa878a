#pragma once
// Gives its animator a random float parameter at creation, so a herd does
// not move in step. An animator forgets its parameters when hidden, so the
// drawn value is given again each time it shows: a pooled animal keeps its
// own look. The draws come from a stream of their own, not the play's
// generator: adding a randomised look to content then never changes how a
// seeded run plays.
#include <random>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

class AnimParamRandomiser : public engine::Component {
public:
    std::string paramName;
    engine::Vector2 range{0.f, 1.f};

    void Created() override;
    void Enabled() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("paramName", paramName);
        v.Field("range", range);
    }

    // Uniform in [min, max], both ends included, from the looks' stream.
    static float LooksRange(float min, float max);

private:
    void Apply();
    static inline engine::PerWorld<std::mt19937> looks{std::mt19937(0x1005u)};

    engine::RuntimeOnly<float> drawn;
};

}  // namespace game
