#pragma once
// Base of a component that splashes animate: it keeps their indexes and
// stops them when it is disabled or destroyed.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/presentation/splash/i_splash_object.h"
#include "game/presentation/splash/splasher.h"

namespace game {

class SplashObject : public engine::Component, public ISplashObject {
public:
    game::Splasher* Splasher() const override { return state_.splasher.get(); }
    void SetSplasher(game::Splasher* runner) override { state_.splasher = runner; }
    const std::vector<int>& SplashIndexes() const override { return state_.splsahIndexes; }
    void SetSplashIndexes(std::vector<int> indexes) override { state_.splsahIndexes = std::move(indexes); }
    void AddSplash(int index) override;
    void RemoveSplash(int index) override;
    void StopSplash(int index) override;
    void StopAllSplashes() override;

    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;

private:
    struct State {
        std::vector<int> splsahIndexes;
        engine::Ref<game::Splasher> splasher;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
