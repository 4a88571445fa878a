#pragma once

namespace game {

// A persisted data asset: loaded when its world scene starts, saved at every
// save signal.
class ILoadable {
public:
    virtual ~ILoadable() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;
};

}  // namespace game
