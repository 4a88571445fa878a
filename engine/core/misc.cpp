/*
 * Holds the out-of-line parts of several small facilities: operation argument conversions, the
 * game clock getters, random numbers and shortcuts to the runtime. The clock getters look up the
 * current runtime on each call and fall back to fixed values when there is none. The random
 * functions all draw from one shared generator, so an added or removed draw shifts every later
 * result.
 */
#include <limits>
#include <numbers>

#include "engine/core/operations.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/rotation.h"

namespace engine {

// ---------------------------------------------------------------- OpArg

OpArg::OpArg(Object* v) : value(Ref<Object>(v)) {}

// Conversions never fail: a float is cut toward zero (2.9 gives 2, -2.9 gives -2), and a kind not
// handled here, such as text, gives 0.
int OpArg::AsInt() const {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    return 0;
}
// Only numbers convert; a bool gives 0 here, although AsInt turns true into 1.
float OpArg::AsFloat() const {
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return 0.f;
}
bool OpArg::AsBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* i = std::get_if<int>(&value)) return *i != 0;
    return false;
}
std::string OpArg::AsString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return {};
}
Object* OpArg::AsObject() const {
    if (auto* r = std::get_if<Ref<Object>>(&value)) return r->get();
    return nullptr;
}

// ---------------------------------------------------------------- Time

namespace {
// Null while no runtime is current; every caller has to handle that.
Clock* CurrentClock() {
    Runtime* r = Runtime::Current();
    return r ? &r->GetClock() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
    Clock* c = CurrentClock();
    if (!c) return 0.f;
    // Code run inside a physics step sees the fixed step, so the same movement code works in both
    // kinds of update. GameTime switches in the same way.
    return c->inPhysicsStep ? c->fixedDeltaTime : c->deltaTime;
}
float Time::FixedDeltaTime() {
    Clock* c = CurrentClock();
    return c ? c->fixedDeltaTime : 0.02f;
}
float Time::UnscaledDeltaTime() {
    Clock* c = CurrentClock();
    return c ? c->unscaledDeltaTime : 0.f;
}
double Time::GameTime() {
    Clock* c = CurrentClock();
    if (!c) return 0.0;
    return c->inPhysicsStep ? c->fixedTime : c->gameTime;
}
double Time::RealtimeSinceStartup() {
    Clock* c = CurrentClock();
    return c ? c->realTime : 0.0;
}
uint64_t Time::FrameCount() {
    Clock* c = CurrentClock();
    return c ? c->frameCount : 0;
}
float Time::TimeScale() {
    Clock* c = CurrentClock();
    return c ? c->timeScale : 1.f;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so time can stop but not run backwards. Without a runtime the call
    // does nothing.
    if (Clock* c = CurrentClock()) c->timeScale = std::max(scale, 0.f);
}

// ---------------------------------------------------------------- Random

std::mt19937_64& Random::Generator() {
    // Starts from a fixed seed, so runs repeat the same sequence until Seed is called with another
    // value.
    static std::mt19937_64 g(0);
    return g;
}
void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    // 24 bits of a draw over [0, 2^24] so both ends can come up.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // A float holds every integer up to 2^24 exactly, so the division adds no rounding. For
    // Range(2, 6), a draw of 0 gives 2, 2^23 gives 4 and 2^24 gives 6.
    float t = static_cast<float>(d(Generator())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}
int Random::Int(int min, int max) {
    // The distribution requires min <= max; both ends can come up.
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> d(min, max);
    return d(Generator());
}
// Index(3) gives 0, 1 or 2. Counts of 1 or less give 0 without a draw, so callers must check for
// an empty list themselves.
int Random::Index(int count) {
    return count <= 1 ? 0 : Int(0, count - 1);
}

// Draws points in the enclosing cube until one lands in the sphere, which keeps the spread even.
// About 52% are accepted, so the number of draws varies from call to call.
Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}
Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}
Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float l = glm::length(p);
        // Points very near the centre are drawn again, because dividing by a tiny or zero length
        // gives a poor direction or none.
        if (l > 1e-3f) return p / l;
    }
}
Quaternion Random::Rotation() {
    return math::FromEuler({Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f)});
}

// ---------------------------------------------------------------- conveniences

GameObject* CreateObject(std::string name, Transform* parent) {
    // This and the shortcuts below go through Get() and have no fallback of their own, unlike the
    // clock getters.
    return Runtime::Get().CreateObject(std::move(name), parent);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Runtime::Get().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Runtime::Get().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* object) {
    Runtime::Get().Destroy(object);
}
void Destroy(Component* component) {
    Runtime::Get().Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    Runtime::Get().DontDestroyOnLoad(object);
}

}  // namespace engine
