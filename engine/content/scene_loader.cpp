#include "engine/content/scene_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/content/errors.h"
#include "engine/content/json_reader.h"
#include "engine/content/tree.h"

namespace engine::content {

namespace {
std::string SceneFile(std::string_view name) {
    return fmt::format("scenes/{}.json", name);
}

// Keeps the order of first appearance and drops repeats: {a, b} with {b, c, c} becomes {a, b, c}.
// The search covers lines added in this same call too.
void Append(std::vector<std::string>& out, const std::vector<std::string>& more) {
    for (auto& e : more)
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
}
}  // namespace

std::vector<std::string> ReadBuildScenes(const std::filesystem::path& root) {
    const std::string name = "build.json";
    // With an error code, is_regular_file returns false where it would otherwise throw
    // filesystem_error, so a path that cannot be examined also ends up as a ContentError.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root / name, ec))
        throw ContentError({fmt::format("{}: missing (looked in {})", name, root.string())});
    std::string why;
    std::optional<std::filesystem::path> file = ContentPath::Resolve(root, name, &why);
    if (!file) throw ContentError({fmt::format("{}: {}", name, why)});
    ParsedFile parsed = ParseJsonFile(*file, name);
    if (!parsed.json) throw ContentError({parsed.error});
    LoadContext ctx(name);
    // Key errors do not stop the read; they are reported along with whatever is wrong in the list
    // itself.
    ctx.AddLines(parsed.keyErrors);
    std::vector<std::string> scenes;
    const Json& j = *parsed.json;
    if (!j.is_object() || !j.contains("scenes")) {
        ctx.Error("", "expected {\"scenes\": [\"\", \"Boot\", ...]}");
    } else {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "scenes")
                ctx.Error(JoinPath("", it.key()),
                          fmt::format("unknown field \"{}\" (known: \"scenes\")", Shorten(it.key())));
        const Json& list = j["scenes"];
        if (!list.is_array()) {
            ctx.Error("/scenes", fmt::format("expected a list of scene names, got {}", Describe(list)));
        } else {
            // The game starts at index 1 (the boot scene), which goes on to a world.
            if (list.size() < 3)
                ctx.Error("/scenes",
                          fmt::format("expected [\"\", the boot scene, a world scene, ...], got {} "
                                      "{}",
                                      list.size(), list.size() == 1 ? "entry" : "entries"));
            for (size_t i = 0; i < list.size(); ++i) {
                std::string path = JoinPath("/scenes", std::to_string(i));
                if (!list[i].is_string()) {
                    ctx.Error(path, fmt::format("expected a scene name, got {}", Describe(list[i])));
                    scenes.emplace_back();
                    continue;
                }
                std::string scene = list[i].get<std::string>();
                std::string why;
                // The order of these tests matters. A name must pass Valid before it is joined to
                // the root, and a missing file gets its own message before Resolve is asked, whose
                // reason goes into `why`.
                if (i == 0) {
                    if (!scene.empty())
                        ctx.Error(path,
                                  fmt::format("index 0 is unused: expected \"\", got {}", Describe(list[i])));
                } else if (!ContentPath::Valid(scene)) {
                    ctx.Error(path,
                              fmt::format("expected a scene name (a path under scenes/ without \".\" or "
                                          "\"..\" parts), got {}",
                                          Describe(list[i])));
                } else if (!std::filesystem::is_regular_file(root / SceneFile(scene), ec)) {
                    ctx.Error(path, fmt::format("no scene file {}", SceneFile(scene)));
                } else if (!ContentPath::Resolve(root, SceneFile(scene), &why)) {
                    ctx.Error(path, why);
                }
                scenes.push_back(std::move(scene));
            }
        }
    }
    // Entries that failed a test are in `scenes` as well, so the list may be returned only when
    // there are no errors at all.
    if (ctx.HasErrors()) throw ContentError(ctx.Errors());
    return scenes;
}

void CheckBuildSceneNames(FieldVisitor& v, std::string_view field, const std::vector<std::string>& names) {
    auto* reader = dynamic_cast<JsonReader*>(&v);
    if (!reader) return;
    LoadContext& ctx = reader->Context();
    if (!ctx.Store()) return;
    std::vector<std::string> build;
    try {
        build = ReadBuildScenes(ctx.Store()->Root());
    } catch (const ContentError&) {
        return;
    }
    std::string known;
    for (size_t i = 1; i < build.size(); ++i)
        known += fmt::format("{}{}", known.empty() ? "" : ", ", Describe(Json(build[i])));
    const std::string path = JoinPath(reader->CurrentPath(), field);
    if (names.empty()) {
        ctx.Error(path, fmt::format("expected at least one scene name from build.json ({}), got none", known));
        return;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        // Index 0 of the build is unused: it names no scene.
        if (!names[i].empty() && std::find(build.begin() + (build.empty() ? 0 : 1), build.end(), names[i]) != build.end()) continue;
        ctx.Error(JoinPath(path, std::to_string(i)),
                  fmt::format("expected the name of a scene in build.json ({}), got {}", known,
                              Describe(Json(names[i]))));
    }
}

