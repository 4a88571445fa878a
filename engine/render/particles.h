#pragma once
// CPU particle systems, drawn as instanced camera-facing quads. Simulation
// runs in the Tick stage, so it works without a window.
#include <vector>

#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "engine/render/renderers.h"

namespace engine {

// A value that is a constant, random between two constants, or a curve over
// the particle's or system's normalised time (times a multiplier).
struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants, Curve };
    Mode mode = Mode::Constant;
    float constant = 0.f;
    float constantMin = 0.f;
    float constantMax = 0.f;
    AnimationCurve curve;
    float curveMultiplier = 1.f;

    MinMaxCurve() = default;
    MinMaxCurve(float c) : constant(c) {}  // NOLINT: a plain number reads as a constant
    static MinMaxCurve Between(float lo, float hi);
    static MinMaxCurve Over(AnimationCurve c, float multiplier = 1.f);
    // `t` in 0..1 for curves, `random` in 0..1 for two constants.
    float Evaluate(float t, float random) const;
    void Fields(FieldVisitor& v);
};
const EnumInfo& EnumInfoOf(MinMaxCurve::Mode);

struct GradientKey {
    float time = 0.f;
    Colour colour;
    void Fields(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("colour", colour);
    }
};

// Colour (with alpha) over 0..1; held at the end keys; empty is white.
struct Gradient {
    std::vector<GradientKey> keys;
    Colour Evaluate(float t) const;
    void Fields(FieldVisitor& v) { v.Field("keys", keys); }
};

struct MinMaxGradient {
    enum class Mode { Colour, TwoColours, Gradient };
    Mode mode = Mode::Colour;
    Colour colour;
    Colour colourMin;
    Colour colourMax;
    engine::Gradient gradient;

    MinMaxGradient() = default;
    MinMaxGradient(const Colour& c) : colour(c) {}  // NOLINT: a plain colour reads as a constant
    static MinMaxGradient Between(const Colour& a, const Colour& b);
    Colour Evaluate(float t, float random) const;
    void Fields(FieldVisitor& v);
};
const EnumInfo& EnumInfoOf(MinMaxGradient::Mode);

struct ParticleBurst {
    float time = 0.f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
    void Fields(FieldVisitor& v) {
        v.Field("time", time);
        v.Field("count", count);
        v.Field("cycles", cycles);
        v.Field("interval", interval);
    }
};

// Sphere and hemisphere (+z half) emit outwards from inside; the cone's base
// circle lies in XY and it opens along +z by `angle`; the box emits along +z;
// the circle lies in XY and emits outwards. `arc` limits the cone and circle.
enum class ParticleShape { Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
const EnumInfo& EnumInfoOf(ParticleShape);
const EnumInfo& EnumInfoOf(ParticleSimulationSpace);
const EnumInfo& EnumInfoOf(ParticleSystemStopBehavior);

struct Particle {
    Vector3 position{0.f};  // in the simulation space
    Vector3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float startSize = 1.f;
    float size = 1.f;
    float rotation = 0.f;  // degrees about the view axis
    Colour startColour;
    Colour colour;
    float random = 0.f;  // fixed per particle, for random-between values over lifetime
};

class ParticleSystem : public RendererBase {
public:
    using StopBehavior = ParticleSystemStopBehavior;

    ParticleSystem() = default;

    // Main.
    float duration = 5.f;
    bool looping = true;
    float startDelay = 0.f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    MinMaxCurve startLifetime{5.f};
    MinMaxCurve startSpeed{5.f};
    MinMaxCurve startSize{1.f};
    MinMaxCurve startRotation{0.f};  // degrees
    MinMaxGradient startColor;
    float gravityModifier = 0.f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.f;
    // Shape positions and particle sizes follow the object's world scale.
    bool scaleWithTransform = true;

    // Emission; rate over the system's normalised time when it is a curve.
    bool emissionEnabled = true;
    MinMaxCurve rateOverTime{10.f};
    std::vector<ParticleBurst> bursts;

    // Shape.
    bool shapeEnabled = true;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.f;
    float angle = 25.f;
    float arc = 360.f;
    Vector3 boxSize{1.f};
    Vector3 shapePosition{0.f};
    Vector3 shapeRotation{0.f};  // Euler degrees
    float randomizeDirection = 0.f;

    // Over lifetime (normalised age 0..1).
    bool sizeOverLifetimeEnabled = false;
    MinMaxCurve sizeOverLifetime{1.f};
    bool colorOverLifetimeEnabled = false;
    MinMaxGradient colorOverLifetime;

    // Drawn with this mesh (null: a camera-facing quad).
    Mesh* mesh = nullptr;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances this system by `dt` seconds (Tick calls it with the frame time).
    void Simulate(float dt);

    // From Play() until Stop(), or until a non-looping system has ended and
    // its last particle died.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsEmitting() const { return emitting_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float Time() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Created() override;
    void Tick() override;
    engine::Bounds Bounds() const override;
    void Collect(DrawContext& ctx) override;
    void Fields(FieldVisitor& v) override;

private:
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void EmitOne(const Matrix4& emitter, float scale, float systemT);
    void Restart();

    // A copy starts fresh: no particles, not playing until it plays.
    RuntimeOnly<std::vector<Particle>> particles_;
    RuntimeOnly<bool> playing_;
    RuntimeOnly<bool> emitting_;
    RuntimeOnly<bool> paused_;
    RuntimeOnly<float> time_;
    RuntimeOnly<float> delayLeft_;
    RuntimeOnly<float> emitDebt_;
    RuntimeOnly<std::vector<int>> burstCycles_;  // cycles fired per burst in this loop
    RuntimeOnly<engine::Bounds> bounds_;
    RuntimeOnly<std::vector<ParticleSystem*>> tree_;  // scratch of ForTree
};

}  // namespace engine
