#include "game/stations/minable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "game/audio/audio_events.h"
#include "game/economy/pickup_item.h"
#include "game/presentation/components/animation_player.h"

namespace game {

namespace {
// Below any health a hit can leave on its way down from whole numbers of
// damage steps: with no drop steps, only a hit that overshoots this far drops.
constexpr int kNoStepLimit = -3;
}  // namespace

void Minable::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("MaxHealth", MaxHealth);
    v.Field("DropCount", DropCount);
    v.Field("dropRadius", dropRadius);
    v.Field("respawnDuration", respawnDuration);
    v.Field("toolType", toolType);
    v.Field("graphicLevels", graphicLevels);
    v.Field("leftOver", leftOver);
    v.Field("combined", combined);
    v.Field("targetDrop", targetDrop);
    v.Field("break_ps", break_ps);
    v.Field("breakPs_offset", breakPs_offset);
    v.Field("Break_sfx", Break_sfx);
    v.Field("timer_anim", timer_anim);
    v.Field("image_fill", image_fill);
    v.Field("popups", popups);
}

float Minable::dropRange() const {
    return dropRadius * engine::Random::Range(0.7f, 1.f);
}

std::string Minable::State() const {
    if (IsActive()) return "active";
    if (IsCountingDown() || awaitingRegrowth) return "countdown";
    return "used";
}

void Minable::ObjectInitiated() {
    isRuntimeGenerated = true;
}

void Minable::Created() {
    anim = engine::Ref<engine::ClipPlayer>(GetComponentInChildren<engine::ClipPlayer>(true));
    col = engine::Ref<engine::Collider>(GetComponentInChildren<engine::Collider>(true));
    // The countdown display stays hidden until the resource is used up:
    // looked up now, its first showing in play allocates nothing.
    if (engine::ClipPlayer* display = timer_anim.get()) display->PrepareClips();
}

void Minable::Started() {
    autoRespawn = !isRuntimeGenerated;
    if (!autoRespawn) return;
    Activate(true, true);
}

void Minable::Enabled() {
    // Hidden mid-countdown (its area closed, a scene group switched off): the
    // routine died with the hiding, so pick the regrowth up again here.
    if (awaitingRegrowth && !IsCountingDown() && WasStarted()) StartCountdown();
}

void Minable::Disabled() {
    for (auto& p : popups)
        if (p) p->gameObject()->SetActive(false);
    PooledComponent::Disabled();
}

Minable* Minable::Create(engine::Vector3 pos, MineCallback mineCallback) {
    auto* m = Get<Minable>(nullptr, false);
    if (!m) return nullptr;
    m->transform().SetPosition(pos);
    m->transform().SetRotation(engine::kIdentity);
    m->FullMineEvent.Get() = std::move(mineCallback);
    m->Activate(true, true);
    return m;
}

void Minable::ActivateCollider(bool active) {
    if (col.get()) col.get()->SetEnabled(active);
}

void Minable::Activate(bool active, bool animate) {
    if (leftOver) leftOver->SetActive(!active);
    if (animate && anim.get()) anim.get()->Play("Minable_Respawn");
    ActivateCollider(active);
    if (active) {
        awaitingRegrowth = false;
        health = MaxHealth;
        nextHealthLimit = DropCount != 0 ? MaxHealth - MaxHealth / DropCount : kNoStepLimit;
    } else {
        health = 0;
    }
    UpdateGraphic();
}

void Minable::UpdateGraphic() {
    const int levels = static_cast<int>(graphicLevels.size());
    int index = -1;
    if (MaxHealth > 0)
        index = static_cast<int>(std::floor(static_cast<double>(health) / MaxHealth * levels)) - 1;
    for (int i = 0; i < levels; ++i) {
        const bool show = combined ? i == index : i <= index;
        if (graphicLevels[i]) graphicLevels[i]->SetActive(show);
    }
    if (index >= 0 && index < levels && graphicLevels[index]) {
        currentMesh = engine::Ref<engine::MeshFilter>(
            graphicLevels[index]->GetComponentInChildren<engine::MeshFilter>(true));
    }
}

bool Minable::Hit(int damage) {
    // Nothing left to take until it grows back.
    if (!IsActive() && health <= 0) return false;
    if (anim.get()) anim.get()->Play();
    health -= damage;
    const engine::Vector3 at = transform().Position();
    if (break_ps) break_ps->Play(at + engine::Vector3(0.f, breakPs_offset, 0.f), -1.f, true);
    if (Break_sfx) Break_sfx->PlayClip(at);
    while (nextHealthLimit >= health) {
        Drop();
        if (DropCount != 0) {
            const int step = MaxHealth / DropCount;
            // A step of nothing (more drops than health) would never pass the health.
            nextHealthLimit -= std::max(step, 1);
        } else {
            nextHealthLimit = kNoStepLimit;
            break;
        }
    }
    if (health > 0) {
        UpdateGraphic();
        return false;
    }
    Activate(false, true);
    if (FullMineEvent.Get()) FullMineEvent.Get()(this);
    if (!autoRespawn) {
        gameObject()->SetActive(false);
    } else {
        awaitingRegrowth = true;
        regrowTime = 0.f;
        StartCountdown();
    }
    return true;
}

PickupItem* Minable::Drop() {
    for (auto& p : popups) {
        if (p && !p->IsActive()) {
            p->Activate(true);
            break;
        }
    }
    const float angle = static_cast<float>(engine::Random::Int(0, 359));
    const engine::Vector3 dir = engine::math::Euler(0.f, angle, 0.f) * engine::Vector3(0.f, 0.f, 1.f);
    const engine::Vector3 from = transform().Position();
    PickupItem* templ = targetDrop.get();
    if (!templ) return nullptr;
    engine::Ref<Minable> self(this);
    return templ->Create(
        from, from + dir * dropRange(), 1,
        [self](PickupItem* item) {
            if (self) self->OnItemHitGround(item);
        },
        engine::Vector3(0.f));
}

void Minable::OnItemHitGround(PickupItem* item) {
    if (ItemDropEvent.Get()) ItemDropEvent.Get()(item);
}

void Minable::StartCountdown() {
    if (IsCountingDown()) return;
    countdown.Get() = StartRoutine(Countdown(respawnDuration));
}

engine::Routine Minable::Countdown(float d) {
    engine::ClipPlayer* display = timer_anim.get();
    if (display) {
        display->gameObject()->SetActive(true);
        display->Play();
    }
    for (;;) {
        if (regrowTime >= d) {
            if (timer_anim) timer_anim->gameObject()->SetActive(false);
            regrowTime = 0.f;
            Activate(true, true);
            co_return;
        }
        regrowTime = std::min(regrowTime + engine::Time::DeltaTime(), d);
        if (image_fill) image_fill->fillAmount = d > 0.f ? regrowTime / d : 1.f;
        co_await engine::EndOfFrame{};
    }
}

}  // namespace game
