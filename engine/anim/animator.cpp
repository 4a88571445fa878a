#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/clip.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// A state without a clip still keeps time (for exit times), as one second.
constexpr double kEmptyStateLength = 1.0;
}  // namespace

Animator::~Animator() = default;

void Animator::Fields(FieldVisitor& v) {
    AnimatedComponent::Fields(v);
    v.Field("controller", controller);
    v.Field("speed", speed);
}

void Animator::Created() {
    AnimatedComponent::Created();
    // Built with its object, pooled copies included, rather than at its first step in play.
    if (controller && controller->BaseController()) EnsureLive();
}

void Animator::Disabled() {
    if (updating_) {
        resetPending_ = true;
        return;
    }
    spare_ = std::move(live_);
}

// During a step only the last controller passed is remembered, and the `controller` field keeps
// the old one until Animate finishes. The new controller starts from its own default parameters
// and states.
void Animator::SetController(RuntimeAnimatorController* c) {
    if (updating_) {
        controllerPending_ = true;
        pendingController_ = c;
        return;
    }
    controller = c;
    live_.reset();
}

// Forgets the bound targets together with their resting values, which otherwise survive a change
// of controller. State progress and parameters are not touched.
void Animator::Rebind() {
    if (updating_) {
        rebindPending_ = true;
        return;
    }
    bindings_.Clear();
}

// Built on first use and kept, so a later rename of the object does not show in the messages.
const std::string& Animator::Who() {
    if (who_.empty()) who_ = fmt::format("Animator on '{}'", gameObject() ? gameObject()->Name() : "?");
    return who_;
}

// Gate for every public call that needs live_: true means live_ exists. A changed controller
// version causes a rebuild, which puts parameters, weights and states back to their defaults.
bool Animator::EnsureLive() {
    if (!controller || !controller->BaseController()) {
        if (live_) live_.reset();
        log_.Warn(fmt::format("{} has no animator controller", Who()));
        return false;
    }
    if (live_ && live_->source == controller && live_->version == controller->Version()) return true;
    if (updating_ && live_) return true;  // never rebuild under a running step
    BuildLive();
    return true;
}

Animator::Param Animator::StartValue(const AnimatorParameter& p) {
    Param x;
    x.type = p.type;
    if (p.type == AnimatorParameterType::Float) {
        x.f = p.defaultValue;
    } else if (p.type == AnimatorParameterType::Int) {
        x.i = static_cast<int>(std::lround(p.defaultValue));
    } else {
        x.i = p.defaultValue != 0.f ? 1 : 0;
    }
    return x;
}

bool Animator::ResetSpare() {
    Live* live = spare_.get();
    if (!live || live->source != controller || live->version != controller->Version()) return false;
    const CompiledController& cc = *live->compiled;
    if (live->params.size() != cc.parameters.size() || live->layers.size() != cc.layers.size()) return false;
    // State behaviours keep their own state: each is set back to its
    // prototype in place (pooled animals with idle behaviours come back all
    // the time); a type that cannot be assigned gets a fresh copy instead.
    for (size_t i = 0; i < cc.layers.size(); ++i) {
        const CompiledController::Layer& l = cc.layers[i];
        if (live->layers[i].states.size() != l.states.size()) return false;
        for (size_t k = 0; k < l.states.size(); ++k) {
            const auto& specs = l.states[k].behaviours;
            if (live->layers[i].states[k].behaviours.size() != specs.size()) return false;
            for (const StateBehaviourSpec& b : specs)
                if (!b.assign || !b.prototype) return false;
        }
    }
    for (size_t i = 0; i < cc.parameters.size(); ++i) live->params[i] = StartValue(cc.parameters[i]);
    for (size_t i = 0; i < cc.layers.size(); ++i) {
        const CompiledController::Layer& l = cc.layers[i];
        LayerLive& ll = live->layers[i];
        if (ll.states.size() != l.states.size()) return false;
        std::vector<std::pair<int, double>> pending = std::move(ll.pendingExit);
        std::vector<StateSlot> states = std::move(ll.states);
        ll = LayerLive{};
        ll.weight = l.weight;
        ll.current = l.defaultState;
        pending.clear();
        ll.pendingExit = std::move(pending);
        ll.states = std::move(states);
        for (size_t k = 0; k < l.states.size(); ++k) {
            ll.states[k].clip = controller->ResolveClip(l.states[k].clip);
            const auto& specs = l.states[k].behaviours;
            for (size_t b = 0; b < specs.size(); ++b) specs[b].assign(*ll.states[k].behaviours[b], *specs[b].prototype);
        }
    }
    live_ = std::move(spare_);
    return true;
}

