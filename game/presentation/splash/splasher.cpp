#include "game/presentation/splash/splasher.h"

#include <algorithm>

#include "engine/core/time.h"

namespace game {

int Splasher::StartSplash(std::shared_ptr<ISplashLerper> splashLerper, ISplashObject* splashObject) {
    State& s = state_.Get();
    int index;
    if (!s.removedSplashIndexes.empty()) {
        index = s.removedSplashIndexes.front();
        s.removedSplashIndexes.pop_front();
    } else {
        index = s.currentSplashIndex++;
    }
    if (splashObject) {
        splashObject->SetSplasher(this);
        splashObject->AddSplash(index);
    }
    splashLerper->SetSplashIndex(index);
    // Entered before the first segment runs, so a splash that ends at once
    // still finds its own entry to remove.
    s.splashPool[index] = {};
    engine::RoutineHandle handle = StartRoutine(SplashLoop(std::move(splashLerper), splashObject, index));
    if (auto it = s.splashPool.find(index); it != s.splashPool.end()) it->second = handle;
    return index;
}

std::vector<int> Splasher::StartSplash(const std::vector<std::shared_ptr<ISplashLerper>>& splashLerper,
                                       ISplashObject* splashObject) {
    std::vector<int> indexes;
    indexes.reserve(splashLerper.size());
    for (const auto& l : splashLerper) indexes.push_back(StartSplash(l, splashObject));
    return indexes;
}

void Splasher::StopSplash(int index, ISplashObject* splashObject) {
    State& s = state_.Get();
    auto it = s.splashPool.find(index);
    if (it == s.splashPool.end() || !splashObject) return;
    const std::vector<int>& own = splashObject->SplashIndexes();
    if (std::find(own.begin(), own.end(), index) == own.end()) return;
    engine::RoutineHandle handle = it->second;
    StopRoutine(handle);
    RemoveLoop(index);
    splashObject->RemoveSplash(index);
}

void Splasher::StopSplash(const std::vector<int>& indexes, ISplashObject* splashObject) {
    for (int i : indexes) StopSplash(i, splashObject);
}

void Splasher::Disabled() {
    StopAllRoutines();
    State& s = state_.Get();
    for (auto& [index, handle] : s.splashPool) s.removedSplashIndexes.push_back(index);
    s.splashPool.clear();
}

void Splasher::RemoveLoop(int index) {
    State& s = state_.Get();
    s.removedSplashIndexes.push_back(index);
    s.splashPool.erase(index);
}

engine::Routine Splasher::SplashLoop(std::shared_ptr<ISplashLerper> lerper, engine::Ref<ISplashObject> owner,
                                     int index) {
    if (lerper->SplashStartEvent()) lerper->SplashStartEvent()();
    lerper->OnSplashStart();
    const float duration = lerper->Duratrion();
    float t = 0.f;
    float elapsed = 0.f;
    do {
        // A splash without a positive length jumps to its end instead of
        // feeding 0 / 0 to the transform.
        t = duration > 0.f ? elapsed / duration : 1.f;
        elapsed = std::clamp(elapsed + engine::Time::DeltaTime(), 0.f, std::max(duration, 0.f));
        if (lerper->SplashLoopEvent()) lerper->SplashLoopEvent()(t);
        lerper->OnSplashLoop(t);
        co_await engine::NextFrame{};
    } while (t < 1.f);
    RemoveLoop(index);
    if (lerper->SplashEndEvent()) lerper->SplashEndEvent()();
    if (ISplashObject* o = owner.get()) {
        o->RemoveSplash(index);
        o->OnSplashEnds();
    }
    lerper->OnSplashEnd();
}

}  // namespace game
