// What the animator does to its object: clip curves on children, layers,
// override clips, animation events and state behaviours.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/animated_properties.h"
#include "engine/core/fields.h"
#include "engine/math/colour.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine::test {
namespace {

using P = AnimatorParameterType;

// A hierarchy: Hero / Body / ArmL, Hero / Body / Hat.
class AnimatorPose : public AnimTest {
protected:
    // The arm starts at y = 5 rather than 0, so the tests can tell a component that was left alone
    // or restored from one that was set to zero. Clip paths start below Hero and don't name it, as
    // in "Body/ArmL".
    void SetUp() override {
        hero = h.Create("Hero");
        body = h.Create("Body", &hero->transform());
        arm = h.Create("ArmL", &body->transform());
        hat = h.Create("Hat", &body->transform());
        arm->transform().SetLocalPosition({0.f, 5.f, 0.f});
    }
    // Puts the animator on Hero, the root that the clip's paths are resolved from. The controller
    // gets one state and no transitions, so that clip plays for the whole test.
    Animator* Run(AnimationClip& clip) {
        ctrl.AddLayer("Base").AddState("Play", &clip);
        return hero->AddComponent<Animator>(&ctrl);
    }

    AnimatorController ctrl;
    GameObject *hero = nullptr, *body = nullptr, *arm = nullptr, *hat = nullptr;
};

TEST_F(AnimatorPose, ACurveMovesANamedChildAndAnotherTogglesAChild) {
    AnimationClip& clip = Clip("wave", 1.f);
    clip.SetCurve("Body/ArmL", "position.x", AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f));
    AnimationCurve hide;
    hide.AddKey({0.f, 1.f, 0.f, INFINITY});  // a step: shown, then hidden at 0.5
    hide.AddKey({0.5f, 0.f, 0.f, 0.f});
    // A float curve drives the on/off property: 1 shows the hat, 0 hides it.
    clip.SetCurve("Body/Hat", "active", hide);
    Run(clip);

