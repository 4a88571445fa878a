/*
 * Loads assets and templates from JSON files under a root folder, once per path, and answers later
 * requests from the stored entries. A load finds the file, parses it and reads it through a
 * LoadContext, during which references may come back into the store and load further files. Errors
 * stay on the entry: game code gets them as a ContentError, loaders as errors of their own
 * context. Asset types must be registered before files that name them are loaded. The functions at
 * the end tie a store to each runtime and hand it the default root.
 */
#include "engine/content/resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/content/errors.h"
#include "engine/content/json_writer.h"
#include "engine/content/tree.h"
#include "engine/core/log.h"

namespace engine::content {

namespace {
std::filesystem::path g_defaultRoot;

// "items/Burger" gives "Burger"; a path without a slash is returned whole.
std::string LastPart(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Counts the files being loaded one inside the other while one loads.
struct Nested {
    // The destructor takes the count back on every way out, so the early returns and exceptions in
    // GetAsset and GetTemplate cannot leave nesting_ too high.
    explicit Nested(int& n) : n_(n) { ++n_; }
    ~Nested() { --n_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    int& n_;
};

// Appends the lines of b that are not there yet and keeps the order: {x, y} and {y, z} give {x, y,
// z}. An error reached through several references is thus listed once.
std::vector<std::string> Combined(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> out = a;
    for (auto& e : b)
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    return out;
}
}  // namespace

ResourceStore::ResourceStore(Runtime& runtime, std::filesystem::path root)
    : runtime_(&runtime), root_(std::move(root)) {}

ResourceStore::~ResourceStore() = default;

void ResourceStore::SetRoot(std::filesystem::path root) {
    // Setting the same root again keeps everything that is loaded.
    if (root == root_) return;
    root_ = std::move(root);
    // Only the unique_ptr moves, not the entry, so the pointers in byAsset_ stay valid and Release
    // still works on an asset from an earlier root.
    for (auto& [p, e] : assets_) retired_.push_back(std::move(e));
    assets_.clear();
    templates_.clear();
    index_.reset();
}

// An empty result has two meanings, told apart by `error`: left empty, there is no such file (or
// the path is invalid or no root is set); filled in, the file exists but could not be resolved
// under the root. Callers treat the first as missing and the second as broken.
std::optional<std::filesystem::path> ResourceStore::FileOf(std::string_view path, std::string& error) const {
    error.clear();
    if (!ContentPath::Valid(path) || root_.empty()) return std::nullopt;
    const std::string name = std::string(path) + ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root_ / name, ec)) return std::nullopt;
    std::string why;
    auto file = ContentPath::Resolve(root_, name, &why);
    if (!file) error = fmt::format("{}: {}", name, why);
    return file;
}

bool ResourceStore::CanNest(std::string_view path, bool loaded, LoadContext& ctx,
                            const std::string& jsonPath) const {
    // A path that already has an entry opens no further file, so depth does not matter for it.
    // Otherwise, with 64 files open, nesting_ is 64 and the 65th is refused.
    if (loaded || nesting_ < kMaxFileNesting) return true;
    ctx.Error(jsonPath, fmt::format("\"{}\" would be the {}th file loaded one inside the other "
                                    "(references nest at most {} files deep)",
                                    Shorten(path), nesting_ + 1, kMaxFileNesting));
    return false;
}

void ResourceStore::RunLoaded(Asset& asset, LoadContext& ctx) {
    // Loaded() may load other assets, which sets the loading root again; each call puts back the
    // value it found, so the outer call still sees its own.
    std::filesystem::path previous = ContentPath::SetLoadingRoot(root_);
    try {
        asset.Loaded();
    } catch (const ContentError& e) {
        ctx.AddLines(e.Errors());
    } catch (const std::exception& e) {
        ctx.Error("", e.what());
    }
    ContentPath::SetLoadingRoot(std::move(previous));
}

void ResourceStore::ReadFields(AssetEntry& e, const Json& json, LoadContext& ctx) {
    JsonReader reader(json, ctx);
    e.asset->Fields(reader);
    // The class key is named here because GetAsset reads it, not the asset's Fields.
    reader.Finish({kClassKey});
}

ResourceStore::AssetEntry* ResourceStore::GetAsset(std::string_view path) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
    std::string outside;
    std::optional<std::filesystem::path> file = FileOf(path, outside);
    // A missing file leaves no entry behind, so a later call looks on disk again. A file that
    // fails to load does keep its entry, and its errors are returned without another attempt.
    if (!file && outside.empty()) return nullptr;

