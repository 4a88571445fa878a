#include "game/combat/hp_bar.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {

void HPBar::Fields(engine::FieldVisitor& v) {
    v.Field("Damagable", Damagable);
    v.Field("fill_sprite", fill_sprite);
    v.Field("mid_sprite", mid_sprite);
    v.Field("dmg_txt", dmg_txt);
    v.Field("midUpdateDelay", midUpdateDelay);
}

void HPBar::Started() {
    Connect();
}

void HPBar::Connect() {
    Live& l = live;
    SetFills(1.f, 1.f);
    l.midTimer = 0.f;
    l.anim = engine::Ref<engine::ClipPlayer>(GetComponent<engine::ClipPlayer>());
    // On the label, or on the pop-up that carries it.
    l.txt_anim = engine::Ref<engine::ClipPlayer>(dmg_txt ? dmg_txt->GetComponentInParent<engine::ClipPlayer>()
                                                         : nullptr);
    auto* d = dynamic_cast<IDamagable*>(Damagable.get());
    if (!d) {
        engine::Log::Error("HPBar on '" + gameObject()->Name() +
                           "': the connected host does not implement IDamagable");
        SetEnabled(false);
        return;
    }
    l.target = engine::Ref<IDamagable>(d);
    d->TakeDamageEvent().Add(this, &HPBar::TakeDamage);
    d->DeathEvent().Add(this, &HPBar::OnDeath);
    d->HealEvent().Add(this, &HPBar::Heal);
}

float HPBar::Share() const {
    IDamagable* d = live.target.get();
    if (!d || d->maxHealth() <= 0) return 0.f;
    return std::clamp(static_cast<float>(d->currentHealth()) / static_cast<float>(d->maxHealth()), 0.f, 1.f);
}

void HPBar::SetFills(float main, float mid) {
    if (spriteFill* f = fill_sprite.get()) f->SetFillAmount(main);
    if (spriteFill* m = mid_sprite.get()) m->SetFillAmount(mid);
}

void HPBar::OnMaxHealthChange() {
    const float s = Share();
    SetFills(s, s);
    live.midTimer = 0.f;
}

void HPBar::Tick() {
    Live& l = live;
    const float dt = engine::Time::DeltaTime();
    if (l.midTimer > 0.f) {
        l.midTimer -= dt;
        return;
    }
    spriteFill* f = fill_sprite.get();
    spriteFill* m = mid_sprite.get();
    if (!f || !m) return;
    const float main = f->fillAmount();
    const float mid = m->fillAmount();
    if (mid == main) return;
    m->SetFillAmount(mid + (main - mid) * std::clamp(dt * kCatchUpRate, 0.f, 1.f));
}

void HPBar::TakeDamage(int amount) {
    Live& l = live;
    if (spriteFill* f = fill_sprite.get()) f->SetFillAmount(Share());
    if (engine::WorldLabel* t = dmg_txt.get()) t->SetText(std::to_string(amount));
    if (engine::ClipPlayer* a = l.anim.get()) a->Play();
    if (engine::ClipPlayer* a = l.txt_anim.get()) a->Play();
    l.midTimer = midUpdateDelay;
}

void HPBar::Heal(int amount) {
    const float s = Share();
    SetFills(s, s);
    if (engine::WorldLabel* t = dmg_txt.get()) t->SetText("+" + std::to_string(amount));
    if (engine::ClipPlayer* a = live.txt_anim.get()) a->Play();
}

void HPBar::OnDeath(IDamagable*) {
    IDamagable* d = live.target.get();
    if (d) {
        d->TakeDamageEvent().Remove(this, &HPBar::TakeDamage);
        d->DeathEvent().Remove(this, &HPBar::OnDeath);
        d->HealEvent().Remove(this, &HPBar::Heal);
        d->OnRespawnedEvent().Add(this, &HPBar::OnRespawn);
    }
    gameObject()->SetActive(false);
}

void HPBar::OnRespawn() {
    if (IDamagable* d = live.target.get()) d->OnRespawnedEvent().Remove(this, &HPBar::OnRespawn);
    gameObject()->SetActive(true);
    Connect();
}

}  // namespace game