    h.Step(1);  // enters at time 0
    EXPECT_FLOAT_EQ(arm->transform().LocalPosition().x, 0.f);
    // The entering step uses no time, so 15 more frames of 1/60 s make 0.25 s, and the line from 0
    // to 2 gives 0.5.
    h.Step(15);
    EXPECT_NEAR(arm->transform().LocalPosition().x, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(arm->transform().LocalPosition().y, 5.f);  // not animated: untouched
    EXPECT_TRUE(hat->ActiveSelf());
    // Now at 31/60 s, one frame past the key at 0.5 s, so the step in the hat's curve has surely
    // been crossed whatever the rounding.
    h.Step(16);
    EXPECT_NEAR(arm->transform().LocalPosition().x, 31.f / 60.f * 2.f, 1e-3);
    EXPECT_FALSE(hat->ActiveSelf());
    // At 91/60 s the 1 s clip is over. The arm keeps the last value, 2, instead of wrapping to 0
    // or going back to its original place.
    h.Step(60);
    EXPECT_FLOAT_EQ(arm->transform().LocalPosition().x, 2.f);  // a clip that ended holds its end
    EXPECT_EQ(hero->transform().LocalPosition(), Vector3(0.f));
}

// A quarter turn about y swings the forward axis onto +x, which is why Forward().x must be 1. Only
// scale.z has a curve, so scale.x has to keep its original 1: components are written one by one,
// not as a whole vector.
TEST_F(AnimatorPose, RotationAndScaleCurvesSetLocalEulerAnglesAndScale) {
    AnimationClip& clip = Clip("turn", 1.f);
    clip.SetCurve("Body", "rotation.y", AnimationCurve::Constant(0.f, 1.f, 90.f));
    clip.SetCurve("Body", "scale.z", AnimationCurve::Constant(0.f, 1.f, 3.f));
    Run(clip);
    h.Step(1);
    EXPECT_NEAR(body->transform().Forward().x, 1.f, 1e-5);
    EXPECT_NEAR(body->transform().LocalScale().z, 3.f, 1e-5);
    EXPECT_FLOAT_EQ(body->transform().LocalScale().x, 1.f);
}

// "Still" has no clip, so nothing in it writes the arm. Its x can only return from 4 to 0 if the
// animator puts back the value from before "Raise" played, and this must happen in the very step
// that takes the transition.
TEST_F(AnimatorPose, LeavingAStateRestoresWhatItAnimated) {
    ctrl.AddParameter("Go", P::Trigger);
    AnimatorLayer& l = ctrl.AddLayer("Base");
    l.AddState("Raise", &HoldX("raise", 4.f, 1.f, true, "Body/ArmL"));
    l.AddState("Still");
    l.AddTransition("Raise", "Still").When("Go");
    auto* anim = hero->AddComponent<Animator>(&ctrl);
    h.Step(2);
    EXPECT_FLOAT_EQ(arm->transform().LocalPosition().x, 4.f);
    anim->SetTrigger("Go");
    h.Step(1);
    EXPECT_EQ(arm->transform().LocalPosition(), Vector3(0.f, 5.f, 0.f));
}

// The animator looks every clip of its controller up when it is built, but a
// clip joins the pose only once it plays: until then what it would animate is
// left to the game, and its resting values are those of that first play.
TEST_F(AnimatorPose, AClipNotPlayedYetLeavesItsTargetsAloneAndRestsWhereItFirstPlayed) {
    ctrl.AddParameter("Go", P::Trigger);
    ctrl.AddParameter("Back", P::Trigger);
    AnimatorLayer& l = ctrl.AddLayer("Base");
    l.AddState("Idle", &HoldX("idle", 0.f, 1.f, true));
    AnimationClip& wave = HoldX("wave", 4.f, 1.f, true, "Body/ArmL");
    wave.SetCurve("Body/Hat", "active", AnimationCurve::Constant(0.f, 1.f, 1.f));
    l.AddState("Wave", &wave);
    l.AddTransition("Idle", "Wave").When("Go");
    l.AddTransition("Wave", "Idle").When("Back");
    auto* anim = hero->AddComponent<Animator>(&ctrl);
    h.Step(2);
    hat->SetActive(false);
    arm->transform().SetLocalPosition({3.f, 5.f, 0.f});
    h.Step(3);
    EXPECT_FALSE(hat->ActiveSelf());
    EXPECT_FLOAT_EQ(X(arm), 3.f);

    anim->SetTrigger("Go");
    h.Step(2);
    EXPECT_TRUE(hat->ActiveSelf());
    EXPECT_FLOAT_EQ(X(arm), 4.f);
    anim->SetTrigger("Back");
    h.Step(2);
    EXPECT_FLOAT_EQ(X(arm), 3.f) << "the rest is where the arm was when the clip first played";
    EXPECT_FALSE(hat->ActiveSelf());
}

// The good curve sits between one with an unknown child and one with an unknown property, so a
// failed binding may not stop those after it. The looping clip runs for 120 frames, about two
// loops, and each problem may still be logged only once: not per frame and not per loop.
TEST_F(AnimatorPose, AMissingChildIsLoggedOnceAndTheRestStillPlays) {
    AnimationClip& clip = Clip("partly", 1.f, true);
    clip.SetCurve("Body/ArmR", "position.x", AnimationCurve::Constant(0.f, 1.f, 1.f));
    clip.SetCurve("Body/ArmL", "position.x", AnimationCurve::Constant(0.f, 1.f, 7.f));
    clip.SetCurve("Body", "Wobble.amount", AnimationCurve::Constant(0.f, 1.f, 1.f));
    Run(clip);
    h.Step(120);
    EXPECT_FLOAT_EQ(arm->transform().LocalPosition().x, 7.f);
    EXPECT_EQ(logs.Count("no child 'Body/ArmR'"), 1);
    EXPECT_EQ(logs.Count("'Wobble.amount' is not an animatable property"), 1);
}

// ---------------------------------------------------------------- properties

struct Fader : Component {
    // The starting value 1 is also what the animator must restore when the fading state is left.
    float alpha = 1.f;
    // Counts setter calls, so a test can see writes that don't change alpha.
    int writes = 0;
};

TEST_F(AnimatorPose, RegisteredComponentPropertiesAreAnimatedAndRestored) {
    // The name in the curve is the two strings joined by a dot, "Fader.alpha". The setter goes
    // through this lambda rather than straight to the field so that each write is counted.
    AnimatedProperties::Register<Fader>(
        "Fader", "alpha",
        [](Fader& f, float v) {
            f.alpha = v;
            ++f.writes;
        },
        [](const Fader& f) { return f.alpha; });
    auto* fader = body->AddComponent<Fader>();
    ctrl.AddParameter("Show", P::Bool);
    AnimatorLayer& l = ctrl.AddLayer("Base");
    l.AddState("Idle");
    l.AddState("Fade",
               &Clip("fade", 1.f).SetCurve("Body", "Fader.alpha", AnimationCurve::Linear(0, 1, 1, 0)));
    l.AddTransition("Idle", "Fade").When("Show");
    l.AddTransition("Fade", "Idle").When("Show", ConditionMode::IfNot);
    auto* anim = hero->AddComponent<Animator>(&ctrl);

    anim->SetBool("Show", true);
    // The bool is set before the first step, so "Fade" is entered in that step and 30 frames
    // follow: 0.5 s on a line from 1 to 0. The tolerance of 0.02 leaves room for one frame, which
    // changes alpha by about 0.017.
    h.Step(31);
    EXPECT_NEAR(fader->alpha, 0.5f, 0.02f);
    // Well past the end of the clip, alpha rests at 0. From here the sampled value is constant, so
    // the write count must stand still for the next ten frames.
    h.Step(60);
    EXPECT_FLOAT_EQ(fader->alpha, 0.f);
    const int writes = fader->writes;
    h.Step(10);
    EXPECT_EQ(fader->writes, writes) << "an unchanged value is not written again";
    anim->SetBool("Show", false);
    // "Idle" has no clip, so the 1 read here is the restored original and not a sampled value.
    h.Step(2);
    EXPECT_FLOAT_EQ(fader->alpha, 1.f);
    // The registry is reached through static calls and isn't tied to the fixture, so the entry is
    // removed here to keep it out of later tests.
    AnimatedProperties::Unregister("Fader", "alpha");
}

TEST_F(AnimatorPose, AnyNamedPropertyOfARegisteredTypeReachesItsSetter) {
    std::map<std::string, float> got;
    AnimatedProperties::RegisterAny(
        "FakeMaterial", [](const Component& c) { return dynamic_cast<const Fader*>(&c) != nullptr; },
        [&got](Component&, std::string_view name, float v) { got[std::string(name)] = v; });
    body->AddComponent<Fader>();
    // The part before the dot picks the registered type and the rest, "_Fill", is handed to the
    // setter as the name. No property called "_Fill" was registered by itself.
    Run(Clip("fill", 1.f).SetCurve("Body", "FakeMaterial._Fill", AnimationCurve::Constant(0, 1, 0.25f)));
    h.Step(1);
    EXPECT_FLOAT_EQ(got["_Fill"], 0.25f);
}

// ---------------------------------------------------------------- layers

TEST_F(AnimatorPose, LayersOverrideWhatTheyAnimateByTheirWeight) {
    // Base: ArmL x = 1 and Body x = 10. Upper: ArmL x = 3 only.
    AnimationClip& baseClip = HoldX("base", 1.f, 1.f, true, "Body/ArmL");
    // The upper layer has no curve for Body, so this 10 must survive every weight, even 1. A layer
    // overrides property by property, not the whole pose.
    baseClip.SetCurve("Body", "position.x", AnimationCurve::Constant(0, 1, 10.f));
    ctrl.AddLayer("Base").AddState("Base", &baseClip);
    ctrl.AddLayer("Upper", 0.5f).AddState("Aim", &HoldX("aim", 3.f, 1.f, true, "Body/ArmL"));
    auto* anim = hero->AddComponent<Animator>(&ctrl);

    struct Row {
        float weight;
        float arm;
    };
    // The arm's x is 1 + (3 - 1) * weight: 0.5 gives 2, 0.25 gives 1.5 and 0 leaves the base
    // value. The last row asks for 7, which is clamped to 1 and so gives 3 instead of 15. It has
    // to stay last, because the check after the loop reads the clamped weight back.
    for (Row r : {Row{0.5f, 2.f}, Row{1.f, 3.f}, Row{0.f, 1.f}, Row{0.25f, 1.5f}, Row{7.f, 3.f}}) {
        anim->SetLayerWeight(1, r.weight);
        h.Step(1);
        EXPECT_FLOAT_EQ(arm->transform().LocalPosition().x, r.arm) << "weight " << r.weight;
        EXPECT_FLOAT_EQ(body->transform().LocalPosition().x, 10.f);
    }
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1.f);  // clamped
    EXPECT_EQ(anim->GetLayerIndex("Upper"), 1);
    // An unknown layer name gives -1, not an error value that could be mistaken for the base layer
    // 0.
    EXPECT_EQ(anim->GetLayerIndex("Legs"), -1);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.f);
}