    auto owned = std::make_unique<AssetEntry>();
    // The entry lives on the heap, so this reference stays valid when `owned` is moved into the
    // map and when nested loads add more entries.
    AssetEntry& e = *owned;
    e.path = std::string(path);
    assets_.emplace(e.path, std::move(owned));  // before the fields: references may come back here
    if (!file) {
        e.errors = {outside};
        e.broken = true;
        return &e;
    }

    const std::string name = e.path + ".json";
    LoadContext ctx(name, this);
    Nested nested(nesting_);
    ParsedFile parsed = ParseJsonFile(*file, name);
    if (!parsed.json) {
        e.errors = {parsed.error};
        e.broken = true;
        return &e;
    }
    ctx.AddLines(parsed.keyErrors);
    const Json& json = *parsed.json;
    // Stays null unless the last test below finds a registered type, so each of the other branches
    // ends with an error and no asset.
    const AssetType* type = nullptr;
    if (!json.is_object()) {
        ctx.Error("", fmt::format("expected a data asset {{\"class\": ...}}, got {}", Describe(json)));
    } else if (!json.contains(kClassKey)) {
        ctx.Error("", "missing \"class\" (the asset's registered type name)");
    } else if (!json[kClassKey].is_string()) {
        ctx.Error(JoinPath("", kClassKey),
                  fmt::format("expected an asset type name, got {}", Describe(json[kClassKey])));
    } else if (!(type = TypeRegistry::FindAsset(json[kClassKey].get<std::string>()))) {
        ctx.Error(JoinPath("", kClassKey),
                  fmt::format("unknown asset type \"{}\"", json[kClassKey].get<std::string>()));
    }
    if (type) {
        e.typeName = type->name;
        // The asset exists and is in byAsset_ before its fields are read. If A refers to B and B
        // back to A, the inner lookup finds A's entry, not yet marked broken, and gets a pointer
        // to the asset still being filled.
        e.asset = type->create();
        e.asset->SetPath(e.path);
        e.asset->SetName(LastPart(e.path));
        byAsset_[e.asset.get()] = &e;
        ReadFields(e, json, ctx);
        ctx.ResolveRefs();
        // Kept even when the fields had errors; Release reads the authored values from here.
        e.json = json;
        // Loaded() runs last, once the fields are read and the references resolved, and is skipped
        // if either failed. Its own errors still count, because they are copied to the entry
        // afterwards.
        if (!ctx.HasErrors()) RunLoaded(*e.asset, ctx);
    }
    e.errors = ctx.Errors();
    e.depErrors = ctx.DependencyErrors();
    // Only the file's own errors decide this. A bad dependency counts too, since Usable also
    // records an error at the reference.
    e.broken = !e.errors.empty();
    return &e;
}

ResourceStore::TemplateEntry* ResourceStore::GetTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    std::string outside;
    std::optional<std::filesystem::path> file = FileOf(path, outside);
    if (!file && outside.empty()) return nullptr;
    // Thrown before the entry is added, so the failed call leaves nothing in templates_ and can be
    // repeated after Bind.
    if (!runtime_) throw std::logic_error("the resource store has no runtime for templates");

    auto owned = std::make_unique<TemplateEntry>();
    TemplateEntry& e = *owned;
    e.path = std::string(path);
    templates_.emplace(e.path, std::move(owned));
    if (!file) {
        e.errors = {outside};
        e.broken = true;
        return &e;
    }

    const std::string name = e.path + ".json";
    LoadContext ctx(name, this);
    Nested nested(nesting_);
    ParsedFile parsed = ParseJsonFile(*file, name);
    if (!parsed.json) {
        e.errors = {parsed.error};
        e.broken = true;
        return &e;
    }
    // With no errors and no root yet, this is the state ResolveTemplate recognises as "still being
    // built". Assets may refer back to themselves, but a template inside itself would never end.
    e.broken = true;  // until it is built: a template that reaches itself is an error
    ctx.AddLines(parsed.keyErrors);
    TreeBuilder builder(*runtime_, runtime_->TemplateScene(), ctx);
    GameObject* root = builder.Build(*parsed.json, nullptr, "");
    ctx.ResolveRefs();
    e.errors = ctx.Errors();
    e.depErrors = ctx.DependencyErrors();
    e.broken = !e.errors.empty() || !root;
    if (e.broken) {
        // Removes the objects built before the failure, so the template scene keeps no partial
        // tree. The entry remains, with its errors and a null root.
        builder.DestroyAll();
    } else {
        e.root = Ref<GameObject>(root);
        // The local ids outlive the context here, so that TemplateLocal can find the objects
        // later.
        for (auto& [id, target] : ctx.Ids()) e.ids.emplace(id, Ref<Object>(target));
    }
    return &e;
}

