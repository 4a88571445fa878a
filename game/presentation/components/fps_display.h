#pragma once
// A development read-out of the frame rate, smoothed, shown only while the
// debug overlay is open. It only measures: the frame rate the game asks for
// is not its business.
#include <string>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/runtime_only.h"

namespace game {

class FPSDisplay : public engine::Component {
public:
    // The debug draw view that shows it.
    static constexpr const char* kOverlayView = "overlay";

    float deltaTime() const { return state_.deltaTime; }
    float msec() const { return state_.msec; }
    float fps() const { return state_.fps; }
    // "16.7 ms (60 fps)".
    std::string Format() const;
    void UpdateText();

    void Created() override;
    void Tick() override;
    static void Operations(engine::OperationTable& ops) { ops.Add("UpdateText", &FPSDisplay::UpdateText); }

private:
    struct State {
        float deltaTime = 0.f;
        float msec = 0.f;
        float fps = 0.f;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
