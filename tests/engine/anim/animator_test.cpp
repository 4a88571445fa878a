// The animator's state machine: parameters, transitions, Play, speed, resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/anim/anim_fixture.h"

namespace engine::test {
namespace {

using P = AnimatorParameterType;
using C = ConditionMode;

// Each state's clip holds its own x (0, 1 or 2), so a test can check the pose separately from the
// state's name and notice if the two disagree.
class AnimatorStates : public AnimTest {
protected:
    // Idle (1 s loop) --Go--> Move (0.5 s, once) --exit time 1--> Rest (1 s loop)
    // --Back, from half way through a loop--> Idle.
    void SetUp() override {
        ctrl.SetName("Walker");
        ctrl.AddParameter("Go", P::Trigger).AddParameter("Back", P::Bool);
        AnimatorLayer& base = ctrl.AddLayer("Base");
        base.AddState("Idle", &HoldX("idle", 0.f));
        base.AddState("Move", &HoldX("move", 1.f, 0.5f, false));
        base.AddState("Rest", &HoldX("rest", 2.f));
        base.AddTransition("Idle", "Move").When("Go");
        base.AddTransition("Move", "Rest").ExitTime(1.f);
        // Both conditions must hold together: "Back" alone doesn't leave "Rest" before the middle
        // of a loop, and reaching the middle without "Back" doesn't either.
        base.AddTransition("Rest", "Idle").When("Back").ExitTime(0.5f);
        obj = h.Create("Walker");
        anim = obj->AddComponent<Animator>(&ctrl);
    }
    // Gives "?" when no known state is current, so a failed comparison prints something readable.
    std::string State() {
        for (const char* n : {"Idle", "Move", "Rest"})
            if (anim->GetCurrentStateInfo(0).IsName(n)) return n;
        return "?";
    }

    AnimatorController ctrl;
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorStates, TriggerAndExitTimesWalkThroughTheStates) {
    // Actions happen just before the frame's step. Rows sit a frame away from
    // each switch so that rounding of the frame time cannot move them.
    struct Row {
        int frame;
        const char* state;
        float x;
    };
    // "Move" is entered at frame 11 and lasts 30 frames, to 41. "Rest" then reaches mid-loop at
    // 71, with "Back" already set. The second "Rest" starts at 120 and passes its middle at 150,
    // before "Back" is set at 155, so it has to wait a whole loop, until 210. Rows must be in
    // rising frame order, as only the next one is compared.
    const std::vector<Row> rows = {
        {1, "Idle", 0.f},   {10, "Idle", 0.f},  {11, "Move", 1.f},   // Go before 11
        {40, "Move", 1.f},  {42, "Rest", 2.f},                       // Move ends at 41
        {70, "Rest", 2.f},  {72, "Idle", 0.f},                       // Back (set at 50) at mid-loop
        {89, "Idle", 0.f},  {90, "Move", 1.f},  {122, "Rest", 2.f},  // Go again before 90
        {200, "Rest", 2.f}, {209, "Rest", 2.f}, {211, "Idle", 0.f},  // Back late: next mid-loop
    };
    size_t next = 0;
    for (int frame = 1; frame <= 211; ++frame) {
        if (frame == 11 || frame == 90) anim->SetTrigger("Go");
        if (frame == 50 || frame == 155) anim->SetBool("Back", true);
        // Cleared while in "Idle", so that the second "Rest" doesn't leave at its first mid-loop.
        if (frame == 80) anim->SetBool("Back", false);
        h.Step(1);
        if (next < rows.size() && rows[next].frame == frame) {
            EXPECT_EQ(State(), rows[next].state) << "frame " << frame;
            EXPECT_FLOAT_EQ(X(obj), rows[next].x) << "frame " << frame;
            ++next;
        }
        if (frame == 150) {
            ASSERT_FALSE(anim->GetBool("Go")) << "the trigger was consumed";
        }
    }
    // Proves that no row was passed over, which would otherwise go unnoticed.
    EXPECT_EQ(next, rows.size());
}

TEST_F(AnimatorStates, ATriggerWaitsUntilATransitionUsesItAndIsThenConsumed) {
    h.Step(1);
    anim->Play("Rest");
    anim->SetTrigger("Go");  // Rest has no transition on Go
    h.Step(5);
    // A trigger can be read like a bool. It is still set after five frames because no transition
    // used it.
    EXPECT_TRUE(anim->GetBool("Go"));
    anim->Play("Idle");
    // The waiting trigger is used in the same step that enters "Idle", so "Idle" is never seen
    // here.
    h.Step(1);
    EXPECT_EQ(State(), "Move");
    EXPECT_FALSE(anim->GetBool("Go"));

    anim->Play("Idle");
    anim->SetTrigger("Go");
    // Resetting before the step withdraws the trigger, and "Idle" stays although "Go" had been
    // set.
    anim->ResetTrigger("Go");
    h.Step(3);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorStates, StateInfoReportsTimeAndLength) {
    h.Step(1);
    // Starts on layer 0 half way through the clip. The new state is reported at once, before any
    // step.
    anim->Play("Move", 0, 0.5f);
    EXPECT_EQ(State(), "Move");
    h.Step(3);  // enters, then moves two frames
    StateInfo info = anim->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Move"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_EQ(info.nameHash, Animator::StringToHash("Move"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    // The start offset is kept on entering, and two frames of a 0.5 s clip add 2/60/0.5 = 0.067,
    // giving about 0.567.
    EXPECT_NEAR(info.normalizedTime, 0.5f + 2.f / 60.f / 0.5f, 1e-4);
    EXPECT_FALSE(anim->IsInTransition(0));
}

TEST_F(AnimatorStates, SpeedScalesTimeAndZeroFreezes) {
    anim->speed = 2.f;
    anim->Play("Move");
    // 16 moving frames at double speed make 32/60 = 0.533 s, just over the 0.5 s of "Move". At
    // normal speed the state would be only about half done.
    h.Step(17);  // the first step enters, then 0.53 s of state time at double speed
    EXPECT_EQ(State(), "Rest");

    anim->speed = 0.f;
    anim->Play("Move");
    // Play still enters the state at speed 0, but its time stays at 0, so the exit time is never
    // reached.
    h.Step(120);
    EXPECT_EQ(State(), "Move");
    EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).normalizedTime, 0.f);
}

