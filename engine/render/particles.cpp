#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/render/renderer.h"

namespace engine {

// The numbers have to match the order of the enumerators in the header, here and in the tables
// below, or a name would stand for another value.
const EnumInfo& EnumInfoOf(MinMaxCurve::Mode) {
    static const EnumInfo info{{{"Constant", 0}, {"TwoConstants", 1}, {"Curve", 2}}};
    return info;
}
const EnumInfo& EnumInfoOf(MinMaxGradient::Mode) {
    static const EnumInfo info{{{"Colour", 0}, {"TwoColours", 1}, {"Gradient", 2}}};
    return info;
}
const EnumInfo& EnumInfoOf(ParticleShape) {
    static const EnumInfo info{{{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Box", 3}, {"Circle", 4}}};
    return info;
}
const EnumInfo& EnumInfoOf(ParticleSimulationSpace) {
    static const EnumInfo info{{{"Local", 0}, {"World", 1}}};
    return info;
}
const EnumInfo& EnumInfoOf(ParticleSystemStopBehavior) {
    static const EnumInfo info{{{"StopEmitting", 0}, {"StopEmittingAndClear", 1}}};
    return info;
}

// ---------------------------------------------------------------- values

MinMaxCurve MinMaxCurve::Between(float lo, float hi) {
    MinMaxCurve c;
    c.mode = Mode::TwoConstants;
    c.constantMin = lo;
    c.constantMax = hi;
    return c;
}
MinMaxCurve MinMaxCurve::Over(AnimationCurve curve, float multiplier) {
    MinMaxCurve c;
    c.mode = Mode::Curve;
    c.curve = std::move(curve);
    c.curveMultiplier = multiplier;
    return c;
}
// `t` matters just for a curve and `random` just for two constants, so callers pass both and let
// the mode decide. Between(2, 6) with random 0.25 gives 2 + 4 * 0.25 = 3.
float MinMaxCurve::Evaluate(float t, float random) const {
    switch (mode) {
        case Mode::Constant:
            return constant;
        case Mode::TwoConstants:
            return constantMin + (constantMax - constantMin) * random;
        case Mode::Curve:
            return curve.Evaluate(t) * curveMultiplier;
    }
    // Reached when `mode` holds a number outside the enumerators.
    return constant;
}
void MinMaxCurve::Fields(FieldVisitor& v) {
    v.Field("mode", mode);
    v.Field("constant", constant);
    v.Field("constantMin", constantMin);
    v.Field("constantMax", constantMax);
    v.Field("curve", curve);
    v.Field("curveMultiplier", curveMultiplier);
}

// Walks the keys in stored order, so they have to be sorted by time. With keys at 0.2 and 0.6, t =
// 0.3 gives u = 0.1 / 0.4 = 0.25. Two keys at the same time make a hard step: the first one
// applies up to that time, the second one from just after it.
Colour Gradient::Evaluate(float t) const {
    if (keys.empty()) return Colour::White();
    if (t <= keys.front().time) return keys.front().colour;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 0 ? (t - keys[i - 1].time) / span : 1.f;
            return Colour::Lerp(keys[i - 1].colour, keys[i].colour, u);
        }
    }
    return keys.back().colour;
}

MinMaxGradient MinMaxGradient::Between(const Colour& a, const Colour& b) {
    MinMaxGradient g;
    g.mode = Mode::TwoColours;
    g.colourMin = a;
    g.colourMax = b;
    return g;
}
// Two colours are blended by one random number for the channels together, so results lie on the
// line between them.
Colour MinMaxGradient::Evaluate(float t, float random) const {
    switch (mode) {
        case Mode::Colour:
            return colour;
        case Mode::TwoColours:
            return Colour::Lerp(colourMin, colourMax, random);
        case Mode::Gradient:
            return gradient.Evaluate(t);
    }
    return colour;
}
void MinMaxGradient::Fields(FieldVisitor& v) {
    v.Field("mode", mode);
    v.Field("colour", colour);
    v.Field("colourMin", colourMin);
    v.Field("colourMax", colourMax);
    v.Field("gradient", gradient);
}

// ---------------------------------------------------------------- ParticleSystem

namespace {
// Made on first use and never deleted. Systems without a material of their own share this one
// object, so a change to it shows on them together.
Material* ParticleDefault() {
    static Material* m = [] {
        auto* x = new Material("Particle");
        x->SetName("Particle-Default");
        return x;
    }();
    return m;
}
constexpr float kGravity = 9.81f;
}  // namespace

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // Effects play from pools all through play: the list keeps its memory.
    gameObject()->GetComponentsInChildren(tree_.Get(), true);
    for (ParticleSystem* p : tree_) f(*p);
}

// Plays without children because a child system has its own Created() and its own playOnAwake to
// obey.
void ParticleSystem::Created() {
    if (materials_.empty()) materials_.push_back(ParticleDefault());
    if (playOnAwake) Play(false);
}

// Rewinds the emission clock and leaves the particles alone. Play uses it for a fresh start and
// Simulate at the end of a loop, where the burst counters must return to 0 or bursts would fire in
// the first cycle only.
void ParticleSystem::Restart() {
    time_ = 0.f;
    emitDebt_ = 0.f;
    burstCycles_.assign(bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // Resuming keeps the clock, the delay and the burst counters as they were. The flags are
        // also left alone, so a system that was paused after it stopped emitting does not start
        // emitting again.
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_ && p.emitting_) return;  // already running
        p.Restart();
        p.delayLeft_ = p.startDelay;
        p.playing_ = true;
        p.emitting_ = true;
    });
}