void Animator::BuildLive() {
    if (ResetSpare()) return;
    spare_.reset();
    auto live = std::make_unique<Live>();
    live->source = controller;
    live->version = controller->Version();
    live->compiled = controller->BaseController()->Compile();
    const CompiledController& cc = *live->compiled;
    for (const AnimatorParameter& p : cc.parameters) live->params.push_back(StartValue(p));
    for (const CompiledController::Layer& l : cc.layers) {
        LayerLive ll;
        ll.weight = l.weight;
        ll.current = l.defaultState;
        for (const CompiledController::State& s : l.states) {
            StateSlot slot;
            slot.clip = controller->ResolveClip(s.clip);
            for (const StateBehaviourSpec& b : s.behaviours) slot.behaviours.push_back(b.clone(*b.prototype));
            ll.states.push_back(std::move(slot));
        }
        ll.pendingExit.reserve(2);  // the current state and the next
        live->layers.push_back(std::move(ll));
    }
    // Bindings stay: they hold the resting values from before any clip played.
    // Every clip the controller can play is looked up now, so that a state's
    // first entry in play finds its targets ready.
    GameObject& root = *gameObject();
    for (const LayerLive& l : live->layers)
        for (const StateSlot& slot : l.states)
            if (slot.clip) bindings_.Prepare(*slot.clip, root, log_, Who());
    const size_t n = bindings_.Count();
    scratchA_.resize(n);
    scratchB_.resize(n);
    mask_.reserve(n);
    live_ = std::move(live);
}

// ---------------------------------------------------------------- parameters