// A referenced asset or template that is missing or broken is one error at the
// reference, with the referenced file's own errors behind it.
template <class Entry>
bool ResourceStore::Usable(const Entry* e, const char* kind, std::string_view path, LoadContext& ctx,
                           const std::string& jsonPath) {
    if (!e) {
        ctx.Error(jsonPath, fmt::format("missing {} \"{}\" (no file {}.json)", kind, path, path));
        return false;
    }
    if (e->broken) {
        ctx.Error(jsonPath, fmt::format("{} \"{}\" has errors", kind, path));
        // The errors behind the failed file are passed on with its own. If A uses B and B uses a
        // broken C, A's dependency errors include the lines from C.
        ctx.AddDependencyErrors(e->path + ".json", Combined(e->errors, e->depErrors));
        return false;
    }
    return true;
}

Asset* ResourceStore::ResolveAsset(std::string_view path, LoadContext& ctx, const std::string& jsonPath) {
    if (!ContentPath::Valid(path)) {
        ctx.Error(jsonPath, fmt::format("\"{}\" is not an asset path (like \"items/Burger\")", path));
        return nullptr;
    }
    // Checked before GetAsset, which would open the file. The path counts as loaded as soon as its
    // entry exists, so a reference back to a file still loading passes at any depth.
    if (!CanNest(path, assets_.count(path) > 0, ctx, jsonPath)) return nullptr;
    AssetEntry* e = GetAsset(path);
    return Usable(e, "asset", path, ctx, jsonPath) ? e->asset.get() : nullptr;
}

GameObject* ResourceStore::ResolveTemplate(std::string_view path, LoadContext& ctx,
                                           const std::string& jsonPath) {
    if (!ContentPath::Valid(path)) {
        ctx.Error(jsonPath, fmt::format("\"{}\" is not a template path (like \"templates/Customer\")", path));
        return nullptr;
    }
    auto it = templates_.find(path);
    // Matches an entry that GetTemplate has marked but not finished. For A containing B containing
    // A, the inner request for A stops here, B fails with that error, and A then fails because B
    // is broken.
    if (it != templates_.end() && it->second->broken && it->second->errors.empty() && !it->second->root) {
        ctx.Error(jsonPath, fmt::format("template \"{}\" refers to itself", path));
        return nullptr;
    }
    if (!CanNest(path, it != templates_.end(), ctx, jsonPath)) return nullptr;
    TemplateEntry* e = GetTemplate(path);
    return Usable(e, "template", path, ctx, jsonPath) ? e->root.get() : nullptr;
}

std::string ResourceStore::TypeNameOf(const Asset* asset) const {
    // The entry's name comes first because Add accepts a type name that may differ from the
    // registered one. The registry is next, and an unregistered type falls back to its short C++
    // name.
    if (auto it = byAsset_.find(asset); it != byAsset_.end() && !it->second->typeName.empty())
        return it->second->typeName;
    if (const AssetType* t = TypeRegistry::AssetTypeOf(typeid(*asset))) return t->name;
    return detail::ShortTypeName(typeid(*asset));
}

std::optional<std::string> ResourceStore::TemplatePathOf(const Object* o) const {
    const GameObject* g = dynamic_cast<const GameObject*>(o);
    // A component or transform stands for the object it sits on, so a reference to either on the
    // root also gives the template's path.
    if (auto* c = dynamic_cast<const Component*>(o)) g = c->gameObject();
    if (auto* t = dynamic_cast<const Transform*>(o)) g = t->gameObject();
    if (!g) return std::nullopt;
    for (auto& [path, e] : templates_)
        if (e->root.get() == g) return path;
    return std::nullopt;
}

Object* ResourceStore::TemplateLocal(const GameObject* root, std::string_view id) const {
    for (auto& [path, e] : templates_) {
        if (e->root.get() != root) continue;
        auto it = e->ids.find(id);
        return it == e->ids.end() ? nullptr : it->second.get();
    }
    return nullptr;
}

Asset* ResourceStore::Load(std::string_view path) {
    AssetEntry* e = GetAsset(path);
    if (!e) return nullptr;
    // The stored errors are thrown again on each call, together with those of the files it depends
    // on.
    if (e->broken) throw ContentError(Combined(e->errors, e->depErrors));
    return e->asset.get();
}

GameObject* ResourceStore::Template(std::string_view path) {
    TemplateEntry* e = GetTemplate(path);
    if (!e) return nullptr;
    if (e->broken) throw ContentError(Combined(e->errors, e->depErrors));
    return e->root.get();
}

