#pragma once
// Shared set-up for the animation tests: clips owned by the fixture, an
// event receiver, and a log capture that keeps the warnings quiet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/controller.h"
#include "engine/core/log.h"
#include "tests/support/harness.h"

namespace engine::test {

// Takes animation events; every call is written down as "Name(arg)".
struct EventReceiver : Component {
    std::vector<std::string> calls;
    void Hit(int n) { calls.push_back("Hit(" + std::to_string(n) + ")"); }
    void Ping() { calls.push_back("Ping()"); }
    void Say(const std::string& s) { calls.push_back("Say(" + s + ")"); }
    void Hide() {
        calls.push_back("Hide()");
        gameObject()->SetActive(false);
    }
    static void Operations(OperationTable& ops) {
        ops.Add("Hit", &EventReceiver::Hit);
        ops.Add("Ping", &EventReceiver::Ping);
        ops.Add("Say", &EventReceiver::Say);
        ops.Add("Hide", &EventReceiver::Hide);
    }
};

class AnimTest : public ::testing::Test {
protected:
    AnimationClip& Clip(std::string name, float length, bool loop = false) {
        clips_.push_back(std::make_unique<AnimationClip>(std::move(name), length, loop));
        return *clips_.back();
    }
    // A clip holding the animated object's own x at `x` for its whole length.
    AnimationClip& HoldX(std::string name, float x, float length = 1.f, bool loop = true,
                         const std::string& path = "") {
        return Clip(std::move(name), length, loop)
            .SetCurve(path, "position.x", AnimationCurve::Constant(0.f, length, x));
    }
    float X(GameObject* g) { return g->transform().LocalPosition().x; }

    // Clips outlive the runtime that plays them.
    std::vector<std::unique_ptr<AnimationClip>> clips_;
    LogCapture logs;
    Harness h;
};

}  // namespace engine::test