// ---------------------------------------------------------------- overrides

TEST_F(AnimatorPose, AnOverrideControllerSwapsClipsAndKeepsTheStateMachine) {
    // The two clips hold different x values, 1 and 5, so the position alone tells which clip a
    // "Walk" state is really playing.
    AnimationClip& walk = HoldX("Walk", 1.f);
    AnimationClip& fancy = HoldX("FancyWalk", 5.f);
    ctrl.AddParameter("Go", P::Trigger);
    AnimatorLayer& l = ctrl.AddLayer("Base");
    l.AddState("Idle");
    l.AddState("Walk", &walk);
    l.AddTransition("Idle", "Walk").When("Go");
    AnimatorOverrideController over;
    over.controller = &ctrl;
    ASSERT_TRUE(over.Override("Walk", &fancy));
    // Nothing in the controller is called "Run", so the override is refused and the call returns
    // false.
    EXPECT_FALSE(over.Override("Run", &fancy));

    auto* plain = hero->AddComponent<Animator>(&ctrl);
    GameObject* other = h.Create("Other");
    auto* skinned = other->AddComponent<Animator>(&over);
    plain->SetTrigger("Go");
    skinned->SetTrigger("Go");
    // One step is enough to enter "Idle", take the trigger and pose the object from "Walk". The
    // skinned animator reports the state as "Walk" although it plays "FancyWalk": only the clip is
    // replaced, while states, transitions and parameters come from ctrl.
    h.Step(1);
    EXPECT_TRUE(skinned->GetCurrentStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(X(hero), 1.f);
    EXPECT_FLOAT_EQ(X(other), 5.f);

    // Swapping the controller starts the new one from its defaults.
    plain->SetController(&over);
    // Read before any step: the reset from "Walk" to "Idle" happens inside SetController. Play is
    // then needed to get back to "Walk", where x = 5 shows the override in use.
    EXPECT_TRUE(plain->GetCurrentStateInfo(0).IsName("Idle"));
    plain->Play("Walk");
    h.Step(1);
    EXPECT_FLOAT_EQ(X(hero), 5.f);
}

// ---------------------------------------------------------------- events

class AnimatorEvents : public AnimTest {
protected:
    // Two receivers on one object show that an event goes to each component that has the
    // operation, not just the first one found.
    void SetUp() override {
        obj = h.Create("Shooter");
        rx = obj->AddComponent<EventReceiver>();
        second = obj->AddComponent<EventReceiver>();
        obj->AddComponent<Fader>();  // has no such operations
    }
    Animator* Run(AnimationClip& clip) {
        ctrl.AddLayer("Base").AddState("Shoot", &clip);
        return obj->AddComponent<Animator>(&ctrl);
    }
    AnimatorController ctrl;
    GameObject* obj = nullptr;
    EventReceiver* rx = nullptr;
    EventReceiver* second = nullptr;
};

TEST_F(AnimatorEvents, CallTheOperationWithItsArgumentOnEveryComponentThatHasIt) {
    // The clip loops every 30 frames. The events are added out of time order, the later one first,
    // and must still fire by their time. The checks stand at least one frame away from frame 15,
    // where "Hit" is due, and from frame 30, where the loop wraps, so rounding of the frame time
    // cannot change the result.
    AnimationClip& clip = Clip("shoot", 0.5f, true);
    clip.AddEvent(0.25f, "Hit", OpArg(7));
    clip.AddEvent(0.f, "Say", OpArg("start"));
    Run(clip);

    // Entering the state already fires an event placed at time 0, though no time has passed yet.
    h.Step(1);
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"Say(start)"}));
    h.Step(13);  // 13/60 s: not yet
    EXPECT_EQ(rx->calls.size(), 1u);
    h.Step(3);  // 16/60 s
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"Say(start)", "Hit(7)"}));
    EXPECT_EQ(second->calls, rx->calls);
    // The loop wraps at 30 frames: the start event again, then the hit.
    h.Step(15);
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"Say(start)", "Hit(7)", "Say(start)"}));
    // The state is now 46 frames old, which is frame 16 of the second loop, so "Hit" has fired
    // again.
    h.Step(15);
    EXPECT_EQ(rx->calls.size(), 4u);
    EXPECT_EQ(rx->calls.back(), "Hit(7)");
}

