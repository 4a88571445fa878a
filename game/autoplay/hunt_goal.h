#pragma once
// Hunts what a station or an open pay zone needs when no stockpile can give
// it (the meat dock waiting for its truck): walks over the border into the
// hunting ground towards the nearest living animal that drops it, follows it
// within the bow's reach while the fight manager shoots, and ends once the
// stack is full or holds what was wanted. The walk back to the station is the
// carrying goal's.
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class Animal;
class ItemType;

class HuntGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "hunt"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    // Tuning: how close to stand to the animal (well inside the bow's 5.5),
    // how often to look again where it ran, and how long a hunt may take.
    float reach = 3.5f;
    float followEvery = 0.5f;
    float patience = 60.f;
    float lootPatience = 3.f;
    // How far beyond the border line a stand point must lie.
    float borderMargin = 1.f;
    // Set by a tutorial step that asks for a hunt: this many of this type,
    // whatever the stations need and whoever else hands it out.
    const ItemType* onlyType = nullptr;
    int onlyCount = 0;

private:
    Animal* Nearest(AutoplayView& view) const;
    void Approach(AutoplayView& view, Steering& steering);

    const ItemType* type_ = nullptr;
    engine::Ref<Animal> target_;
    int want_ = 0;
    int startCarried_ = 0;
    float elapsed_ = 0.f;
    float sinceLook_ = 0.f;
    float lootWait_ = 0.f;
    bool walking_ = false;
};

}  // namespace game
