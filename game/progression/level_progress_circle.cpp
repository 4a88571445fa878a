#include "game/progression/level_progress_circle.h"

#include <string>

#include "engine/core/runtime.h"

namespace game {

void LevelProgress_Circle::MakeSingleton() {
    if (!instance.Claim(this)) return;
    // Keeping a ring inside a scene's canvas would drag that whole canvas
    // (and its panels) into every later scene: only a ring that stands alone
    // outlives its scene; one in a HUD goes with the HUD.
    if (!transform().Parent()) engine::Runtime::Get().DontDestroyOnLoad(gameObject());
}

void LevelProgress_Circle::RefreshAll(int levelNum) {
    int n = isTestNum ? testLevel : levelNum;
    if (engine::Text* t = num1_text.get()) t->SetText(std::to_string(n));
    if (engine::Text* t = num2_text.get()) t->SetText(std::to_string(n + 1));
    perc_virtual = 0.f;
    SetFill(0.f);
}

void LevelProgress_Circle::RefreshAll(int levelNum, engine::Colour) {
    RefreshAll(levelNum);
}

void LevelProgress_Circle::Tick() {
    // Per frame, not per second: quicker at higher frame rates.
    SetFill(fill_ + (perc_virtual - fill_) * 0.1f);
}

void LevelProgress_Circle::SetFill(float f) {
    fill_ = f;
    if (engine::Image* i = fillImage.get()) i->SetFillAmount(f);
}

void LevelProgress_Circle::Fields(engine::FieldVisitor& v) {
    v.Field("isTestNum", isTestNum);
    v.Field("testLevel", testLevel);
    v.Field("fillImage", fillImage);
    v.Field("num1_text", num1_text);
    v.Field("num2_text", num2_text);
    v.Field("defaultColor", defaultColor);
    v.Field("perc_virtual", perc_virtual);
}

void LevelProgress_Circle::Operations(engine::OperationTable& ops) {
    ops.Add("RefreshAll",
            static_cast<void (LevelProgress_Circle::*)(int)>(&LevelProgress_Circle::RefreshAll));
    ops.Add("Fill_Change", &LevelProgress_Circle::Fill_Change);
}

}  // namespace game