// Built once and kept until SetRoot changes the root. It records the type of each asset file
// without creating assets, so LoadAll and FindByName load only what matches. Files added to the
// folder later are not seen while the index stands.
const std::vector<ResourceStore::IndexItem>& ResourceStore::Index() {
    if (index_) return *index_;
    index_.emplace();
    for (const std::string& path : AssetPaths()) {
        IndexItem item;
        item.path = path;
        // A loaded entry already knows its type, so its file is not parsed again. An entry without
        // a type name takes the other branch, which finds the reason afresh.
        if (auto it = assets_.find(path); it != assets_.end() && !it->second->typeName.empty()) {
            item.typeName = it->second->typeName;
        } else {
            const std::string name = path + ".json";
            std::string outside;
            std::optional<std::filesystem::path> file = FileOf(path, outside);
            ParsedFile parsed;
            if (file) parsed = ParseJsonFile(*file, name);
            if (!file) {
                // The file was listed a moment ago, so an empty `outside` means that its name is
                // not a valid content path or that it has gone since.
                item.error = outside.empty() ? fmt::format("{}: cannot read the file", name) : outside;
            } else if (!parsed.json) {
                item.error = parsed.error;
            } else if (!parsed.json->is_object() || !parsed.json->contains(kClassKey) ||
                       !(*parsed.json)[kClassKey].is_string()) {
                item.error = fmt::format("{}: missing \"class\"", name);
            } else {
                item.typeName = (*parsed.json)[kClassKey].get<std::string>();
            }
        }
        index_->push_back(std::move(item));
    }
    return *index_;
}

std::vector<Asset*> ResourceStore::LoadAll(const std::vector<std::string>& typeNames) {
    std::vector<Asset*> out;
    // Problems are gathered over the whole index and thrown together at the end, so one call
    // reports all of them and no partial list is returned.
    std::vector<std::string> errors;
    auto wanted = [&](const std::string& t) {
        return std::find(typeNames.begin(), typeNames.end(), t) != typeNames.end();
    };
    for (const IndexItem& item : Index()) {
        // A file whose type cannot be told might be one of these: refuse rather than leave it out.
        if (!item.error.empty()) {
            errors.push_back(item.error);
            continue;
        }
        if (!TypeRegistry::FindAsset(item.typeName)) {
            errors.push_back(
                fmt::format("{}.json: /class: unknown asset type \"{}\"", item.path, Shorten(item.typeName)));
            continue;
        }
        // Skipped before GetAsset, so files of other types are not loaded.
        if (!wanted(item.typeName)) continue;
        AssetEntry* e = GetAsset(item.path);
        // The index can be older than the folder; a file deleted since then is left out.
        if (!e) continue;
        if (e->broken) {
            errors = Combined(errors, Combined(e->errors, e->depErrors));
            continue;
        }
        out.push_back(e->asset.get());
    }
    if (!errors.empty()) throw ContentError(errors);
    return out;
}

Asset* ResourceStore::FindByName(std::string_view name, const std::vector<std::string>& typeNames) {
    for (const IndexItem& item : Index()) {
        if (item.typeName.empty() || LastPart(item.path) != name) continue;
        if (std::find(typeNames.begin(), typeNames.end(), item.typeName) == typeNames.end()) continue;
        // The first match decides: if it is broken, Load throws and later files with the same name
        // are not tried.
        return Load(item.path);
    }
    // Assets made in code have no file to index.
    for (auto& [path, e] : assets_)
        if (!e->json && e->asset && e->asset->Name() == name &&
            std::find(typeNames.begin(), typeNames.end(), e->typeName) != typeNames.end())
            return e->asset.get();
    return nullptr;
}

void ResourceStore::Release(Asset* asset) {
    auto it = byAsset_.find(asset);
    if (it == byAsset_.end() || !it->second->json) return;  // made in code: nothing authored to go back to
    AssetEntry& e = *it->second;
    const AssetType* type = TypeRegistry::FindAsset(e.typeName);
    if (!type) return;
    LoadContext ctx(e.path + ".json", this);
    // Fields the file leaves out go back to the type's defaults.
    ctx.numericEnums = true;
    // A new instance supplies the defaults. They go through JSON because the field tables are the
    // common way to copy values into an existing object, which keeps its address for everyone
    // holding it.
    std::unique_ptr<Asset> fresh = type->create();
    Json defaults = FieldsToJson(*fresh);
    JsonReader resetReader(defaults, ctx);
    asset->Fields(resetReader);
    // Applies to the defaults only; the authored file is read under the same rules as in GetAsset.
    ctx.numericEnums = false;
    // Must follow the defaults: the file's values overwrite them, and fields it omits keep what
    // the reset wrote.
    ReadFields(e, *e.json, ctx);
    ctx.ResolveRefs();
    RunLoaded(*asset, ctx);
    // Errors are logged, not thrown, and the entry is not marked broken, so the asset stays
    // available.
    for (auto& line : ctx.Errors()) Log::Error(line);
}

