// Timed routines and delayed calls by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

struct Worker : Component {
    std::vector<std::string> log;
    bool flag = false;
    // Set before WaitLoad is started: the routine reads it in its first segment, inside
    // StartRoutine.
    std::shared_ptr<AsyncOperation> op;

    // Adds the current frame number, so "after@4" means the line was reached in frame 4.
    void Mark(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::FrameCount())); }

    Routine WaitSeconds(float s) {
        Mark("begin");
        co_await Seconds(s);
        Mark("after");
    }
    Routine WaitFrames() {
        Mark("begin");
        co_await NextFrame{};
        Mark("next");
        co_await EndOfFrame{};
        Mark("end");
    }
    Routine WaitFlag() {
        co_await Until{[this] { return flag; }};
        Mark("flag");
    }
    Routine Inner() {
        Mark("inner-begin");
        co_await Seconds(0.1f);
        Mark("inner-end");
    }
    Routine Outer() {
        Mark("outer-begin");
        co_await Inner();
        Mark("outer-end");
    }
    Routine Immediate() {
        Mark("immediate");
        co_return;
    }
    Routine AwaitsImmediate() {
        co_await Immediate();
        Mark("after-immediate");
        co_await Immediate();
        co_await NextFrame{};
        Mark("next");
    }
    Routine WaitLoad() {
        co_await op;
        Mark("loaded");
    }
    Routine StopsItself() {
        Mark("a");
        StopAllRoutines();
        co_await NextFrame{};
        Mark("never");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            Mark("tick");
        }
    }

    // Logs the frame, while Pong logs just its name, for tests where the exact frame does not
    // matter.
    void Ping() { log.push_back("Ping@" + std::to_string(Time::FrameCount())); }
    void Pong() { log.push_back("Pong"); }
    // Maps the names Invoke accepts to member functions. A name not added here, such as "Unknown"
    // below, is accepted and does nothing.
    static void Operations(OperationTable& ops) {
        ops.Add("Ping", &Worker::Ping);
        ops.Add("Pong", &Worker::Pong);
    }
};

class Routines : public ::testing::Test {
protected:
    Worker* Make() { return h.Create("W")->AddComponent<Worker>(); }
    test::Harness h;
};

using Log = std::vector<std::string>;

TEST_F(Routines, FirstSegmentRunsInsideStart) {
    Worker* w = Make();
    h.Step();  // frame 1
    w->StartRoutine(w->WaitSeconds(0.1f));
    // Checked with no Step after StartRoutine: the code before the first wait has already run in
    // the calling frame.
    EXPECT_EQ(w->log, (Log{"begin@1"}));
}

TEST_F(Routines, EachWaitResumesWhenItsConditionHolds) {
    Worker* w = Make();
    h.Step();
    w->StartRoutine(w->WaitSeconds(0.05f));  // three frames of 1/60
    // Started in frame 1, the wait covers frames 2, 3 and 4. After two steps it is still pending;
    // the third resumes it.
    h.Step(2);
    EXPECT_EQ(w->log.size(), 1u);
    h.Step(1);
    EXPECT_EQ(w->log, (Log{"begin@1", "after@4"}));

    w->log.clear();
    w->StartRoutine(w->WaitFrames());
    h.Step();
    // NextFrame resumes in frame 5, and EndOfFrame then resumes later in that same frame rather
    // than one further on.
    EXPECT_EQ(w->log, (Log{"begin@4", "next@5", "end@5"}));

    w->log.clear();
    w->StartRoutine(w->WaitFlag());
    h.Step(3);
    EXPECT_TRUE(w->log.empty());
    w->flag = true;
    h.Step();
    // Frames 6 to 8 find the flag false; the first frame after it is set is 9.
    EXPECT_EQ(w->log, (Log{"flag@9"}));
}

TEST_F(Routines, NestedRoutineResumesItsParentWhenItEnds) {
    Worker* w = Make();
    h.Step();
    w->StartRoutine(w->Outer());
    EXPECT_EQ(w->log, (Log{"outer-begin@1", "inner-begin@1"}));
    h.StepSeconds(0.2f);
    ASSERT_EQ(w->log.size(), 4u);
    // The frame suffix is cut off because the exact frame is not the point; both names are nine
    // characters long.
    EXPECT_EQ(w->log[2].substr(0, 9), "inner-end");
    EXPECT_EQ(w->log[3].substr(0, 9), "outer-end");
}

// A nested routine that never waits ends inside the await: its parent goes
// straight on in the same frame.
TEST_F(Routines, NestedRoutineThatNeverWaitsLetsItsParentGoOnAtOnce) {
    Worker* w = Make();
    h.Step();
    w->StartRoutine(w->AwaitsImmediate());
    EXPECT_EQ(w->log, (Log{"immediate@1", "after-immediate@1", "immediate@1"}));
    h.Step();
    EXPECT_EQ(w->log.back(), "next@2");
}

