#include "engine/anim/bindings.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animated_properties.h"
#include "engine/anim/clip.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {
// Resting angles in (-180, 180], so blends towards them take the short way
// for the usual small authored angles.
float Signed(float degrees) {
    // 270 becomes -90, and both 180 and -180 come out as 180.
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}

// Walks one path part at a time: "Body/ArmL" finds Body under the root, then ArmL under Body. The
// result is null as soon as a part is not found.
Transform* FindPath(Transform& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = &root;
    size_t start = 0;
    while (t) {
        size_t slash = path.find('/', start);
        std::string_view part = std::string_view(path).substr(
            start, slash == std::string::npos ? std::string_view::npos : slash - start);
        t = t->Find(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return t;
}

float& Axis(Vector3& v, int axis) {
    return v[axis];
}
}  // namespace

// The whole text is the key, so the same problem on another path or property still gets its own
// line.
void OnceLog::Warn(const std::string& text) {
    if (said_.insert(text).second) Log::Warning(text);
}

// Groups, keys and clip lists all hold indices into channels_, so they must be emptied together.
// Resting values are read again at the next bind, from whatever pose the objects have then.
void ClipBindings::Clear() {
    channels_.clear();
    groups_.clear();
    byKey_.clear();
    byClip_.clear();
    values_.clear();
    written_.clear();
}

ClipBindings::ClipChannels& ClipBindings::Resolve(const AnimationClip& clip, GameObject& root, OnceLog& log,
                                                  const std::string& who) {
    auto it = byClip_.find(&clip);
    if (it != byClip_.end() && it->second.version == clip.Version() &&
        it->second.channels.size() == clip.curves.size())
        return it->second;
    ClipChannels out;
    out.version = clip.Version();
    out.channels.reserve(clip.curves.size());
    for (const ClipCurve& c : clip.curves) out.channels.push_back(Bind(c.path, c.property, root, log, who));
    return byClip_[&clip] = std::move(out);
}

void ClipBindings::Prepare(const AnimationClip& clip, GameObject& root, OnceLog& log, const std::string& who) {
    Resolve(clip, root, log, who);
}

const std::vector<int>& ClipBindings::ChannelsOf(const AnimationClip& clip, GameObject& root, OnceLog& log,
                                                 const std::string& who) {
    ClipChannels& cc = Resolve(clip, root, log, who);
    if (!cc.live) {
        for (int ch : cc.channels)
            if (ch >= 0) Wake(ch);
        cc.live = true;
    }
    return cc.channels;
}

void ClipBindings::Wake(int channel) {
    Channel& ch = channels_[static_cast<size_t>(channel)];
    if (ch.live) return;
    ch.live = true;
    if (ch.group >= 0) {
        Group& g = groups_[static_cast<size_t>(ch.group)];
        Transform* t = g.transform.get();
        if (!t) return;
        if (!g.restTaken) {
            Vector3 e = t->LocalEulerAngles();
            g.restEuler = Vector3(Signed(e.x), Signed(e.y), Signed(e.z));
            g.restTaken = true;
        }
        Vector3 rest = ch.kind == Kind::Position ? t->LocalPosition()
                       : ch.kind == Kind::Scale  ? t->LocalScale()
                                                 : g.restEuler;
        ch.defaultValue = Axis(rest, ch.axis);
        ch.hasDefault = true;
    } else if (ch.kind == Kind::Active) {
        if (GameObject* o = ch.object.get()) {
            ch.defaultValue = o->ActiveSelf() ? 1.f : 0.f;
            ch.hasDefault = true;
        }
    } else if (Component* c = ch.component.get(); c && ch.get) {
        ch.defaultValue = ch.get(*c);
        ch.hasDefault = true;
    }
}

int ClipBindings::Bind(const std::string& path, const std::string& property, GameObject& root, OnceLog& log,
                       const std::string& who) {
    auto key = std::make_pair(path, property);
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    int& slot = byKey_[key];
    slot = -1;

    Transform* t = FindPath(root.transform(), path);
    if (!t) {
        log.Warn(fmt::format("{}: no child '{}' for the animated property '{}'", who, path, property));
        return -1;
    }
    Channel ch;
    ch.object = Ref<GameObject>(t->gameObject());
    std::string_view prop = property;
    auto transformKind = [&](std::string_view prefix, Kind kind) {
        if (prop.size() != prefix.size() + 2 || prop.substr(0, prefix.size()) != prefix ||
            prop[prefix.size()] != '.')
            return false;
        char a = prop.back();
        if (a < 'x' || a > 'z') return false;
        ch.kind = kind;
        ch.axis = a - 'x';
        return true;
    };
    if (transformKind("position", Kind::Position) || transformKind("rotation", Kind::Rotation) ||
        transformKind("scale", Kind::Scale)) {
        auto g = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& x) { return x.transform.get() == t; });
        if (g == groups_.end()) {
            Group ng;
            ng.transform = Ref<Transform>(t);
            groups_.push_back(ng);
            g = groups_.end() - 1;
        }
        ch.group = static_cast<int>(g - groups_.begin());
        int k = static_cast<int>(ch.kind);
        g->channels[k][ch.axis] = static_cast<int>(channels_.size());
    } else if (prop == "active") {
        ch.kind = Kind::Active;
    } else {
        size_t dot = prop.find('.');
        AnimatedProperty p;
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == prop.size() ||
            !AnimatedProperties::Find(prop.substr(0, dot), prop.substr(dot + 1), p)) {
            log.Warn(fmt::format("{}: '{}' is not an animatable property", who, property));
            return -1;
        }
        Component* target = nullptr;
        for (Component* c : t->gameObject()->GetComponents<Component>()) {
            if (p.accepts && p.accepts(*c)) {
                target = c;
                break;
            }
        }
        if (!target) {
            log.Warn(fmt::format("{}: '{}' has no component for the animated property '{}'", who,
                                 path.empty() ? root.Name() : path, property));
            return -1;
        }
        ch.kind = Kind::Property;
        ch.component = Ref<Component>(target);
        ch.set = p.set;
        ch.get = p.get;
    }
    slot = static_cast<int>(channels_.size());
    channels_.push_back(std::move(ch));
    values_.push_back(0.f);
    written_.push_back(0);
    return slot;
}

