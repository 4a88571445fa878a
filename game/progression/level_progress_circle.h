#pragma once
// The HUD's level ring: this level and the next as numbers, and a ring that
// eases towards a target fill a tenth of the way each frame.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/colour.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/single_instance.h"

namespace game {

class LevelProgress_Circle : public engine::Component {
public:
    static inline SingleInstance<LevelProgress_Circle> instance;

    // Shows testLevel instead of the level asked for.
    bool isTestNum = false;
    int testLevel = 0;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> num1_text;
    engine::Ref<engine::Text> num2_text;
    engine::Colour defaultColor = engine::Colour::White();
    // The fill the ring eases towards (0 to 1).
    float perc_virtual = 0.f;

    void RefreshAll(int levelNum);
    // The colour is not applied.
    void RefreshAll(int levelNum, engine::Colour fillColor);
    void Fill_Change(float perc) { perc_virtual = perc; }
    void MakeSingleton();
    float Fill() const { return fill_; }

    void Created() override { MakeSingleton(); }
    void Destroyed() override { instance.Release(this); }
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void SetFill(float f);
    engine::RuntimeOnly<float> fill_;
};

}  // namespace game