// Clearing the flags ends emission, but without StopEmittingAndClear the living particles fly on:
// Tick keeps simulating until the list is empty.
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        p.playing_ = false;
        p.emitting_ = false;
        p.paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // A system with nothing to freeze is skipped; otherwise its next Play would merely lift
        // the pause and not start it.
        if (p.IsAlive()) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Tick() {
    if (paused_ || (!playing_ && particles_.empty())) return;
    Simulate(engine::Time::DeltaTime() * simulationSpeed);
}

// Adds one particle from a start point and direction chosen by the shape. `emitter` carries
// position and rotation without scale, `scale` comes separately, and `systemT` is the system's
// normalised time for the start curves. At maxParticles the request is dropped, not saved for
// later.
void ParticleSystem::EmitOne(const Matrix4& emitter, float scale, float systemT) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    p.random = Random::Value();
    // Shape: a start point and direction in the shape's own frame.
    Vector3 pos(0.f), dir(0.f, 0.f, 1.f);
    if (shapeEnabled) {
        const float arcRad = glm::radians(std::clamp(arc, 0.f, 360.f));
        switch (shape) {
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                pos = Random::InsideUnitSphere() * radius;
                if (shape == ParticleShape::Hemisphere) pos.z = std::abs(pos.z);
                float l = glm::length(pos);
                // Close to the centre the offset has no usable direction, so a random one stands
                // in for a division by almost zero.
                dir = l > 1e-6f ? pos / l : Random::OnUnitSphere();
                if (shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
                break;
            }
            case ParticleShape::Cone: {
                float a = Random::Range(0.f, arcRad);
                // The square root spreads the points evenly over the disc; a plain random radius
                // would crowd the centre. Half of them land beyond r = 0.71, where half the area
                // is.
                float r = std::sqrt(Random::Value());
                pos = Vector3(std::cos(a) * r, std::sin(a) * r, 0.f) * radius;
                // The tilt grows from the axis to the rim: with `angle` 25, a particle at r = 0.5
                // leans out 12.5 degrees and one at the rim 25.
                float spread = glm::radians(std::clamp(angle, 0.f, 90.f)) * r;
                dir = {std::cos(a) * std::sin(spread), std::sin(a) * std::sin(spread), std::cos(spread)};
                break;
            }
            case ParticleShape::Box:
                pos = Vector3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f),
                              Random::Range(-0.5f, 0.5f)) *
                      boxSize;
                dir = kForward;
                break;
            case ParticleShape::Circle: {
                float a = Random::Range(0.f, arcRad);
                float r = std::sqrt(Random::Value());
                Vector3 radial(std::cos(a), std::sin(a), 0.f);
                pos = radial * r * radius;
                dir = radial;
                break;
            }
        }
        if (randomizeDirection > 0.f) {
            Vector3 mixed = glm::mix(dir, Random::OnUnitSphere(), std::clamp(randomizeDirection, 0.f, 1.f));
            // A random vector nearly opposite to `dir` can cancel it, and normalising that would
            // give NaN, so the shape's direction stays.
            if (glm::length(mixed) > 1e-6f) dir = glm::normalize(mixed);
        }
        Quaternion q = math::FromEuler(shapeRotation);
        pos = shapePosition + q * pos;
        dir = q * dir;
    }
    // Scales the start point, including shapePosition, but not the speed.
    pos *= scale;
    float speed = startSpeed.Evaluate(systemT, Random::Value());
    Vector3 vel = dir * speed;
    // World particles are placed once, at birth, and do not follow the emitter afterwards. Local
    // ones stay in the emitter's frame and are moved to the world in Simulate's bounds and in
    // Collect.
    if (simulationSpace == ParticleSimulationSpace::World) {
        pos = math::MultiplyPoint3x4(emitter, pos);
        vel = math::MultiplyVector(emitter, vel);
    }
    p.position = pos;
    p.velocity = vel;
    // The lower limit keeps the division by lifetime in Simulate valid. The start values draw
    // separate random numbers, so a fast particle is not also a large one by rule.
    p.lifetime = std::max(startLifetime.Evaluate(systemT, Random::Value()), 1e-4f);
    p.startSize = startSize.Evaluate(systemT, Random::Value());
    p.size = p.startSize;
    p.rotation = startRotation.Evaluate(systemT, Random::Value());
    p.startColour = startColor.Evaluate(systemT, Random::Value());
    p.colour = p.startColour;
    particles_.push_back(p);
}

