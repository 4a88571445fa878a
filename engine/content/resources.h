#pragma once
// The resource store: data assets and engine resources by path, templates by
// path, all loaded from the content folder on first use and kept for the
// runtime's life. Paths have no extension: "items/Burger" is
// <root>/items/Burger.json.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/json_reader.h"
#include "engine/content/registry.h"
#include "engine/core/asset.h"
#include "engine/core/content_path.h"
#include "engine/core/runtime.h"

namespace engine::content {

// How many files deep references may reach (a scene's template's asset's ...).
inline constexpr int kMaxFileNesting = 64;

class ResourceStore {
public:
    ResourceStore() = default;
    explicit ResourceStore(Runtime& runtime, std::filesystem::path root = {});
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    void Bind(Runtime& runtime) { runtime_ = &runtime; }
    Runtime* GetRuntime() const { return runtime_; }
    // A new root forgets what was indexed; assets handed out stay valid.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }

    // --- For game code: a missing asset is null, a broken one throws ContentError.
    Asset* Load(std::string_view path);
    // Every asset of these type names, sorted by path.
    std::vector<Asset*> LoadAll(const std::vector<std::string>& typeNames);
    // The first asset (in path order) whose last path part is `name`, among the types.
    Asset* FindByName(std::string_view name, const std::vector<std::string>& typeNames);
    // The root object of a template in the runtime's template scene.
    GameObject* Template(std::string_view path);
    // Back to its authored state: defaults, then the file's fields, then Loaded().
    void Release(Asset* asset);
    // An asset made in code (built-in meshes, materials) under a path.
    void Add(std::string path, std::unique_ptr<Asset> asset, std::string typeName = {});

    // --- For loaders: problems become errors of `ctx` at `jsonPath`.
    Asset* ResolveAsset(std::string_view path, LoadContext& ctx, const std::string& jsonPath);
    GameObject* ResolveTemplate(std::string_view path, LoadContext& ctx, const std::string& jsonPath);
    template <class Entry>
    static bool Usable(const Entry* e, const char* kind, std::string_view path, LoadContext& ctx,
                       const std::string& jsonPath);
    std::string TypeNameOf(const Asset* asset) const;
    // The path of the template whose root is `o` (or `o`'s object).
    std::optional<std::string> TemplatePathOf(const Object* o) const;
    // The object or component with local id `id` in the template whose root is
    // `root` (for overrides on an instance); null when there is none.
    Object* TemplateLocal(const GameObject* root, std::string_view id) const;

    // Content files by kind, sorted; data assets are every .json outside
    // scenes/ and templates/ except build.json.
    std::vector<std::string> AssetPaths();
    std::vector<std::string> TemplatePaths();
    std::vector<std::string> ScenePaths();

    // Errors of every file loaded so far, each line once.
    std::vector<std::string> LoadedErrors() const;
    // Destroys the template objects this store made (for throwaway stores).
    void DropTemplates();

private:
    struct AssetEntry {
        std::string path;
        std::string typeName;
        std::unique_ptr<Asset> asset;
        std::optional<Json> json;  // the authored fields, for Release()
        std::vector<std::string> errors, depErrors;
        bool broken = false;
    };
    struct TemplateEntry {
        std::string path;
        Ref<GameObject> root;
        std::map<std::string, Ref<Object>, std::less<>> ids;
        std::vector<std::string> errors, depErrors;
        bool broken = false;
    };
    struct IndexItem {
        std::string path;
        std::string typeName;  // empty when the file is broken
        std::string error;
    };

    AssetEntry* GetAsset(std::string_view path);
    TemplateEntry* GetTemplate(std::string_view path);
    const std::vector<IndexItem>& Index();
    std::vector<std::string> ListJson(const std::string& under);
    // The file of a content path; nothing when there is none, or when it leads
    // outside the root (then `error` names the file).
    std::optional<std::filesystem::path> FileOf(std::string_view path, std::string& error) const;
    void ReadFields(AssetEntry& e, const Json& json, LoadContext& ctx);
    // The asset's Loaded() hook; what it throws becomes errors of `ctx`.
    void RunLoaded(Asset& asset, LoadContext& ctx);
    // False (and an error at the reference) when one more file would nest too deep.
    bool CanNest(std::string_view path, bool loaded, LoadContext& ctx, const std::string& jsonPath) const;

    Runtime* runtime_ = nullptr;
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<AssetEntry>, std::less<>> assets_;
    std::map<std::string, std::unique_ptr<TemplateEntry>, std::less<>> templates_;
    std::unordered_map<const Asset*, AssetEntry*> byAsset_;
    std::optional<std::vector<IndexItem>> index_;
    int nesting_ = 0;  // files being loaded, one inside the other
    // Entries of an earlier root: their assets may still be in use.
    std::vector<std::unique_ptr<AssetEntry>> retired_;
};

// The runtime's store, as a module so that it lives and dies with it.
class ResourceModule final : public Subsystem {
public:
    ResourceStore store;
};

// The runtime's store (made on first use with the default root).
ResourceStore& StoreOf(Runtime& runtime);
// The root new stores start with (Resources::SetRoot sets it).
void SetDefaultRoot(std::filesystem::path dir);
const std::filesystem::path& DefaultRoot();

}  // namespace engine::content

namespace engine {

// Game-facing access to the current runtime's resource store.
class Resources {
public:
    // The content folder: the default for new runtimes, and the current one's.
    static void SetRoot(std::filesystem::path dir);
    static std::filesystem::path Root();
    static content::ResourceStore& Store();

    // All assets of T (and types derived from it), sorted by path.
    template <class T>
    static std::vector<T*> LoadAll() {
        std::vector<T*> out;
        for (Asset* a : Store().LoadAll(TypeRegistry::AssetNamesOf<T>()))
            if (T* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    // All assets registered under exactly this type name, sorted by path.
    static std::vector<Asset*> LoadAll(std::string_view typeName) {
        return Store().LoadAll({std::string(typeName)});
    }
    // Null when there is no such file or it holds another type.
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Store().Load(path));
    }
    static Asset* Load(std::string_view path) { return Store().Load(path); }
    // By the last part of the path ("Camera_Base").
    template <class T>
    static T* Find(std::string_view name) {
        return dynamic_cast<T*>(Store().FindByName(name, TypeRegistry::AssetNamesOf<T>()));
    }
    static GameObject* Template(std::string_view path) { return Store().Template(path); }
    // The T on a template's root object.
    template <class T>
    static T* Template(std::string_view path) {
        GameObject* g = Store().Template(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    static void Release(Asset* asset) { Store().Release(asset); }
    static void Add(std::string path, std::unique_ptr<Asset> asset) {
        Store().Add(std::move(path), std::move(asset));
    }
};

}  // namespace engine
