#include "engine/anim/controller.h"

#include <cmath>

#include "engine/anim/clip.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace engine {

int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast stops bytes above 127 from being sign-extended where char is signed, so a UTF-8
        // name gets the same hash on every platform.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

const EnumInfo& EnumInfoOf(AnimatorParameterType) {
    // The numbers are the enumerators' values in declaration order; a change to the enum has to be
    // matched here, and the same goes for the two tables below.
    static const EnumInfo info{{{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}}};
    return info;
}
const EnumInfo& EnumInfoOf(ConditionMode) {
    static const EnumInfo info{
        {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}}};
    return info;
}
const EnumInfo& EnumInfoOf(StateLoop) {
    static const EnumInfo info{{{"FromClip", 0}, {"Loop", 1}, {"Once", 2}}};
    return info;
}

void AnimatorParameter::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("default", defaultValue);
}

void AnimatorCondition::Fields(FieldVisitor& v) {
    v.Field("parameter", parameter);
    v.Field("mode", mode);
    v.Field("threshold", threshold);
}

void AnimatorTransition::Fields(FieldVisitor& v) {
    v.Field("to", to);
    v.Field("conditions", conditions);
    v.Field("hasExitTime", hasExitTime);
    v.Field("exitTime", exitTime);
    v.Field("duration", duration);
    v.Field("canTransitionToSelf", canTransitionToSelf);
}

AnimatorTransition& AnimatorTransition::When(std::string parameter, ConditionMode mode, float threshold) {
    conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}

void StateBehaviourSpec::Fields(FieldVisitor& v) {
    v.Field("class", type);
    // A loader has just set the type: make the matching prototype to take
    // the fields that follow.
    if ((!prototype || prototypeType != type) && !type.empty()) {
        if (const StateBehaviours::Entry* e = StateBehaviours::Find(type)) {
            prototype = e->create();
            clone = e->clone;
            assign = e->assign;
            prototypeType = type;
        }
    }
    if (prototype) prototype->Fields(v);
}

void AnimatorState::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("clip", clip);
    v.Field("speed", speed);
    v.Field("loop", loop);
    v.Field("behaviours", behaviours);
    v.Field("transitions", transitions);
}

AnimatorTransition& AnimatorState::AddTransition(std::string target) {
    transitions.emplace_back();
    transitions.back().to = std::move(target);
    return transitions.back();
}

StateMachineBehaviour* AnimatorState::AddBehaviour(const std::string& typeName) {
    const StateBehaviours::Entry* e = StateBehaviours::Find(typeName);
    if (!e) {
        Log::Warningf("Animator state '{}': no state behaviour type '{}'", name, typeName);
        return nullptr;
    }
    std::shared_ptr<StateMachineBehaviour> proto = e->create();
    StateMachineBehaviour* raw = proto.get();
    behaviours.push_back({typeName, std::move(proto), e->clone, typeName, e->assign});
    return raw;
}

void AnimatorLayer::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("weight", weight);
    v.Field("defaultState", defaultState);
    v.Field("states", states);
    v.Field("anyStateTransitions", anyStateTransitions);
}

AnimatorState& AnimatorLayer::AddState(std::string stateName, AnimationClip* clip, float speed) {
    states.emplace_back();
    AnimatorState& s = states.back();
    s.name = std::move(stateName);
    s.clip = clip;
    s.speed = speed;
    return s;
}

AnimatorTransition& AnimatorLayer::AddTransition(const std::string& from, std::string to) {
    AnimatorState* s = FindState(from);
    if (!s) {
        // Kept, so the mistake shows up when the controller is compiled.
        s = &AddState(from);
        Log::Warningf("Animator layer '{}': transition from the unknown state '{}' (added empty)", name,
                      from);
    }
    return s->AddTransition(std::move(to));
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string to) {
    anyStateTransitions.emplace_back();
    anyStateTransitions.back().to = std::move(to);
    return anyStateTransitions.back();
}