// Can be called on a stopped system too; Tick then simulates because the particle list is no
// longer empty.
void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    Matrix4 emitter = math::TRS(t.Position(), t.Rotation(), Vector3(1.f));
    Vector3 s = t.LossyScale();
    // One factor serves the three axes, the largest by size: a world scale of (1, -3, 2) gives 3.
    float scale = scaleWithTransform ? std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}) : 1.f;
    float systemT = duration > 0 ? time_ / duration : 0.f;
    for (int i = 0; i < count; ++i) EmitOne(emitter, scale, systemT);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    const Transform& t = transform();
    // Age and move what is alive.
    Vector3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Local velocities are in the emitter's frame, so world down is turned into that frame;
    // without this, gravity would tilt with the object.
    if (simulationSpace == ParticleSimulationSpace::Local) gravity = glm::inverse(t.Rotation()) * gravity;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so a new speed already counts in this step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        // The particle's own fixed random number is used, so a value between two constants does
        // not flicker from step to step.
        p.size = p.startSize * (sizeOverLifetimeEnabled ? sizeOverLifetime.Evaluate(life, p.random) : 1.f);
        p.colour = p.startColour *
                   (colorOverLifetimeEnabled ? colorOverLifetime.Evaluate(life, p.random) : Colour::White());
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Emit for this step.
    if (playing_ && emitting_) {
        float step = dt;
        if (delayLeft_ > 0.f) {
            float used = std::min(delayLeft_.Get(), step);
            delayLeft_ -= used;
            // Time left after the delay still emits: a delay of 0.1 in a step of 0.3 leaves 0.2.
            step -= used;
        }
        while (step > 0.f && emitting_) {
            float d = duration > 0 ? duration : 1e-3f;
            // A step is cut at the end of the cycle. With duration 5, time 4.9 and a step of 0.3,
            // the first slice is 0.1 and a looping system spends the other 0.2 in the next cycle.
            float slice = std::min(step, d - time_);
            float from = time_, to = time_ + slice;
            if (emissionEnabled) {
                // Fractions carry over between steps. At rate 10 and 0.016 s a step owes 0.16, so
                // the seventh step reaches 1.12, emits one particle and keeps 0.12.
                emitDebt_ += std::max(rateOverTime.Evaluate(from / d, Random::Value()), 0.f) * slice;
                int n = static_cast<int>(emitDebt_);
                emitDebt_ -= static_cast<float>(n);
                if (burstCycles_.size() != bursts.size()) burstCycles_.resize(bursts.size(), 0);
                for (size_t b = 0; b < bursts.size(); ++b) {
                    const ParticleBurst& burst = bursts[b];
                    int cycles = std::max(burst.cycles, 1);
                    // Several cycles of a burst can fall due in one slice. Time 1, interval 0.5
                    // and 3 cycles fire at 1, 1.5 and 2; the counter stops a shot from repeating
                    // in later slices.
                    while (burstCycles_[b] < cycles) {
                        float at = burst.time + burstCycles_[b] * std::max(burst.interval, 0.f);
                        // Fire bursts due in this slice (a burst at time 0 fires on the first step).
                        if (at > to || (at > d && burstCycles_[b] > 0)) break;
                        n += std::max(burst.count, 0);
                        ++burstCycles_[b];
                    }
                }
                // Runs before time_ moves on, so the start curves are read at the beginning of the
                // slice.
                if (n > 0) Emit(n);
            }
            time_ = to;
            step -= slice;
            // The tolerance absorbs float rounding, which could otherwise leave a tiny remainder
            // of the cycle.
            if (time_ >= d - 1e-6f) {
                if (looping) {
                    Restart();
                } else {
                    // playing_ stays set until the last particle has died, so IsPlaying() covers
                    // the fade-out.
                    emitting_ = false;
                    time_ = d;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;  // a one-shot has ended

    // Bounds for culling, in world space.
    if (particles_.empty()) {
        // A box of no size is exempt from frustum culling in the renderer, and Collect returns at
        // once for an empty list.
        bounds_ = {t.Position(), Vector3(0.f)};
        return;
    }
    Matrix4 toWorld = simulationSpace == ParticleSimulationSpace::Local
                          ? math::TRS(t.Position(), t.Rotation(), Vector3(1.f))
                          : Matrix4(1.f);
    Vector3 lo(1e30f), hi(-1e30f);
    float maxSize = 0.f;
    for (const Particle& p : particles_) {
        Vector3 w = math::MultiplyPoint3x4(toWorld, p.position);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        maxSize = std::max(maxSize, p.size);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
    // The box was built from particle centres, so it is widened by the largest size to take in
    // their edges.
    bounds_.Expand(maxSize * 2.f);
}

engine::Bounds ParticleSystem::Bounds() const {
    return bounds_;
}

void ParticleSystem::Collect(DrawContext& ctx) {
    if (particles_.empty()) return;
    const Transform& t = transform();
    Matrix4 toWorld = simulationSpace == ParticleSimulationSpace::Local
                          ? math::TRS(t.Position(), t.Rotation(), Vector3(1.f))
                          : Matrix4(1.f);
    Vector3 s = t.LossyScale();
    float scale = scaleWithTransform ? std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}) : 1.f;
    Mesh* m = mesh ? mesh : Mesh::Primitive(PrimitiveType::Quad);
    engine::Material* mat = SharedMaterial();
    for (const Particle& p : particles_) {
        Vector3 w = math::MultiplyPoint3x4(toWorld, p.position);
        // Quads face the camera; meshes keep the emitter's orientation.
        Quaternion q = mesh ? t.Rotation() : ctx.cameraRotation;
        // The spin is applied on the right, about the quad's or mesh's own forward axis, after it
        // has been oriented.
        q = q * math::AngleAxis(p.rotation, kForward);
        ctx.Add(m, mat, math::TRS(w, q, Vector3(p.size * scale)), p.colour * colour, sortingOrder);
    }
}

// These names are the keys of the content, so renaming one breaks the link to existing data.
// Runtime state such as the clock and the particles is left out.
void ParticleSystem::Fields(FieldVisitor& v) {
    RendererBase::Fields(v);
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("startDelay", startDelay);
    v.Field("playOnAwake", playOnAwake);
    v.Field("maxParticles", maxParticles);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startRotation", startRotation);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("simulationSpace", simulationSpace);
    v.Field("simulationSpeed", simulationSpeed);
    v.Field("scaleWithTransform", scaleWithTransform);
    v.Field("emissionEnabled", emissionEnabled);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
    v.Field("shapeEnabled", shapeEnabled);
    v.Field("shape", shape);
    v.Field("radius", radius);
    v.Field("angle", angle);
    v.Field("arc", arc);
    v.Field("boxSize", boxSize);
    v.Field("shapePosition", shapePosition);
    v.Field("shapeRotation", shapeRotation);
    v.Field("randomizeDirection", randomizeDirection);
    v.Field("sizeOverLifetimeEnabled", sizeOverLifetimeEnabled);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("colorOverLifetimeEnabled", colorOverLifetimeEnabled);
    v.Field("colorOverLifetime", colorOverLifetime);
    v.Field("mesh", mesh);
}

}  // namespace engine