TEST_F(Routines, WaitsForAnAsyncSceneLoad) {
    h.Rt().SetBuildScenes({"", "A", "B"});
    h.Rt().RegisterSceneBuilder("B", [](Scene&) {});
    Worker* w = Make();
    // The load replaces the active scene; without this the worker and its routine would go with
    // the old one.
    DontDestroyOnLoad(w->gameObject());
    h.Step();
    w->op = h.Rt().LoadSceneAsync(2);
    w->StartRoutine(w->WaitLoad());
    EXPECT_FALSE(w->op->isDone);
    h.Step();  // the load happens at the end of this frame
    EXPECT_TRUE(w->op->isDone);
    EXPECT_TRUE(w->log.empty());
    h.Step();
    // The load completes at the end of frame 2, too late for that frame's resume, so the routine
    // continues in frame 3.
    EXPECT_EQ(w->log, (Log{"loaded@3"}));
    EXPECT_EQ(h.Rt().ActiveScene()->Name(), "B");
}

TEST_F(Routines, StopOneStopAllAndStopFromInside) {
    Worker* w = Make();
    h.Step();
    RoutineHandle a = w->StartRoutine(w->Forever());
    w->StartRoutine(w->Forever());
    h.Step();
    EXPECT_EQ(w->log.size(), 2u);
    w->StopRoutine(a);
    EXPECT_TRUE(a);  // a handle stays until its holder clears it
    EXPECT_FALSE(a.IsRunning());
    h.Step();
    // Two routines logged two lines in frame 2; with one stopped, frame 3 adds a single line.
    EXPECT_EQ(w->log.size(), 3u);
    w->StopAllRoutines();
    h.Step();
    EXPECT_EQ(w->log.size(), 3u);

    w->log.clear();
    w->StartRoutine(w->StopsItself());
    h.Step(2);
    EXPECT_EQ(w->log, (Log{"a@4"}));
    EXPECT_EQ(h.Rt().LiveRoutineCount(), 0u);
}

TEST_F(Routines, EndWhenTheObjectIsDeactivatedOrDestroyed) {
    Worker* w = Make();
    h.Step();
    w->StartRoutine(w->Forever());
    w->gameObject()->SetActive(false);
    // Reactivating does not bring the routine back: deactivation ended it for good. Forever would
    // otherwise have logged a line in each of the two frames.
    w->gameObject()->SetActive(true);
    h.Step(2);
    EXPECT_TRUE(w->log.empty());
    w->StartRoutine(w->Forever());
    h.Rt().Destroy(w->gameObject());
    h.Step(2);
    EXPECT_EQ(h.Rt().LiveRoutineCount(), 0u);
}

TEST_F(Routines, DelayedCallsByName) {
    Worker* w = Make();
    h.Step();
    w->Invoke("Ping", 0.f);
    EXPECT_TRUE(w->log.empty());  // delay 0 still defers
    EXPECT_TRUE(w->IsInvoking("Ping"));
    h.Step();
    EXPECT_EQ(w->log, (Log{"Ping@2"}));

    w->log.clear();
    w->Invoke("Pong", 0.05f);
    w->Invoke("Pong", 0.05f);   // two pending of one name both run
    w->Invoke("Unknown", 0.f);  // accepted, does nothing
    h.StepSeconds(0.1f);
    EXPECT_EQ(w->log, (Log{"Pong", "Pong"}));

    w->log.clear();
    w->Invoke("Pong", 0.05f);
    w->Invoke("Pong", 0.07f);
    // Drops both pending calls of that name, not just the first.
    w->CancelInvoke("Pong");
    EXPECT_FALSE(w->IsInvoking("Pong"));
    h.StepSeconds(0.1f);
    EXPECT_TRUE(w->log.empty());
}

TEST_F(Routines, DelayedCallsRunWhileInactiveAndDieWithTheirComponent) {
    Worker* w = Make();
    h.Step();
    w->InvokeRepeating("Pong", 0.f, 1.f / 60.f);
    w->gameObject()->SetActive(false);
    h.Step(3);
    // One call per 1/60 second frame, even though the object is inactive, unlike routines, which
    // end on deactivation.
    EXPECT_EQ(w->log.size(), 3u);
    // Destroys the component alone; its repeating call must not outlive it.
    h.Rt().Destroy(w);
    h.Step(3);
    EXPECT_EQ(h.Rt().PendingInvokeCount(), 0u);
}

}  // namespace
}  // namespace engine