// The first of two states with the same name is found, which is also the one Compile maps the name
// to.
AnimatorState* AnimatorLayer::FindState(std::string_view stateName) {
    for (AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

void AnimatorController::Fields(FieldVisitor& v) {
    v.Field("parameters", parameters);
    v.Field("layers", layers);
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
    parameters.push_back({std::move(name), type, defaultValue});
    Changed();
    return *this;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
    layers.emplace_back();
    layers.back().name = std::move(name);
    // The new layer is already in the list, so a size of 1 means it is the first.
    layers.back().weight = layers.size() == 1 ? 1.f : weight;
    Changed();
    return layers.back();
}

// Counts as a change because the caller gets a layer it can edit. Edits made through a reference
// kept past the next Compile need another call to Changed. An index past the end gives the last
// layer: with two layers, 5 gives layer 1.
AnimatorLayer& AnimatorController::Layer(size_t index) {
    Changed();
    if (layers.empty()) AddLayer("Base Layer");
    return layers[std::min(index, layers.size() - 1)];
}

// Works in two passes per layer, states first and then transitions. A change leads to a new object
// and leaves the old one as it was, so a caller still holding an earlier result can go on using
// it. Mistakes in the content are logged and worked around; none of them makes the compile fail.
std::shared_ptr<const CompiledController> AnimatorController::Compile() const {
    if (compiled_ && compiledVersion_ == version_) return compiled_;
    auto c = std::make_shared<CompiledController>();
    const std::string& who = Name().empty() ? Path() : Name();
    auto problem = [&](const std::string& text) { Log::Warningf("Animator controller '{}': {}", who, text); };

    c->parameters = parameters;
    for (size_t i = 0; i < parameters.size(); ++i) {
        int h = AnimatorHash(parameters[i].name);
        // emplace leaves an existing entry alone, so the first index stays. The later parameter
        // keeps its place in the list, which keeps the indices in line with the authored ones.
        if (!c->parameterByHash.emplace(h, static_cast<int>(i)).second)
            problem(fmt::format("parameter '{}' is listed twice; the first one counts", parameters[i].name));
    }
    auto compileTransition = [&](const AnimatorLayer& layer, const CompiledController::Layer& cl,
                                 const AnimatorTransition& t, const std::string& from) {
        CompiledController::Transition out;
        auto it = cl.stateByHash.find(AnimatorHash(t.to));
        if (it == cl.stateByHash.end()) {
            problem(fmt::format("transition from '{}' to the missing state '{}' in layer '{}' is ignored",
                                from, t.to, layer.name));
            // Still has `to` at -1, which tells the callers below to drop the transition.
            return out;
        }
        out.to = it->second;
        out.hasExitTime = t.hasExitTime;
        out.exitTime = t.exitTime;
        // A negative duration becomes 0, a switch at once.
        out.duration = std::max(0.f, t.duration);
        out.canTransitionToSelf = t.canTransitionToSelf;
        for (const AnimatorCondition& cond : t.conditions) {
            CompiledController::Condition cc;
            cc.mode = cond.mode;
            cc.threshold = cond.threshold;
            auto p = c->parameterByHash.find(AnimatorHash(cond.parameter));
            if (p == c->parameterByHash.end()) {
                problem(fmt::format(
                    "transition from '{}' to '{}' tests the unknown parameter '{}' and never fires", from,
                    t.to, cond.parameter));
            } else {
                cc.parameter = p->second;
            }
            // Added even when its parameter is -1. Without it, a transition that tests a known and
            // an unknown parameter would fire on the known one alone.
            out.conditions.push_back(cc);
        }
        return out;
    };

    for (const AnimatorLayer& layer : layers) {
        CompiledController::Layer cl;
        cl.name = layer.name;
        // Repeats the rule of AddLayer for layers that were loaded or added to the list directly.
        cl.weight = c->layers.empty() ? 1.f : layer.weight;
        for (const AnimatorState& s : layer.states) {
            CompiledController::State cs;
            cs.name = s.name;
            cs.hash = AnimatorHash(s.name);
            cs.clip = s.clip;
            cs.speed = s.speed;
            cs.loop = s.loop;
            for (const StateBehaviourSpec& b : s.behaviours) {
                // Only the behaviour is left out when it has no prototype or no clone function;
                // the state itself stays.
                if (b.prototype && b.clone) {
                    cs.behaviours.push_back(b);
                } else {
                    problem(fmt::format("state '{}' names the unknown state behaviour '{}'", s.name, b.type));
                }
            }
            // The index is the size before the push. A duplicate is still pushed, though its name
            // leads to the first one, because the transition pass relies on cl.states[i] matching
            // layer.states[i].
            if (!cl.stateByHash.emplace(cs.hash, static_cast<int>(cl.states.size())).second)
                problem(fmt::format("state '{}' is listed twice in layer '{}'", s.name, layer.name));
            cl.states.push_back(std::move(cs));
        }
        // Needs the finished stateByHash, since a transition may lead to a state further down the
        // list: with Idle at 0 and Run at 1, Idle's transition to Run could not be resolved while
        // Idle was being added.
        for (size_t i = 0; i < layer.states.size(); ++i) {
            for (const AnimatorTransition& t : layer.states[i].transitions) {
                auto ct = compileTransition(layer, cl, t, layer.states[i].name);
                if (ct.to >= 0) cl.states[i].transitions.push_back(std::move(ct));
            }
        }
        for (const AnimatorTransition& t : layer.anyStateTransitions) {
            auto ct = compileTransition(layer, cl, t, "Any State");
            if (ct.to >= 0) cl.anyState.push_back(std::move(ct));
        }
        // A layer without states keeps -1 as its default. With the states Idle and Run, the
        // default "Run" gives 1, none gives 0, and "Jump" logs a problem and gives 0.
        if (!cl.states.empty()) {
            cl.defaultState = 0;
            if (!layer.defaultState.empty()) {
                auto it = cl.stateByHash.find(AnimatorHash(layer.defaultState));
                if (it != cl.stateByHash.end()) {
                    cl.defaultState = it->second;
                } else {
                    problem(fmt::format("default state '{}' of layer '{}' is missing; using '{}'",
                                        layer.defaultState, layer.name, cl.states[0].name));
                }
            }
        }
        c->layers.push_back(std::move(cl));
    }
    compiled_ = std::move(c);
    compiledVersion_ = version_;
    return compiled_;
}

void ClipOverride::Fields(FieldVisitor& v) {
    v.Field("original", original);
    v.Field("replacement", replacement);
}

void AnimatorOverrideController::Fields(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("overrides", overrides);
}

// An override without a replacement is passed over, so the clip can come back unchanged.
AnimationClip* AnimatorOverrideController::ResolveClip(AnimationClip* clip) const {
    if (!clip) return nullptr;
    for (const ClipOverride& o : overrides)
        if (o.original == clip && o.replacement) return o.replacement;
    return clip;
}

AnimatorOverrideController& AnimatorOverrideController::Override(AnimationClip* original,
                                                                 AnimationClip* replacement) {
    // An existing entry is changed in place, so repeated calls for one clip do not pile up. With a
    // single entry for a clip, giving null as its replacement brings the original back.
    for (ClipOverride& o : overrides) {
        if (o.original == original) {
            o.replacement = replacement;
            ++version_;
            return *this;
        }
    }
    overrides.push_back({original, replacement});
    ++version_;
    return *this;
}

bool AnimatorOverrideController::Override(std::string_view originalName, AnimationClip* replacement) {
    if (!controller) return false;
    for (const AnimatorLayer& l : controller->layers) {
        for (const AnimatorState& s : l.states) {
            // Stops at the first state with a clip of that name. The override is stored by clip
            // pointer, so it also holds for other states that use the same clip.
            if (s.clip && s.clip->Name() == originalName) {
                Override(s.clip, replacement);
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine
