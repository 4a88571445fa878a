#pragma once
// Object trees from JSON (scenes and templates). Hooks never run here: a
// scene loader runs inside the runtime's deferred load, templates live in
// the inert template scene.
#include <map>
#include <string>
#include <vector>

#include "engine/content/json_reader.h"
#include "engine/core/runtime.h"

namespace engine::content {

// How many levels of children a tree may have below its root, counting the
// template copies in it.
inline constexpr int kMaxObjectDepth = 128;

class TreeBuilder {
public:
    TreeBuilder(Runtime& runtime, Scene& scene, LoadContext& ctx)
        : runtime_(runtime), scene_(scene), ctx_(ctx) {}

    // One object entry (and its children) at the root of the scene or under `parent`.
    GameObject* Build(const Json& entry, Transform* parent, const std::string& path);
    // Copies a template tree under `parent` (or at the root) and points its
    // internal references at the copy; `map` gets each original's copy.
    GameObject* Copy(const GameObject& original, Transform* parent, const std::string& path,
                     std::map<const Object*, Object*>& map);
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // Throws away everything built (after errors).
    void DestroyAll();

private:
    static int DepthOf(const Transform* parent);
    // False (and one error per builder) past kMaxObjectDepth.
    bool CheckDepth(int depth, const std::string& path);
    // One object entry without its children, `depth` levels below a root.
    GameObject* BuildOne(const Json& entry, Transform* parent, const std::string& path, int depth);
    GameObject* NewObject(const std::string& name, Transform* parent);
    GameObject* CopyAt(const GameObject& original, Transform* parent, const std::string& path,
                       std::map<const Object*, Object*>& map, int depth);
    GameObject* CopyTree(const GameObject& src, Transform* parent, std::map<const Object*, Object*>& map,
                         const std::string& path, int depth);
    void AddComponent(GameObject& g, const Json& entry, const std::string& path);
    void ReadEnabled(Component& c, const Json& entry, const std::string& path);
    // Field values for the copies of a template's objects and components, by local id.
    void ApplyOverrides(const GameObject& original, const Json& overrides,
                        const std::map<const Object*, Object*>& copies, const std::string& path);

    Runtime& runtime_;
    Scene& scene_;
    LoadContext& ctx_;
    std::vector<GameObject*> roots_;
    bool depthReported_ = false;
};

// The whole scene file: {"objects": [...]}.
void BuildScene(const Json& file, TreeBuilder& builder, LoadContext& ctx);

}  // namespace engine::content