void ResourceStore::Add(std::string path, std::unique_ptr<Asset> asset, std::string typeName) {
    if (!asset) return;
    // Looks only at entries in memory. An asset added before the first load of its path therefore
    // stands in for a file of that name.
    if (assets_.count(path)) throw std::logic_error(fmt::format("an asset already has the path '{}'", path));
    auto e = std::make_unique<AssetEntry>();
    e->path = path;
    if (typeName.empty()) {
        const AssetType* t = TypeRegistry::AssetTypeOf(typeid(*asset));
        typeName = t ? t->name : detail::ShortTypeName(typeid(*asset));
    }
    e->typeName = std::move(typeName);
    asset->SetPath(path);
    // A name set by the caller is kept; otherwise it follows the path, as for loaded files.
    if (asset->Name().empty()) asset->SetName(LastPart(path));
    e->asset = std::move(asset);
    byAsset_[e->asset.get()] = e.get();
    assets_.emplace(std::move(path), std::move(e));
}

std::vector<std::string> ResourceStore::ListJson(const std::string& under) {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path dir = under.empty() ? root_ : root_ / under;
    if (root_.empty() || !std::filesystem::is_directory(dir, ec)) return out;
    // The error_code forms do not throw; a failure while walking ends the loop and what was found
    // so far is returned.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Lexically: resolving a link here would name its target instead of the file.
        std::string rel = it->path().lexically_relative(root_).replace_extension().generic_string();
        out.push_back(std::move(rel));
    }
    // Directory order is unspecified, and the path order promised by LoadAll and FindByName comes
    // from this sort.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ResourceStore::AssetPaths() {
    std::vector<std::string> out;
    for (std::string& p : ListJson("")) {
        // Only "build" at the root is skipped, so "items/build" is still an asset. The slash in
        // the prefixes keeps a folder such as "scenes_old" among the assets.
        if (p == "build" || p.starts_with("scenes/") || p.starts_with("templates/")) continue;
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> ResourceStore::TemplatePaths() {
    return ListJson("templates");
}
std::vector<std::string> ResourceStore::ScenePaths() {
    return ListJson("scenes");
}

// depErrors are left out, since they repeat lines that belong to the entries of other files.
std::vector<std::string> ResourceStore::LoadedErrors() const {
    std::vector<std::string> out;
    for (auto& [p, e] : assets_) out = Combined(out, e->errors);
    for (auto& [p, e] : templates_) out = Combined(out, e->errors);
    return out;
}

void ResourceStore::DropTemplates() {
    if (runtime_)
        for (auto& [p, e] : templates_)
            if (GameObject* g = e->root.get()) runtime_->Destroy(g);
    templates_.clear();
}

ResourceStore& StoreOf(Runtime& runtime) {
    // Must be asked before Module makes the subsystem. Only a new store takes the default root, so
    // later calls do not undo a root set on the store itself.
    bool fresh = !runtime.GetSubsystem<ResourceModule>();
    ResourceStore& store = runtime.Module<ResourceModule>().store;
    store.Bind(runtime);
    if (fresh) store.SetRoot(g_defaultRoot);
    return store;
}

void SetDefaultRoot(std::filesystem::path dir) {
    g_defaultRoot = std::move(dir);
}
const std::filesystem::path& DefaultRoot() {
    return g_defaultRoot;
}

}  // namespace engine::content

namespace engine {

void Resources::SetRoot(std::filesystem::path dir) {
    content::SetDefaultRoot(dir);
    // The default is set first, so a store created by this very call already starts with the new
    // root and the SetRoot that follows returns at once. Stores of other runtimes keep theirs.
    if (Runtime* rt = Runtime::Current()) content::StoreOf(*rt).SetRoot(std::move(dir));
}

std::filesystem::path Resources::Root() {
    // Asking for the root creates the current runtime's store if it has none yet; without a
    // runtime the default is returned.
    if (Runtime* rt = Runtime::Current()) return content::StoreOf(*rt).Root();
    return content::DefaultRoot();
}

content::ResourceStore& Resources::Store() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("the resource store needs a current runtime");
    return content::StoreOf(*rt);
}

}  // namespace engine
