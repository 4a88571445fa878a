#pragma once
// Brings a full load to the target and stands there while the target's zone
// takes it, until the load is gone or maxStandDuration has passed there.
#include "engine/core/fields.h"
#include "game/workers/ai_task.h"

namespace game {

class AITask_FillHoarder : public AITask {
public:
    float speedMultiplier = 1.f;
    float maxStandDuration = 5.f;

    float timer() const { return st.timer; }
    bool reached() const { return st.reached; }
    bool hasStarted() const { return st.hasStarted; }

    bool HasCondition() override;
    void StartTask() override;
    void UpdateTask() override;
    void FinishTask() override;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("speedMultiplier", speedMultiplier);
        v.Field("maxStandDuration", maxStandDuration);
    }

private:
    void End();

    struct State {
        float timer = 0.f;
        bool reached = false;
        bool hasStarted = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