TEST_F(AnimatorEvents, AStepOverManyLoopsFiresEachEventOnce) {
    AnimationClip& clip = Clip("fast", 0.1f, true);
    clip.AddEvent(0.05f, "Ping");
    auto* anim = Run(clip);
    // Each step passes the event's time ten times but may fire it only once. The entering step
    // stays at time 0 and fires nothing, so three steps give two calls, where firing per loop
    // would give twenty.
    anim->speed = 60.f;  // 1 s of clip time a frame: ten loops
    h.Step(3);           // enters, then two such steps
    EXPECT_EQ(rx->calls.size(), 2u);
}

// The time stays at the clip's end for the remaining frames. An event at exactly that time must be
// neither missed on arrival nor fired again in each later frame.
TEST_F(AnimatorEvents, AnEventAtTheEndOfAClipThatStopsThereFiresOnce) {
    Clip("once", 0.5f).AddEvent(0.5f, "Ping");
    // Clip() keeps the clip it makes at the back of clips_, which is how it is reached here after
    // the chained AddEvent.
    Run(*clips_.back());
    h.Step(120);
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"Ping()"}));
}

// The 0.1 s loop passes the event about ten times in 60 frames, but the missing operation is
// reported once.
TEST_F(AnimatorEvents, AnEventNobodyTakesIsLoggedOnce) {
    Clip("lost", 0.1f, true).AddEvent(0.05f, "FootReach", OpArg(1));
    Run(*clips_.back());
    h.Step(60);
    EXPECT_EQ(logs.Count("has the operation 'FootReach'"), 1);
}