Animator::Param* Animator::FindParam(int hash, std::string_view name, bool numeric,
                                     AnimatorParameterType type) {
    if (!EnsureLive()) return nullptr;
    auto it = live_->compiled->parameterByHash.find(hash);
    auto label = [&] { return name.empty() ? fmt::format("#{}", hash) : fmt::format("'{}'", name); };
    if (it == live_->compiled->parameterByHash.end()) {
        log_.Warn(fmt::format("{}: no parameter {}", Who(), label()));
        return nullptr;
    }
    Param& p = live_->params[static_cast<size_t>(it->second)];
    bool boolish = [](AnimatorParameterType t) {
        return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
    }(p.type);
    bool ok = numeric ? p.type == type : boolish;  // bools and triggers share their setters
    if (!ok) {
        log_.Warn(fmt::format("{}: parameter {} is not of the type used", Who(), label()));
        return nullptr;
    }
    return &p;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(AnimatorHash(name), name, true, AnimatorParameterType::Float)) p->f = value;
}
void Animator::SetFloat(int hash, float value) {
    if (Param* p = FindParam(hash, {}, true, AnimatorParameterType::Float)) p->f = value;
}
float Animator::GetFloat(std::string_view name) {
    Param* p = FindParam(AnimatorHash(name), name, true, AnimatorParameterType::Float);
    return p ? p->f : 0.f;
}
float Animator::GetFloat(int hash) {
    Param* p = FindParam(hash, {}, true, AnimatorParameterType::Float);
    return p ? p->f : 0.f;
}
void Animator::SetInt(std::string_view name, int value) {
    if (Param* p = FindParam(AnimatorHash(name), name, true, AnimatorParameterType::Int)) p->i = value;
}
void Animator::SetInt(int hash, int value) {
    if (Param* p = FindParam(hash, {}, true, AnimatorParameterType::Int)) p->i = value;
}
int Animator::GetInt(std::string_view name) {
    Param* p = FindParam(AnimatorHash(name), name, true, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
int Animator::GetInt(int hash) {
    Param* p = FindParam(hash, {}, true, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(AnimatorHash(name), name, false, AnimatorParameterType::Bool)) p->i = value;
}
void Animator::SetBool(int hash, bool value) {
    if (Param* p = FindParam(hash, {}, false, AnimatorParameterType::Bool)) p->i = value;
}
bool Animator::GetBool(std::string_view name) {
    Param* p = FindParam(AnimatorHash(name), name, false, AnimatorParameterType::Bool);
    return p && p->i != 0;
}
bool Animator::GetBool(int hash) {
    Param* p = FindParam(hash, {}, false, AnimatorParameterType::Bool);
    return p && p->i != 0;
}
// A trigger is a stored 1 that stays set until a transition testing it is taken or ResetTrigger
// clears it. It can therefore be set well before the transition is able to fire.
void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::SetTrigger(int hash) {
    SetBool(hash, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}
void Animator::ResetTrigger(int hash) {
    SetBool(hash, false);
}

bool Animator::HasParameter(std::string_view name) {
    return EnsureLive() && live_->compiled->parameterByHash.count(AnimatorHash(name)) > 0;
}

// ---------------------------------------------------------------- layers and states

int Animator::LayerCount() {
    return EnsureLive() ? static_cast<int>(live_->layers.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) {
    if (!EnsureLive()) return -1;
    const auto& layers = live_->compiled->layers;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

Animator::LayerLive* Animator::LayerAt(int layer) {
    if (!EnsureLive()) return nullptr;
    if (layer < 0 || layer >= static_cast<int>(live_->layers.size())) {
        log_.Warn(fmt::format("{}: no layer {}", Who(), layer));
        return nullptr;
    }
    return &live_->layers[static_cast<size_t>(layer)];
}

float Animator::GetLayerWeight(int layer) {
    LayerLive* l = LayerAt(layer);
    return l ? l->weight : 0.f;
}

// The weight lives in live_, so disabling the animator or changing its controller brings back the
// controller's own value.
void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerLive* l = LayerAt(layer)) l->weight = std::clamp(weight, 0.f, 1.f);
}

const CompiledController::State& Animator::StateAt(int layer, int state) const {
    return live_->compiled->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

double Animator::StateLength(int layer, int state) const {
    const AnimationClip* clip =
        live_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].clip;
    return clip ? clip->Length() : kEmptyStateLength;
}

// The state's own setting wins over the clip's. A state without a clip that defers to it does not
// loop.
bool Animator::StateLoops(int layer, int state) const {
    const CompiledController::State& s = StateAt(layer, state);
    if (s.loop != StateLoop::FromClip) return s.loop == StateLoop::Loop;
    const AnimationClip* clip =
        live_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].clip;
    return clip && clip->loop;
}

// normalizedTime is not wrapped: 3 s into a 2 s clip gives 1.5, so its whole part counts finished
// loops. length is the playing time at the state's speed, so 2 s at speed 0.5 reports 4 s; speed 0
// reports the plain clip length. A negative state, as when no transition runs, gives a default
// info.
StateInfo Animator::MakeInfo(int layer, int state, double time) const {
    StateInfo info;
    if (state < 0) return info;
    const CompiledController::State& s = StateAt(layer, state);
    double len = StateLength(layer, state);
    info.nameHash = s.hash;
    info.name = s.name;
    info.normalizedTime = static_cast<float>(time / len);
    float sp = std::fabs(s.speed);
    info.length = static_cast<float>(sp > 0.f ? len / sp : len);
    info.speed = s.speed;
    info.loop = StateLoops(layer, state);
    info.layer = layer;
    return info;
}

StateInfo Animator::GetCurrentStateInfo(int layer) {
    LayerLive* l = LayerAt(layer);
    return l ? MakeInfo(layer, l->current, l->time) : StateInfo{};
}

StateInfo Animator::GetNextStateInfo(int layer) {
    LayerLive* l = LayerAt(layer);
    return l ? MakeInfo(layer, l->next, l->nextTime) : StateInfo{};
}

bool Animator::IsInTransition(int layer) {
    LayerLive* l = LayerAt(layer);
    return l && l->next >= 0;
}

bool Animator::HasState(int layer, int stateHash) {
    if (!EnsureLive() || layer < 0 || layer >= static_cast<int>(live_->layers.size())) return false;
    return live_->compiled->layers[static_cast<size_t>(layer)].stateByHash.count(stateHash) > 0;
}

// A negative layer searches the layers in order and plays the first match only. An unknown state
// or layer leaves everything as it was.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!EnsureLive()) return;
    int hash = AnimatorHash(stateName);
    const auto& layers = live_->compiled->layers;
    if (layer < 0) {
        for (size_t i = 0; i < layers.size(); ++i) {
            auto it = layers[i].stateByHash.find(hash);
            if (it != layers[i].stateByHash.end()) {
                PlayIn(static_cast<int>(i), it->second, normalizedTime);
                return;
            }
        }
        log_.Warn(fmt::format("{}: no state '{}' to play", Who(), stateName));
        return;
    }
    if (!LayerAt(layer)) return;
    auto it = layers[static_cast<size_t>(layer)].stateByHash.find(hash);
    if (it == layers[static_cast<size_t>(layer)].stateByHash.end()) {
        log_.Warn(fmt::format("{}: no state '{}' in layer {} to play", Who(), stateName, layer));
        return;
    }
    PlayIn(layer, it->second, normalizedTime);
}

// Unlike the overload by name, a layer out of range is reported here as a missing state.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!EnsureLive()) return;
    const auto& layers = live_->compiled->layers;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layer >= 0 && static_cast<int>(i) != layer) continue;
        auto it = layers[i].stateByHash.find(stateHash);
        if (it != layers[i].stateByHash.end()) {
            PlayIn(static_cast<int>(i), it->second, normalizedTime);
            return;
        }
    }
    log_.Warn(fmt::format("{}: no state #{} to play", Who(), stateHash));
}