void ClipBindings::BeginPose(bool writeDefaults) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        values_[i] = channels_[i].defaultValue;
        written_[i] = writeDefaults && channels_[i].hasDefault;
    }
}

void ClipBindings::Sample(const AnimationClip& clip, const std::vector<int>& channels, float time,
                          std::vector<float>& out, std::vector<uint8_t>& mask, uint8_t bit) const {
    // The buffers only grow here and old mask bits stay, so several clips can mark one mask with
    // different bits. Clearing it between uses is up to the caller.
    if (out.size() < channels_.size()) out.resize(channels_.size());
    if (mask.size() < channels_.size()) mask.resize(channels_.size(), 0);
    size_t n = std::min(channels.size(), clip.curves.size());
    for (size_t i = 0; i < n; ++i) {
        int ch = channels[i];
        if (ch < 0) continue;
        out[static_cast<size_t>(ch)] = clip.curves[i].curve.Evaluate(time);
        mask[static_cast<size_t>(ch)] |= bit;
    }
}

void ClipBindings::Apply() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& ch = channels_[i];
        if (!written_[i] || ch.group >= 0) continue;
        float v = values_[i];
        if (ch.kind == Kind::Active) {
            GameObject* g = ch.object.get();
            bool on = v > 0.5f;
            // Compared with the object's real state, whereas properties below are compared with
            // the last value written here. A property changed from elsewhere therefore stays until
            // its animated value changes.
            if (g && g->ActiveSelf() != on) g->SetActive(on);
        } else if (Component* c = ch.component.get()) {
            if (ch.hasLast && ch.last == v) continue;
            ch.last = v;
            ch.hasLast = true;
            ch.set(*c, v);
        }
    }
    for (Group& g : groups_) {
        Transform* t = g.transform.get();
        if (!t) continue;
        // Replaces only the written axes of v, so a clip that animates position.x alone leaves y
        // and z as they are.
        auto gather = [&](int kind, Vector3 v, bool& any) {
            for (int a = 0; a < 3; ++a) {
                int ch = g.channels[kind][a];
                if (ch >= 0 && written_[static_cast<size_t>(ch)]) {
                    v[a] = values_[static_cast<size_t>(ch)];
                    any = true;
                }
            }
            return v;
        };
        bool any = false;
        Vector3 p = gather(0, t->LocalPosition(), any);
        if (any && p != t->LocalPosition()) t->SetLocalPosition(p);
        any = false;
        // Starts from the resting angles rather than the current rotation, because a quaternion
        // does not convert back to one unique set of Euler angles.
        Vector3 e = gather(1, g.restEuler, any);
        if (any) {
            Quaternion q = math::FromEuler(e);
            if (q != t->LocalRotation()) t->SetLocalRotation(q);
        }
        any = false;
        Vector3 s = gather(2, t->LocalScale(), any);
        if (any && s != t->LocalScale()) t->SetLocalScale(s);
    }
}

void CollectClipEvents(const AnimationClip& clip, double from, double to, bool loop, bool fromIncluded,
                       std::vector<const ClipEvent*>& out) {
    if (clip.events.empty() || to < from) return;
    const double len = clip.Length();
    auto pass = [&](double lo, double hi, bool loIncluded) {
        for (const ClipEvent& e : clip.events) {
            double t = e.time;
            if ((loIncluded ? t >= lo : t > lo) && t <= hi) out.push_back(&e);
        }
    };
    if (!loop) {
        // Clamping stops a finished clip from firing again: with length 1, a step from 0.9 to 1.3
        // covers 0.9 to 1, and the next one from 1.3 to 1.6 shrinks to nothing.
        from = std::clamp(from, 0.0, len);
        to = std::clamp(to, 0.0, len);
        if (to > from || fromIncluded) pass(from, to, fromIncluded);
        return;
    }
    // A step over many whole loops fires each event once, not once a loop.
    if (to - from > len) {
        // With length 1, a step from 0.2 to 3.7 becomes 2.7 to 3.7, with the start left out so
        // that an event at 0.7 fires once.
        from = to - len;
        fromIncluded = false;
    }
    const double k0 = std::floor(from / len), k1 = std::floor(to / len);
    // Splits the step at loop ends: with length 2, going from 1.5 to 2.5 passes 1.5 to 2, then 0
    // to 0.5. Later loops include their start, otherwise events at time 0 would be lost on the
    // wrap.
    for (double k = k0; k <= k1; k += 1.0) {
        double lo = k == k0 ? from - k * len : 0.0;
        double hi = k == k1 ? to - k * len : len;
        pass(lo, hi, k == k0 ? fromIncluded : true);
    }
}

void FireClipEvent(GameObject& target, const ClipEvent& event, OnceLog& log, const std::string& who) {
    int called = 0;
    // By index, over the components there were: an operation may add more.
    const auto& components = target.Components();
    const size_t count = components.size();
    // The size is read again on each round in case an operation shortens the list.
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsAlive() && c->CallOperation(event.operation, event.argument)) ++called;
    }
    if (called == 0) {
        log.Warn(fmt::format("{}: no component on '{}' has the operation '{}' of an animation event", who,
                             target.Name(), event.operation));
    }
}

}  // namespace engine
