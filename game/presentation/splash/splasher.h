#pragma once
// Runs any number of independent splashes, one routine each. Indexes are
// unique among running splashes and freed ones are handed out again first.
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "game/presentation/splash/i_splash_lerper.h"
#include "game/presentation/splash/i_splash_object.h"

namespace game {

class Splasher : public engine::Component {
public:
    virtual int StartSplash(std::shared_ptr<ISplashLerper> splashLerper, ISplashObject* splashObject);
    virtual std::vector<int> StartSplash(const std::vector<std::shared_ptr<ISplashLerper>>& splashLerper,
                                         ISplashObject* splashObject);
    virtual void StopSplash(int index, ISplashObject* splashObject);
    virtual void StopSplash(const std::vector<int>& indexes, ISplashObject* splashObject);

    bool IsRunning(int index) const { return state_.splashPool.count(index) > 0; }
    size_t RunningCount() const { return state_.splashPool.size(); }

    // Its routines stop without callbacks; their indexes are free again.
    void Disabled() override;
    void Fields(engine::FieldVisitor&) override {}

protected:
    virtual void RemoveLoop(int index);

private:
    engine::Routine SplashLoop(std::shared_ptr<ISplashLerper> lerper, engine::Ref<ISplashObject> owner, int index);

    struct State {
        std::map<int, engine::RoutineHandle> splashPool;
        std::deque<int> removedSplashIndexes;
        int currentSplashIndex = 0;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
