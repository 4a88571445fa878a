#pragma once
// A small bar over a damageable: the main fill drops at once on a hit, a
// trailing fill catches up after a delay, and a number pops up for damage
// and healing.
#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/ui/world_label.h"
#include "game/combat/i_damagable.h"
#include "game/presentation/components/sprite_fill.h"

namespace game {

class HPBar : public engine::Component {
public:
    static constexpr float kCatchUpRate = 6.f;

    // Must be a damageable.
    engine::Ref<engine::Component> Damagable;
    engine::Ref<spriteFill> fill_sprite;
    // Trails the main fill.
    engine::Ref<spriteFill> mid_sprite;
    engine::Ref<engine::WorldLabel> dmg_txt;
    // Seconds the trailing fill waits after a hit.
    float midUpdateDelay = 0.4f;

    IDamagable* target() const { return live.target.get(); }
    float midTimer() const { return live.midTimer; }

    void OnMaxHealthChange();
    void TakeDamage(int amount);
    void Heal(int amount);
    void OnDeath(IDamagable* dead);
    void OnRespawn();

    void Started() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Connect();
    float Share() const;
    void SetFills(float main, float mid);

    struct Live {
        engine::Ref<IDamagable> target;
        engine::Ref<engine::ClipPlayer> anim;
        engine::Ref<engine::ClipPlayer> txt_anim;
        float midTimer = 0.f;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