// Jumps at once but runs no callbacks; StepLayer delivers the exits and the enter on the next
// step. A state set by one Play and replaced by another before that step hears neither. Any
// running transition is dropped.
void Animator::PlayIn(int layer, int state, float normalizedTime) {
    LayerLive& l = live_->layers[static_cast<size_t>(layer)];
    // Whatever was entered is left on the next step; callbacks run there.
    if (l.entered && l.current >= 0) l.pendingExit.emplace_back(l.current, l.time);
    if (l.next >= 0) l.pendingExit.emplace_back(l.next, l.nextTime);
    l.current = state;
    // The start is a fraction of the clip, so 0.5 of a 2 s clip starts at 1 s; negative values
    // start at 0.
    l.time = std::max(0.0, static_cast<double>(normalizedTime)) * StateLength(layer, state);
    l.entered = false;
    l.fresh = true;
    l.next = -1;
    l.elapsed = l.duration = 0.f;
    // Tells a StepLayer that is running a callback for this layer that its local view is out of
    // date.
    ++l.serial;
}

// ---------------------------------------------------------------- the step

void Animator::Enter(int layer, int state, double time) {
    StateInfo info = MakeInfo(layer, state, time);
    for (auto& b : live_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].behaviours)
        b->OnStateEnter(*this, info, layer);
}

void Animator::Exit(int layer, int state, double time) {
    StateInfo info = MakeInfo(layer, state, time);
    for (auto& b : live_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].behaviours)
        b->OnStateExit(*this, info, layer);
}

void Animator::UpdateBehaviours(int layer, int state, double time) {
    StateInfo info = MakeInfo(layer, state, time);
    for (auto& b : live_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].behaviours)
        b->OnStateUpdate(*this, info, layer);
}

