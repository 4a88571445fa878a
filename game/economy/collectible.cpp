#include "game/economy/collectible.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/bezier.h"
#include "engine/math/vector_ops.h"
#include "engine/ui/graphic.h"

namespace game {

Collectible* Collectible::Create(engine::Transform* Parent, engine::Vector3 Start, engine::Vector3 End,
                                 int Amount, std::function<void(int)> cb, float startdelay, float delay) {
    engine::Vector3 d = engine::math::Normalize(End - Start);
    float r = engine::Random::Range(CurveRange.x, CurveRange.y);
    engine::Vector3 mid = (Start + End) * 0.5f + engine::math::Cross(d, engine::Vector3(0.f, 0.f, -1.f)) * r;
    Collectible* inst = Get<Collectible>(Parent, false);
    if (inst) inst->Launch(Parent, Start, mid, End, Amount, std::move(cb), startdelay, delay);
    return inst;
}

Collectible* Collectible::Create(engine::Transform* Parent, engine::Vector3 Start, engine::Vector3 Mid,
                                 engine::Vector3 End, int Amount, std::function<void(int)> cb,
                                 float Startdelay, float Delay) {
    Collectible* inst = Get<Collectible>(Parent, false);
    if (!inst) return nullptr;
    // The points are world positions: the flight runs in the parent's space.
    engine::Transform* space = &inst->transform();
    engine::Transform* p = space->Parent();
    auto local = [p](engine::Vector3 w) { return p ? p->InverseTransformPoint(w) : w; };
    inst->Launch(Parent, local(Start), local(Mid), local(End), Amount, std::move(cb), Startdelay, Delay);
    return inst;
}

void Collectible::Launch(engine::Transform*, engine::Vector3 start, engine::Vector3 mid, engine::Vector3 end,
                         int Amount, std::function<void(int)> cb, float startDelay, float delay) {
    transform().SetLocalPosition(start);
    transform().SetLocalScale(engine::Vector3(1.f));
    StartPos = start;
    MidPos = mid;
    EndPos = end;
    CallBack = std::move(cb);
    amount = Amount;
    time = 0.f;
    _MoveTime = MoveTime + delay;
    Begin(startDelay);
    Created.Invoke();
}

void Collectible::Begin(float startDelay) {
    StopRoutine(waiting);
    if (startDelay <= 0.f) {
        ShowIcon(true);
        move = true;
        return;
    }
    move = false;
    ShowIcon(false);
    waiting = StartRoutine(WaitThenMove(startDelay));
}

engine::Routine Collectible::WaitThenMove(float seconds) {
    co_await engine::Seconds{seconds};
    ShowIcon(true);
    move = true;
}

void Collectible::ShowIcon(bool show) {
    if (engine::Image* img = Icon.get()) img->SetEnabled(show);
}

void Collectible::SetIcon(engine::Sprite* sprite) {
    if (engine::Image* img = Icon.get()) img->SetSprite(sprite);
}

void Collectible::Tick() {
    if (!move) return;
    float total = _MoveTime;
    time = std::min(time + engine::Time::DeltaTime(), total);
    float t = total > 0.f ? time / total : 1.f;
    float c = std::clamp(MoveCurve.Evaluate(t), 0.f, 1.f);
    engine::Vector3 p = engine::math::QuadraticBezier(StartPos.Get(), MidPos.Get(), EndPos.Get(), c);
    transform().SetLocalPosition({p.x, p.y, 0.f});
    transform().SetLocalScale(engine::Vector3(SizeDelta.x + (SizeDelta.y - SizeDelta.x) * c));
    OnMove(t);
    if (t < 1.f) return;
    move = false;
    std::function<void(int)> cb = std::move(CallBack.Get());
    CallBack = nullptr;
    if (cb) cb(amount);
    gameObject()->SetActive(false);
}

void Collectible::Disabled() {
    // Hidden mid-flight: the flight ends without its callback.
    move = false;
    CallBack = nullptr;
    StopRoutine(waiting);
    PooledComponent::Disabled();
}

void Collectible::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("Icon", Icon);
    v.Field("MoveTime", MoveTime);
    v.Field("CurveRange", CurveRange);
    v.Field("MoveCurve", MoveCurve);
    v.Field("SizeDelta", SizeDelta);
}

}  // namespace game
