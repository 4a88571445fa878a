#pragma once
// What a splash animates on behalf of: it keeps the indexes of its running
// splashes so it can stop them when it goes away.
#include <vector>

namespace game {

class Splasher;

class ISplashObject {
public:
    virtual ~ISplashObject() = default;

    virtual game::Splasher* Splasher() const = 0;
    virtual void SetSplasher(game::Splasher* runner) = 0;
    virtual const std::vector<int>& SplashIndexes() const = 0;
    virtual void SetSplashIndexes(std::vector<int> indexes) = 0;
    virtual void AddSplash(int index) = 0;
    virtual void RemoveSplash(int index) = 0;
    virtual void StopSplash(int index) = 0;
    virtual void StopAllSplashes() = 0;
    virtual void OnSplashEnds() = 0;
};

}  // namespace game