// All conditions must hold. An empty list holds, leaving the exit time alone to decide, and a
// condition whose parameter index is negative blocks the transition for good.
bool Animator::ConditionsHold(const CompiledController::Transition& t) const {
    for (const CompiledController::Condition& c : t.conditions) {
        if (c.parameter < 0) return false;
        const Param& p = live_->params[static_cast<size_t>(c.parameter)];
        double v = p.type == AnimatorParameterType::Float ? p.f : p.i;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears every trigger the taken transition tested; bools keep their value, so they can let
// further transitions through.
void Animator::Consume(const CompiledController::Transition& t) {
    for (const CompiledController::Condition& c : t.conditions) {
        if (c.parameter < 0) continue;
        Param& p = live_->params[static_cast<size_t>(c.parameter)];
        if (p.type == AnimatorParameterType::Trigger) p.i = 0;
    }
}

// Picks the first match, any-state transitions before the state's own, each in list order. The
// order in the controller is thus the priority.
const CompiledController::Transition* Animator::FindTransition(int layer, double prevTime, double time,
                                                               bool fresh) {
    const LayerLive& l = live_->layers[static_cast<size_t>(layer)];
    const CompiledController::Layer& cl = live_->compiled->layers[static_cast<size_t>(layer)];
    const double len = StateLength(layer, l.current);
    const bool loops = StateLoops(layer, l.current);
    const double prevN = prevTime / len, n = time / len;
    auto exitReached = [&](const CompiledController::Transition& t) {
        if (!t.hasExitTime) return true;
        const double e = t.exitTime;
        if (loops && e < 1.0) {
            // Once per loop, as the time passes the same point of the clip.
            const double a = prevN - e, b = n - e;
            // Subtracting e puts the exit point on whole numbers, so a change of floor means it
            // was passed. With e = 0.25, going from 1.2 to 1.3 gives -1 + 1.95 = 0.95 to 1.05,
            // floor 0 to 1, and fires. A fresh state starting exactly on e has passed nothing yet,
            // hence the extra test.
            return std::floor(b) > std::floor(a) || (fresh && a == std::floor(a));
        }
        // Without looping, or with e of 1 or more, the exit stays open once reached. Time is
        // unwrapped, so e = 1.5 means one and a half runs of the clip.
        return n >= e;
    };
    for (const auto& t : cl.anyState) {
        // Without this, an any-state transition on a bool that stays true would keep restarting
        // its own target.
        if (t.to == l.current && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && exitReached(t)) return &t;
    }
    for (const auto& t : cl.states[static_cast<size_t>(l.current)].transitions)
        if (ConditionsHold(t) && exitReached(t)) return &t;
    return nullptr;
}

// Order within a step: exits left by Play, enter, advance time, then finish, continue or start a
// transition. After each group of callbacks the serial is checked, and a jump ends the step at
// once because the indices and times held here no longer describe the layer.
void Animator::StepLayer(int layer, float dt, bool collectEvents) {
    LayerLive& l = live_->layers[static_cast<size_t>(layer)];
    const uint64_t serial = l.serial;
    auto jumped = [&] { return l.serial != serial; };

    // Leftovers of Play(): leave the old states, enter the new one.
    if (!l.pendingExit.empty()) {
        // Taken out of the layer first, since an OnStateExit that calls Play appends to
        // pendingExit and would invalidate the loop. Such new entries wait for the next step.
        std::vector<std::pair<int, double>> exits;
        exits.swap(l.pendingExit);
        for (auto [s, t] : exits) Exit(layer, s, t);
        if (jumped()) return;
    }
    if (l.current < 0) return;
    // A state entered by this step starts its time here; it first moves,
    // and hears OnStateUpdate, on the next step, as after a transition.
    bool enteredNow = false;
    if (!l.entered) {
        // Set before the callback, so that a Play inside OnStateEnter queues the matching exit.
        l.entered = true;
        enteredNow = true;
        Enter(layer, l.current, l.time);
        if (jumped()) return;
    }

    const double prev = l.time;
    const bool fresh = l.fresh;
    // Time is left unwrapped even for loops; exit times and normalizedTime rely on the running
    // total.
    if (!enteredNow) l.time += static_cast<double>(dt) * StateAt(layer, l.current).speed;
    l.fresh = false;
    const bool loops = StateLoops(layer, l.current);
    if (collectEvents) {
        if (const AnimationClip* clip = l.states[static_cast<size_t>(l.current)].clip)
            CollectClipEvents(*clip, prev, l.time, loops, fresh, events_);
    }
    if (l.next >= 0) {
        const double nprev = l.nextTime;
        l.nextTime += static_cast<double>(dt) * StateAt(layer, l.next).speed;
        // The transition is timed by the animator's scaled dt, not by the speed of either state.
        l.elapsed += dt;
        if (collectEvents) {
            if (const AnimationClip* clip = l.states[static_cast<size_t>(l.next)].clip)
                CollectClipEvents(*clip, nprev, l.nextTime, StateLoops(layer, l.next), l.nextFresh, events_);
        }
        l.nextFresh = false;
        if (l.elapsed >= l.duration) {
            const int left = l.current;
            const double leftTime = l.time;
            // The layer is moved on before OnStateExit runs, so a query or Play from that callback
            // already sees the new current state.
            l.current = l.next;
            l.time = l.nextTime;
            l.next = -1;
            l.elapsed = l.duration = 0.f;
            Exit(layer, left, leftTime);
            if (jumped()) return;
        } else {
            UpdateBehaviours(layer, l.current, l.time);
            if (jumped()) return;
            UpdateBehaviours(layer, l.next, l.nextTime);
            // No transition is looked for while one is running; only Play can cut it short.
            return;
        }
    } else if (const CompiledController::Transition* t = FindTransition(layer, prev, l.time, fresh)) {
        // Triggers are cleared before any callback, so one set again inside a callback survives
        // for a later step.
        Consume(*t);
        const int left = l.current;
        // An instant change: the old state exits before the new one enters, and the new one starts
        // at 0 whatever time was left over.
        if (t->duration <= 0.f) {
            const double leftTime = l.time;
            l.current = t->to;
            l.time = 0.0;
            l.fresh = true;
            Exit(layer, left, leftTime);
            if (jumped()) return;
            Enter(layer, l.current, 0.0);
            return;
        }
        l.next = t->to;
        l.nextTime = 0.0;
        l.nextFresh = true;
        l.elapsed = 0.f;
        l.duration = t->duration;
        // In a blend the old state stays current and still gets its update; its exit comes only
        // when the blend is complete.
        if (!enteredNow) UpdateBehaviours(layer, left, l.time);
        if (jumped()) return;
        Enter(layer, l.next, 0.0);
        return;
    }
    // Reached when no transition was taken or when a blend has just ended; in the latter case it
    // is the new current state that gets the update.
    if (!enteredNow) UpdateBehaviours(layer, l.current, l.time);
}

void Animator::Animate(float dt) {
    if (!EnsureLive()) return;
    dt *= speed;
    updating_ = true;
    events_.clear();
    for (size_t i = 0; i < live_->layers.size(); ++i) {
        const bool weighted = i == 0 || live_->layers[i].weight > 0.f;
        StepLayer(static_cast<int>(i), dt, weighted);
    }
    Evaluate();
    // Events last, on a settled pose; one may hide the object or jump states.
    std::vector<const ClipEvent*> events;
    events.swap(events_);
    for (const ClipEvent* e : events) {
        if (!IsAlive() || !IsActiveAndEnabled() || resetPending_) break;
        FireClipEvent(*gameObject(), *e, log_, Who());
    }
    events.clear();
    events_.swap(events);  // keeps the buffer for the next step
    updating_ = false;
    if (resetPending_) {
        resetPending_ = false;
        spare_ = std::move(live_);
    }
    if (controllerPending_) {
        controllerPending_ = false;
        SetController(pendingController_);
    }
    if (rebindPending_) {
        rebindPending_ = false;
        bindings_.Clear();
    }
}

// Builds the pose channel by channel from the lowest layer up, each layer blending over the result
// so far, and writes to the objects only at the end.
void Animator::Evaluate() {
    GameObject& root = *gameObject();
    const size_t layerCount = live_->layers.size();
    // Bind every clip in play first, so the pose covers all their channels.
    for (size_t i = 0; i < layerCount; ++i) {
        const LayerLive& l = live_->layers[i];
        for (int s : {l.current, l.next}) {
            if (s < 0) continue;
            if (const AnimationClip* clip = l.states[static_cast<size_t>(s)].clip)
                bindings_.ChannelsOf(*clip, root, log_, Who());
        }
    }
    bindings_.BeginPose(true);
    std::vector<float>& values = bindings_.Values();
    std::vector<uint8_t>& written = bindings_.Written();
    // Counted after binding, because a clip bound for the first time can add channels.
    const size_t n = bindings_.Count();
    scratchA_.resize(n);
    scratchB_.resize(n);
    // One mask byte per channel: bit 1 says the current state sampled it, bit 2 the next state.
    // The scratch buffers are not cleared, so a value in them counts only when its bit is set.
    mask_.assign(n, 0);

    for (size_t i = 0; i < layerCount; ++i) {
        const LayerLive& l = live_->layers[i];
        const float w = std::clamp(l.weight, 0.f, 1.f);
        if (l.current < 0 || w <= 0.f) continue;
        auto sample = [&](int s, double time, std::vector<float>& out, uint8_t bit) {
            const AnimationClip* clip = l.states[static_cast<size_t>(s)].clip;
            // A state without a clip sets no bits, so whatever lies below shows through.
            if (!clip) return;
            const double len = clip->Length();
            // A clip that does not loop holds its first or last frame outside its range. A looping
            // 2 s clip at 5 s samples 1 s, and at -0.5 s it samples 1.5 s.
            double t = std::clamp(time, 0.0, len);
            if (StateLoops(static_cast<int>(i), s)) {
                t = std::fmod(time, len);
                if (t < 0) t += len;  // a state played backwards
            }
            bindings_.Sample(*clip, bindings_.ChannelsOf(*clip, root, log_, Who()), static_cast<float>(t),
                             out, mask_, bit);
        };
        sample(l.current, l.time, scratchA_, 1);
        float blend = 0.f;
        if (l.next >= 0) {
            sample(l.next, l.nextTime, scratchB_, 2);
            // 0.1 s into a 0.4 s transition gives 0.25, a quarter of the way to the next state.
            blend = l.duration > 0.f ? std::clamp(l.elapsed / l.duration, 0.f, 1.f) : 1.f;
        }
        for (size_t ch = 0; ch < n; ++ch) {
            const uint8_t m = mask_[ch];
            if (!m) continue;
            // Cleared as it is read, so the next layer starts with an empty mask.
            mask_[ch] = 0;
            // What lies below: lower layers, or the resting value.
            const bool below = written[ch] != 0;
            const float base = values[ch];
            // A channel that only one of the two states animates blends to or from what lies below
            // it.
            float a = (m & 1) ? scratchA_[ch] : base;
            float b = (m & 2) ? scratchB_[ch] : base;
            if (!below) {
                // No resting value to blend with: the other state's value stands in.
                if (!(m & 1)) a = b;
                if (!(m & 2)) b = a;
            }
            const float v = a + (b - a) * blend;
            // With base 0, a = 10, b = 20 and blend 0.25, v is 12.5, and a weight of 0.5 gives
            // 6.25. With nothing below, v is taken whole and the weight has no effect.
            values[ch] = below ? base + (v - base) * w : v;
            // Marks the channel so that higher layers blend over this value.
            written[ch] = 1;
        }
    }
    bindings_.Apply();
}

}  // namespace engine