// Both events are due in the same entering step. "Hide" makes the object inactive, so "Ping" must
// be dropped, even though it was already due.
TEST_F(AnimatorEvents, AnEventThatHidesTheObjectEndsTheStep) {
    AnimationClip& clip = Clip("vanish", 1.f);
    clip.AddEvent(0.f, "Hide");
    clip.AddEvent(0.f, "Ping");
    auto* anim = Run(clip);
    h.Step(1);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"Hide()"}));
    obj->SetActive(true);  // back from a pool: from the start
    h.Step(1);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Shoot"));
    // After reactivation the clip starts again at time 0, so "Hide" fires a second time and "Ping"
    // is again cut off: two calls in total, not three or four.
    EXPECT_EQ(rx->calls.size(), 2u);
}

// ---------------------------------------------------------------- state behaviours

std::vector<std::string>* g_calls = nullptr;

struct Recorder : StateMachineBehaviour {
    std::string tag = "?";
    // Multiplies the time in the recorded text, so a value loaded into this field shows up in the
    // output.
    float scale = 1.f;
    int updates = 0;
    // Adds one line such as "A enter Walk n=0.000 len=1.00 L0" to the list behind g_calls. That
    // pointer must be set before a Recorder runs, which the Behaviours fixture does in SetUp.
    void Note(const char* what, const StateInfo& info, int layer) {
        g_calls->push_back(fmt::format("{} {} {} n={:.3f} len={:.2f} L{}", tag, what, info.name,
                                       info.normalizedTime * scale, info.length, layer));
    }
    void OnStateEnter(Animator&, const StateInfo& i, int layer) override { Note("enter", i, layer); }
    void OnStateUpdate(Animator&, const StateInfo& i, int layer) override {
        ++updates;
        // Only the first two updates are written down, which keeps the expected lists short. The
        // counter still covers them all.
        if (updates <= 2) Note("update", i, layer);
    }
    void OnStateExit(Animator&, const StateInfo& i, int layer) override { Note("exit", i, layer); }
    // These names are the keys under which a loader looks up the values.
    void Fields(FieldVisitor& v) override {
        v.Field("tag", tag);
        v.Field("scale", scale);
    }
};

// Blends its layer's weight towards a target while its state plays.
struct LayerFade : StateMachineBehaviour {
    float target = 1.f;
    // normalizedTime goes on past 1 when a clip loops, so it is capped; without that, the weight
    // would overshoot the target from the second loop on.
    void OnStateUpdate(Animator& a, const StateInfo& i, int layer) override {
        a.SetLayerWeight(layer, std::min(i.normalizedTime, 1.f) * target);
    }
};