// Five failed calls leave "Idle" running and give a single log line, so a bad name used in every
// frame doesn't flood the log.
TEST_F(AnimatorStates, PlayOfAnUnknownStateKeepsTheCurrentOneAndLogsOnce) {
    h.Step(2);
    for (int i = 0; i < 5; ++i) {
        anim->Play("Dance");
        h.Step(1);
    }
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(logs.Count("no state 'Dance'"), 1);
}

TEST_F(AnimatorStates, UnknownParametersAndWrongTypesLogOnceAndReadAsZero) {
    for (int i = 0; i < 10; ++i) {
        // Writing to and reading from the unknown name share one log line over ten rounds. The
        // wrong setter on "Back" is ignored rather than converted: 3 does not turn the bool on.
        anim->SetFloat("Speeed", 1.f);
        EXPECT_EQ(anim->GetFloat("Speeed"), 0.f);
        anim->SetInt("Back", 3);  // a bool
        h.Step(1);
    }
    EXPECT_EQ(logs.Count("no parameter 'Speeed'"), 1);
    EXPECT_EQ(logs.Count("parameter 'Back' is not of the type used"), 1);
    EXPECT_FALSE(anim->GetBool("Back"));
    EXPECT_TRUE(anim->HasParameter("Go"));
    EXPECT_FALSE(anim->HasParameter("Speeed"));
}

// Equal names must hash alike and these two must differ, since the hash alone identifies the
// parameter in SetTrigger.
TEST_F(AnimatorStates, HashAndNameReachTheSameParameter) {
    const int go = Animator::StringToHash("Go");
    EXPECT_EQ(go, Animator::StringToHash("Go"));
    EXPECT_NE(go, Animator::StringToHash("Back"));
    anim->SetTrigger(go);
    EXPECT_TRUE(anim->GetBool("Go"));
    h.Step(1);
    EXPECT_EQ(State(), "Move");
}

TEST_F(AnimatorStates, DisablingReturnsToTheDefaultStateAndParameters) {
    anim->SetTrigger("Go");
    anim->SetBool("Back", true);
    h.Step(2);
    ASSERT_EQ(State(), "Move");
    obj->SetActive(false);
    obj->SetActive(true);
    // Checked before any step: the reset comes with the disabling and enabling, not with the next
    // frame.
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(anim->GetBool("Back"));
    h.Step(1);
    EXPECT_FLOAT_EQ(X(obj), 0.f);
}