namespace {
// The text of scenes/<name>.json, the same checks for play and for the check.
std::string ReadSceneFile(std::string_view name, const ResourceStore& store) {
    const std::string file = SceneFile(name);
    std::error_code ec;
    if (!ContentPath::Valid(name))
        throw ContentError(
            {fmt::format("{}: \"{}\" is not a scene name (a path under scenes/ without \".\" "
                         "or \"..\" parts)",
                         SceneFile(Shorten(name, 120)), Shorten(name, 120))});
    if (!std::filesystem::is_regular_file(store.Root() / file, ec))
        throw ContentError({fmt::format("{}: no such scene file (in {})", file, store.Root().string())});
    std::string why;
    std::optional<std::filesystem::path> path = ContentPath::Resolve(store.Root(), file, &why);
    if (!path) throw ContentError({fmt::format("{}: {}", file, why)});
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw ContentError({fmt::format("{}: cannot read the file", file)});
    return text.str();
}

// Scene text into objects of `scene`: the one way, so that the check and
// play cannot disagree. A broken file leaves nothing alive; `keep` false
// (the check) removes what a clean one made too.
void MakeSceneObjects(Scene& scene, const std::string& text, ResourceStore& store, const std::string& file,
                      bool keep) {
    ParsedFile parsed = ParseJson(text, file);
    if (!parsed.json) throw ContentError({parsed.error});
    Runtime* runtime = store.GetRuntime();
    if (!runtime) throw std::logic_error("the resource store has no runtime");
    LoadContext ctx(file, &store);
    ctx.AddLines(parsed.keyErrors);
    TreeBuilder builder(*runtime, scene, ctx);
    BuildScene(*parsed.json, builder, ctx);
    ctx.ResolveRefs();
    if (ctx.HasErrors()) {
        builder.DestroyAll();
        throw ContentError(ctx.AllErrors());
    }
    if (!keep) builder.DestroyAll();
}
}  // namespace

void LoadSceneText(Scene& scene, const std::string& text, ResourceStore& store, const std::string& file) {
    MakeSceneObjects(scene, text, store, file, true);
}

void LoadSceneFile(Scene& scene, std::string_view name, ResourceStore& store) {
    LoadSceneText(scene, ReadSceneFile(name, store), store, SceneFile(name));
}

// The builder holds its own copies of the name and text, so the caller's strings may go away; the
// runtime is held by pointer and must outlive it.
Scene& LoadSceneFromText(Runtime& runtime, const std::string& name, const std::string& text) {
    Runtime* rt = &runtime;
    runtime.RegisterSceneBuilder(
        name, [rt, name, text](Scene& scene) { LoadSceneText(scene, text, StoreOf(*rt), name + ".json"); });
    return runtime.LoadSceneNow(name);
}

// If ReadBuildScenes throws, the store already has the new root, but the build list and the scene
// loader are still the earlier ones.
void InstallSceneLoader(Runtime& runtime, const std::filesystem::path& root) {
    StoreOf(runtime).SetRoot(root);
    runtime.SetBuildScenes(ReadBuildScenes(root));
    Runtime* rt = &runtime;
    runtime.SetSceneLoader([rt](Scene& scene) { LoadSceneFile(scene, scene.Name(), StoreOf(*rt)); });
}

std::vector<std::string> CheckContent(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return {fmt::format("{}: not a content folder", dir.string())};
    // Objects go to the template scene, which never runs; a runtime is made
    // only when none is current.
    std::unique_ptr<Runtime> own;
    if (!Runtime::Current()) own = std::make_unique<Runtime>();
    Runtime& rt = *Runtime::Current();
    ResourceStore store(rt, dir);

    std::vector<std::string> errors;
    try {
        ReadBuildScenes(dir);
    } catch (const ContentError& e) {
        Append(errors, e.Errors());
    }
    // Every scene through the loader itself, into the template scene, which never runs.
    for (const std::string& scene : store.ScenePaths()) {
        const std::string_view name = std::string_view(scene).substr(std::string_view("scenes/").size());
        try {
            MakeSceneObjects(rt.TemplateScene(), ReadSceneFile(name, store), store, SceneFile(name), false);
        } catch (const ContentError& e) {
            Append(errors, e.Errors());
        }
    }
    for (const std::string& t : store.TemplatePaths()) {
        try {
            store.Template(t);
        } catch (const ContentError&) {
            // Collected with every loaded file's errors below.
        }
    }
    for (const std::string& a : store.AssetPaths()) {
        try {
            store.Load(a);
        } catch (const ContentError&) {
        }
    }
    Append(errors, store.LoadedErrors());
    store.DropTemplates();
    return errors;
}

void ValidateContent(const std::filesystem::path& dir) {
    std::vector<std::string> errors = CheckContent(dir);
    if (!errors.empty()) throw ContentError(std::move(errors));
}

}  // namespace engine::content