// Just enough of a content loader: a type name and a flat set of values.
class FlatLoader final : public FieldVisitor {
public:
    std::map<std::string, std::string> strings;
    std::map<std::string, float> floats;
    void Value(std::string_view n, bool&) override { (void)n; }
    void Value(std::string_view, int&) override {}
    void Value(std::string_view n, float& v) override {
        // A name without an entry leaves the field as it was, so defaults survive a partial load.
        if (auto it = floats.find(std::string(n)); it != floats.end()) v = it->second;
    }
    void Value(std::string_view n, std::string& v) override {
        if (auto it = strings.find(std::string(n)); it != strings.end()) v = it->second;
    }
    void Value(std::string_view, Vector2&) override {}
    void Value(std::string_view, Vector3&) override {}
    void Value(std::string_view, Vector4&) override {}
    void Value(std::string_view, Quaternion&) override {}
    void Value(std::string_view, Colour&) override {}
    void Value(std::string_view, AnimationCurve&) override {}
    void Value(std::string_view, OpArg&) override {}
    void Enum(std::string_view, int&, const EnumInfo&) override {}
    void ObjectRef(std::string_view, const RefSlot&) override {}
    void AssetRef(std::string_view, const AssetSlot&) override {}
    // Lists and records are answered with false, since the flat maps above have no nesting to
    // offer.
    bool BeginList(std::string_view, size_t&) override { return false; }
    void EndList() override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
};

class Behaviours : public AnimTest {
protected:
    // Behaviours can be created from a type name only once that name is registered. The call list
    // belongs to the fixture object, so each test starts with an empty one, and TearDown clears
    // the pointer before the list goes away.
    void SetUp() override {
        g_calls = &calls;
        StateBehaviours::Register<Recorder>("Recorder");
        StateBehaviours::Register<LayerFade>("LayerFade");
    }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(Behaviours, AreToldOfEnterUpdatesAndExitWithTimeAndLength) {
    AnimatorController ctrl;
    ctrl.AddParameter("Go", P::Trigger);
    AnimatorLayer& l = ctrl.AddLayer("Base");
    // A 2 s clip at double speed: a 1 s state.
    AnimatorState& walk = l.AddState("Walk", &Clip("walk", 2.f, true), 2.f);
    // The tag is set on the controller's prototype, and the animator's own instance carries it
    // too.
    walk.AddBehaviour<Recorder>("Recorder").tag = "A";
    l.AddState("Stop");
    l.AddTransition("Walk", "Stop").When("Go");
    auto* anim = h.Create("Walker")->AddComponent<Animator>(&ctrl);

    // The first step only enters; the other 30 each bring an update. The next step moves on to
    // 31/60 = 0.517 and leaves the state with an exit call but no further update, which is why the
    // count below stays at 30.
    h.Step(31);
    anim->SetTrigger("Go");
    h.Step(1);
    h.Step(5);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "A enter Walk n=0.000 len=1.00 L0",
                         "A update Walk n=0.017 len=1.00 L0",
                         "A update Walk n=0.033 len=1.00 L0",
                         "A exit Walk n=0.517 len=1.00 L0",
                     }));
    EXPECT_EQ(anim->GetBehaviour<Recorder>()->updates, 30);
}

TEST_F(Behaviours, ComeFromTheirTypeNameWithLoadedFieldsAndEachAnimatorHasItsOwn) {
    StateBehaviourSpec entry;
    FlatLoader loader;
    loader.strings["class"] = "Recorder";
    loader.strings["tag"] = "Loaded";
    loader.floats["scale"] = 10.f;
    // One loader serves both levels: "class" selects the type and creates the prototype, then
    // "tag" and "scale" fill that prototype's fields.
    entry.Fields(loader);
    ASSERT_NE(entry.prototype, nullptr);

    AnimatorController ctrl;
    ctrl.AddLayer("Base").AddState("Walk", &Clip("walk", 1.f, true)).behaviours.push_back(entry);
    // The behaviour was pushed straight into the state's list instead of through AddBehaviour, so
    // the controller has to be told that it changed.
    ctrl.Changed();
    auto* a = h.Create("a")->AddComponent<Animator>(&ctrl);
    auto* b = h.Create("b")->AddComponent<Animator>(&ctrl);
    // One step enters and one updates. The update is at 1/60 of the clip, and the loaded scale of
    // 10 turns 0.0167 into the 0.167 expected below.
    h.Step(2);
    EXPECT_EQ(calls.front(), "Loaded enter Walk n=0.000 len=1.00 L0");
    EXPECT_EQ(calls.back(), "Loaded update Walk n=0.167 len=1.00 L0");  // scaled by the loaded field
    Recorder* ra = a->GetBehaviour<Recorder>();
    Recorder* rb = b->GetBehaviour<Recorder>();
    ASSERT_TRUE(ra && rb);
    EXPECT_NE(ra, rb);
    // An instance shared by both animators would have counted 2 here.
    EXPECT_EQ(ra->updates, 1);
    EXPECT_EQ(rb->updates, 1);

    StateBehaviourSpec unknown;
    loader.strings["class"] = "Nope";
    unknown.Fields(loader);
    EXPECT_EQ(unknown.prototype, nullptr);
    // An entry without a prototype must not stop the state from running. Two animators play it for
    // two frames, yet the unknown name is logged once.
    ctrl.layers[0].states[0].behaviours.push_back(unknown);
    ctrl.Changed();
    h.Step(2);
    EXPECT_EQ(logs.Count("unknown state behaviour 'Nope'"), 1);
}