TEST_F(AnimatorStates, ACopyRunsOnItsOwn) {
    h.Step(1);
    anim->SetTrigger("Go");
    h.Step(1);
    // Copied while the original is in "Move". The copy begins in the default state instead of
    // taking over the running one, and the next step poses the two differently: 0 from "Idle", 1
    // from "Move".
    GameObject* copy = h.Rt().Instantiate(*obj);
    auto* other = copy->GetComponent<Animator>();
    h.Step(1);
    EXPECT_EQ(State(), "Move");
    EXPECT_TRUE(other->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(X(copy), 0.f);
    EXPECT_FLOAT_EQ(X(obj), 1.f);
}

// ---------------------------------------------------------------- conditions

struct ConditionCase {
    P type;
    C mode;
    float threshold;
    // Held as a float for all types: it is cast for an int, and anything but 0 means true for a
    // bool.
    float value;  // set with the parameter's own setter
    bool fires;
};

class AnimatorConditions : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

// One step decides each case, as conditions are already tested in the step that enters "A". The
// setter has to match the parameter's type, because a mismatch is logged and ignored.
TEST_P(AnimatorConditions, DecideWhetherTheTransitionFires) {
    const ConditionCase& c = GetParam();
    AnimatorController ctrl;
    ctrl.AddParameter("p", c.type);
    AnimatorLayer& l = ctrl.AddLayer("Base");
    l.AddState("A");
    l.AddState("B");
    l.AddTransition("A", "B").When("p", c.mode, c.threshold);
    auto* anim = h.Create("x")->AddComponent<Animator>(&ctrl);
    if (c.type == P::Float) anim->SetFloat("p", c.value);
    if (c.type == P::Int) anim->SetInt("p", static_cast<int>(c.value));
    if (c.type == P::Bool) anim->SetBool("p", c.value != 0.f);
    h.Step(1);
    EXPECT_EQ(anim->GetCurrentStateInfo(0).IsName("B"), c.fires);
}

// Greater and Less are strict: a value equal to the threshold does not fire. If and IfNot look
// only at the bool, so their threshold is left at 0.
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorConditions,
                         ::testing::Values(ConditionCase{P::Float, C::Greater, 0.1f, 0.2f, true},
                                           ConditionCase{P::Float, C::Greater, 0.1f, 0.1f, false},
                                           ConditionCase{P::Float, C::Less, 0.1f, 0.05f, true},
                                           ConditionCase{P::Float, C::Less, 0.1f, 0.1f, false},
                                           ConditionCase{P::Int, C::Equals, 2.f, 2.f, true},
                                           ConditionCase{P::Int, C::Equals, 2.f, 1.f, false},
                                           ConditionCase{P::Int, C::NotEqual, 2.f, 1.f, true},
                                           ConditionCase{P::Int, C::NotEqual, 2.f, 2.f, false},
                                           ConditionCase{P::Int, C::Greater, 0.f, 1.f, true},
                                           ConditionCase{P::Bool, C::If, 0.f, 1.f, true},
                                           ConditionCase{P::Bool, C::If, 0.f, 0.f, false},
                                           ConditionCase{P::Bool, C::IfNot, 0.f, 0.f, true},
                                           ConditionCase{P::Bool, C::IfNot, 0.f, 1.f, false}));

// ---------------------------------------------------------------- any state, blends, bad controllers

class AnimatorAnyState : public AnimTest {
protected:
    void SetUp() override {
        ctrl.AddParameter("Die", P::Trigger).AddParameter("Walk", P::Bool);
        AnimatorLayer& l = ctrl.AddLayer("Base");
        l.AddState("Idle", &HoldX("idle", 0.f));
        l.AddState("Walk", &HoldX("walk", 1.f));
        // The clip doesn't loop, so "Death" holds x = 9 when it is over.
        l.AddState("Death", &HoldX("death", 9.f, 1.f, false));
        l.AddTransition("Idle", "Walk").When("Walk");
        l.AddAnyStateTransition("Death").When("Die");
        obj = h.Create("Hero");
        anim = obj->AddComponent<Animator>(&ctrl);
    }
    AnimatorController ctrl;
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorAnyState, ReachesTheTargetFromEveryStateButNotItselfAgain) {
    // The second round starts out in "Death" and gets away only through Play. It also relies on
    // the first "Die" having been consumed; a trigger still set would pull "Walk" back to "Death"
    // within the three steps.
    for (const char* from : {"Idle", "Walk"}) {
        anim->Play(from);
        h.Step(3);
        ASSERT_TRUE(anim->GetCurrentStateInfo(0).IsName(from));
        anim->SetTrigger("Die");
        h.Step(1);
        EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Death")) << "from " << from;
        EXPECT_FLOAT_EQ(X(obj), 9.f);
    }
    h.Step(20);
    const float before = anim->GetCurrentStateInfo(0).normalizedTime;
    anim->SetTrigger("Die");
    h.Step(1);
    EXPECT_GT(anim->GetCurrentStateInfo(0).normalizedTime, before);  // not restarted
    // Since "Death" may not re-enter itself, nothing used the trigger and it remains set.
    EXPECT_TRUE(anim->GetBool("Die"));
}

