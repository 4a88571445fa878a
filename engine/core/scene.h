#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // -1 for scenes that are not in the build list.
    int BuildIndex() const { return buildIndex_; }
    // The scene that survivors of scene loads live in.
    bool IsPersistent() const { return persistent_; }
    // Template storage: its objects get no hooks and never run.
    bool IsInert() const { return inert_; }
    bool IsLoaded() const { return loaded_; }

    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    std::string name_;
    int buildIndex_;
    bool persistent_ = false;
    bool inert_ = false;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