// A pooled character comes back (disabled, then enabled again) with its
// behaviours set back to their prototypes, in the same instances.
TEST_F(Behaviours, ComeBackAsTheirPrototypesWhenTheAnimatorIsShownAgain) {
    AnimatorController ctrl;
    ctrl.AddLayer("Base").AddState("Walk", &Clip("walk", 1.f, true)).AddBehaviour<Recorder>("Recorder").tag = "W";
    GameObject* g = h.Create("walker");
    auto* a = g->AddComponent<Animator>(&ctrl);
    h.Step(3);
    Recorder* first = a->GetBehaviour<Recorder>();
    ASSERT_NE(first, nullptr);
    first->tag = "changed in play";
    EXPECT_EQ(first->updates, 2);
    g->SetActive(false);
    g->SetActive(true);
    h.Step(1);
    Recorder* again = a->GetBehaviour<Recorder>();
    EXPECT_EQ(again, first) << "kept, not made again";
    EXPECT_EQ(again->tag, "W");
    EXPECT_EQ(again->updates, 0) << "entered afresh: no update yet";
    EXPECT_EQ(calls.back(), "W enter Walk n=0.000 len=1.00 L0");
}

TEST_F(Behaviours, CanDriveTheirLayerWeight) {
    AnimatorController ctrl;
    ctrl.AddLayer("Base").AddState("Stand", &HoldX("stand", 0.f));
    AnimatorState& aim = ctrl.AddLayer("Upper", 0.f).AddState("Aim", &HoldX("aim", 4.f, 1.f));
    // AddBehaviour by name returns the base type. The cast holds because SetUp registered
    // "LayerFade" for exactly this class.
    static_cast<LayerFade*>(aim.AddBehaviour("LayerFade"))->target = 0.5f;
    GameObject* g = h.Create("Aimer");
    auto* anim = g->AddComponent<Animator>(&ctrl);
    h.Step(31);  // the enter frame, then 30 updates: half way
    EXPECT_NEAR(anim->GetLayerWeight(1), 0.25f, 1e-3);
    // Now 1.5 loops in, the capped time gives the full target of 0.5. With 0 on the base layer and
    // 4 on the upper one, x = 4 * 0.5 = 2.
    h.Step(60);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.5f);
    EXPECT_FLOAT_EQ(X(g), 2.f);
}

// Play is called while the animator is still entering "A", so it must cope with a state change
// from inside its own callback. Jumper records nothing, which makes B's enter the first entry. "B"
// has no clip and reports a length of 1.
TEST_F(Behaviours, PlayFromABehaviourTakesEffectAndLeavesTheStateProperly) {
    struct Jumper : StateMachineBehaviour {
        void OnStateEnter(Animator& a, const StateInfo&, int) override { a.Play("B"); }
    };
    AnimatorController ctrl;
    AnimatorLayer& l = ctrl.AddLayer("Base");
    l.AddState("A").AddBehaviour<Jumper>();
    l.AddState("B").AddBehaviour<Recorder>().tag = "B";
    auto* anim = h.Create("j")->AddComponent<Animator>(&ctrl);
    h.Step(3);
    EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("B"));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "B enter B n=0.000 len=1.00 L0");
}

}  // namespace
}  // namespace engine::test