TEST_F(AnimatorAnyState, CanRestartItsTargetWhenAllowed) {
    ctrl.layers[0].anyStateTransitions[0].canTransitionToSelf = true;
    // Needed after editing a transition in place, so that the animator works with the new setting.
    ctrl.Changed();
    anim->SetTrigger("Die");
    h.Step(30);
    anim->SetTrigger("Die");
    h.Step(1);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Death"));
    // Nearly half a second had passed in "Death", so a time of 0 can only come from a restart.
    // This time the trigger is used up.
    EXPECT_NEAR(anim->GetCurrentStateInfo(0).normalizedTime, 0.f, 1e-6);
    EXPECT_FALSE(anim->GetBool("Die"));
}

TEST_F(AnimatorAnyState, ABlendMixesBothClipsAndEndsInTheTarget) {
    ctrl.layers[0].states[0].transitions[0].duration = 0.5f;
    ctrl.Changed();
    h.Step(1);
    anim->SetBool("Walk", true);
    h.Step(1);  // the blend starts
    EXPECT_TRUE(anim->IsInTransition(0));
    // A blend of 0.5 s takes 30 frames. After 15 the two clips count equally, so x lies half way
    // between 0 and 1. Until the blend ends, the source remains the current state and the target
    // is the next one.
    h.Step(15);  // 0.25 s into it
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(anim->GetNextStateInfo(0).IsName("Walk"));
    EXPECT_NEAR(X(obj), 0.5f, 0.02f);
    // 31 frames after the blend began it is over: "Walk" has become current, there is no next
    // state, and none of Idle's pose is left in x.
    h.Step(16);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Walk"));
    EXPECT_FALSE(anim->GetNextStateInfo(0).IsValid());
    EXPECT_FLOAT_EQ(X(obj), 1.f);
}

TEST_F(AnimatorAnyState, PlayCutsABlendShort) {
    ctrl.layers[0].states[0].transitions[0].duration = 0.5f;
    ctrl.Changed();
    anim->SetBool("Walk", true);
    h.Step(10);
    ASSERT_TRUE(anim->IsInTransition(0));
    anim->Play("Death");
    // x must be exactly 9: Play drops both sides of the blend, and neither "Idle" nor "Walk" still
    // adds to the pose.
    h.Step(1);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_FLOAT_EQ(X(obj), 9.f);
}

// Each fault has a fallback: the missing default state gives way to the first state, "A", and the
// transitions with an unknown target or an unknown parameter don't fire, even with "Go" set.
TEST_F(AnimTest, BrokenControllersLogOnceAndStillRun) {
    AnimatorController ctrl;
    ctrl.SetName("Broken");
    ctrl.AddParameter("Go", P::Trigger);
    AnimatorLayer& l = ctrl.AddLayer("Base");
    l.defaultState = "Nowhere";
    l.AddState("A", &HoldX("a", 1.f));
    l.AddState("B");
    l.AddTransition("A", "Missing").When("Go");
    l.AddTransition("A", "B").When("Unknown");
    GameObject* g = h.Create("x");
    auto* anim = g->AddComponent<Animator>(&ctrl);
    // A second animator on the same controller shows that the faults are logged once for the
    // controller, not once for each animator.
    auto* twin = h.Create("y")->AddComponent<Animator>(&ctrl);
    anim->SetTrigger("Go");
    h.Step(30);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("A"));
    EXPECT_TRUE(twin->GetCurrentStateInfo(0).IsName("A"));
    EXPECT_FLOAT_EQ(X(g), 1.f);
    EXPECT_EQ(logs.Count("missing state 'Missing'"), 1);
    EXPECT_EQ(logs.Count("unknown parameter 'Unknown'"), 1);
    EXPECT_EQ(logs.Count("default state 'Nowhere'"), 1);
    // A layer that doesn't exist gives an empty info with hash 0.
    EXPECT_EQ(anim->GetCurrentStateInfo(3).nameHash, 0);
    EXPECT_EQ(logs.Count("no layer 3"), 1);
}

// Parameter calls, Play and stepping all run into the missing controller, five times each, and
// share one log line.
TEST_F(AnimTest, AnAnimatorWithoutControllerDoesNothingAndSaysSoOnce) {
    GameObject* g = h.Create("Empty");
    auto* anim = g->AddComponent<Animator>();
    for (int i = 0; i < 5; ++i) {
        anim->SetFloat("Speed", 1.f);
        anim->Play("Walk");
        h.Step(1);
    }
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_EQ(logs.Count("has no animator controller"), 1);
}

}  // namespace
}  // namespace engine::test
