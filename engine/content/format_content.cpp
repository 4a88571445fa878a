/*
 * Rewrites a content folder's JSON into one stable form, in two stages. Canon rebuilds a scene,
 * template or asset as a new JSON value with its keys in a fixed order, asking the type registry
 * for a class's fields and loading single fields to see whether they equal the class default.
 * Print then lays that value out as text, choosing between one line and an indented block.
 * FormatContent ties the two together: it runs the content check first, since Canon relies on
 * classes being registered and required keys being present, then compares old and new text so that
 * only files that differ are written.
 */
#include "engine/content/format_content.h"

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/content/json_writer.h"
#include "engine/content/registry.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"

namespace engine::content {

namespace {

constexpr size_t kWidth = 100;
constexpr int kIndent = 4;

// Appends a value on a single line with a space after each comma and colon, which a plain dump()
// leaves out: {"a": [1, 2]} rather than {"a":[1,2]}. Keys go through dump() to get their quotes
// and escapes.
void Compact(const Json& j, std::string& out) {
    if (j.is_object()) {
        out += '{';
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it != j.begin()) out += ", ";
            out += Json(it.key()).dump();
            out += ": ";
            Compact(*it, out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            Compact(j[i], out);
        }
        out += ']';
    } else {
        out += j.dump();
    }
}

// Vectors, colours, lists of names: never split.
bool PlainList(const Json& j) {
    // An empty list passes too, while a single nested list or object is enough to fail.
    if (!j.is_array()) return false;
    for (const Json& e : j)
        if (e.is_structured()) return false;
    return true;
}

// `column` is where the value starts on its line.
void Print(const Json& j, int indent, size_t column, std::string& out) {
    // The compact text is built first because its length decides the layout. Starting at column
    // 12, a value of 87 characters still fits (12 + 87 + 1 = 100); one of 88 is split, unless it
    // is a scalar, empty or a plain list.
    std::string compact;
    Compact(j, compact);
    // One more column for the comma that may follow.
    if (!j.is_structured() || j.empty() || PlainList(j) || column + compact.size() + 1 <= kWidth) {
        out += compact;
        return;
    }
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    const std::string pad(indent + kIndent, ' ');
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += pad;
        // Tracks where the child starts, so that its own width test counts the key in front of it:
        // at indent 0 the key "name" gives 4 + 8 = 12.
        size_t col = pad.size();
        if (object) {
            std::string key = Json(it.key()).dump() + ": ";
            out += key;
            col += key.size();
        }
        Print(*it, indent + kIndent, col, out);
        if (i + 1 < j.size()) out += ',';
        out += '\n';
    }
    out += std::string(indent, ' ');
    out += object ? '}' : ']';
}

// Compares exactly and as doubles, so 0 and 0.0 both match zero but 0.0001 does not.
bool AllNumbersAre(const Json& j, double value) {
    if (!j.is_array()) return false;
    for (const Json& e : j)
        if (!e.is_number() || e.get<double>() != value) return false;
    return true;
}

// Builds canonical copies of entries that have passed the content check. Json objects keep
// insertion order, so the order of the assignments to `out` is the order of the keys in the
// written file.
class Canon {
public:
    Canon(ResourceStore& store, std::string file) : store_(store), file_(std::move(file)) {}

    Json Scene(const Json& scene) {
        Json out = Json::object();
        Json objects = Json::array();
        for (const Json& o : scene.value("objects", Json::array())) objects.push_back(Object(o));
        out["objects"] = std::move(objects);
        return out;
    }

    // The class key goes first, then the fields that differ from those of a newly created asset of
    // the same class.
    Json Asset(const Json& asset) {
        const AssetType* type = TypeRegistry::FindAsset(asset[kClassKey].get<std::string>());
        Json out = Json::object();
        out[kClassKey] = asset[kClassKey];
        Json fields = Fields(
            asset, [type] { return type->create(); }, true);
        for (auto& [k, v] : fields.items()) out[k] = v;
        return out;
    }

    // Serves scene objects, template roots and children alike, calling itself for each child.
    // `original` stays null for an entry without a template, and that alone decides whether values
    // at their defaults may be dropped.
    Json Object(const Json& e) {
        Json out = Json::object();
        const GameObject* original = nullptr;
        if (auto t = e.find("template"); t != e.end()) {
            out["template"] = *t;
            original = store_.Template(t->get<std::string>());
        }
        const bool instance = original != nullptr;
        if (auto id = e.find("id"); id != e.end()) out["id"] = *id;
        // An instance's keys override the template's values, so they stay even at the defaults.
        Keep(e, "name", out, !instance && e.value("name", "") == "GameObject");
        Keep(e, "tag", out, !instance && e.value("tag", "") == "Untagged");
        Keep(e, "layer", out, !instance && e.value("layer", -1) == 0);
        Keep(e, "active", out, !instance && e.value("active", false));
        // A transform whose parts are all at their defaults comes back empty and is left out
        // whole.
        if (auto t = e.find("transform"); t != e.end()) {
            Json tr = Transform(*t, !instance);
            if (!tr.empty()) out["transform"] = std::move(tr);
        }
        // Each key is an id inside the template. The thing it refers to decides whether the values
        // are treated as a component's fields or as an object's settings.
        if (auto o = e.find("overrides"); o != e.end() && original) {
            Json overrides = Json::object();
            for (auto it = o->begin(); it != o->end(); ++it)
                overrides[it.key()] = Override(store_.TemplateLocal(original, it.key()), *it);
            out["overrides"] = std::move(overrides);
        }
        if (auto c = e.find("components"); c != e.end()) {
            Json comps = Json::array();
            for (const Json& entry : *c) comps.push_back(Component(entry));
            if (!comps.empty()) out["components"] = std::move(comps);
        }
        if (auto c = e.find("children"); c != e.end()) {
            Json children = Json::array();
            for (const Json& child : *c) children.push_back(Object(child));
            if (!children.empty()) out["children"] = std::move(children);
        }
        return out;
    }

private:
    static void Keep(const Json& from, const char* key, Json& out, bool atDefault) {
        auto it = from.find(key);
        if (it != from.end() && !it->is_null() && !atDefault) out[key] = *it;
    }

    static Json Transform(const Json& t, bool dropDefaults) {
        Json out = Json::object();
        for (const char* key : {"position", "rotation", "scale"}) {
            auto it = t.find(key);
            if (it == t.end() || it->is_null()) continue;
            // Scale is neutral at 1, position and rotation at 0, so [1, 1, 1] is dropped for scale
            // but kept for position.
            if (dropDefaults && AllNumbersAre(*it, std::string_view(key) == "scale" ? 1.0 : 0.0)) continue;
            out[key] = *it;
        }
        return out;
    }

    Json Component(const Json& entry) {
        const ComponentType* ct = TypeRegistry::FindComponent(entry[kClassKey].get<std::string>());
        Json out = Json::object();
        out[kClassKey] = entry[kClassKey];
        if (auto id = entry.find("id"); id != entry.end()) out["id"] = *id;
        // Only false is written; an entry without the key counts as enabled.
        if (auto en = entry.find("enabled"); en != entry.end() && *en == false) out["enabled"] = false;
        Json fields = Fields(
            entry, [ct] { return ct->info->create(); }, true);
        for (auto& [k, v] : fields.items()) out[k] = v;
        return out;
    }

    // An override sets the template's value, whatever the class default is.
    Json Override(engine::Object* local, const Json& values) {
        Json out = Json::object();
        // Component overrides follow the component's field table; anything else is handled as a
        // game object below. Both paths keep values equal to the class default, because the
        // template may hold a different one.
        if (auto* c = dynamic_cast<engine::Component*>(local)) {
            if (auto en = values.find("enabled"); en != values.end()) out["enabled"] = *en;
            const TypeInfo* info = &c->ClassInfo();
            Json fields = Fields(
                values, [info] { return info->create(); }, false);
            for (auto& [k, v] : fields.items()) out[k] = v;
            return out;
        }
        for (const char* key : {"name", "tag", "layer", "active"}) Keep(values, key, out, false);
        if (auto t = values.find("transform"); t != values.end()) out["transform"] = Transform(*t, false);
        return out;
    }

    // The entry's fields in table order; with `dropDefaults`, those that load
    // as the class default are left out.
    template <class Make>
    Json Fields(const Json& entry, Make make, bool dropDefaults) {
        // The probe supplies both the table order and the default values. Keys outside the table
        // are not copied here, so callers write the class, id and enabled keys themselves.
        auto probe = make();
        const Json defaults = FieldsToJson(*probe);
        Json out = Json::object();
        for (auto& [key, def] : defaults.items()) {
            auto it = entry.find(key);
            if (it == entry.end()) continue;
            if (dropDefaults) {
                // Loads this one field into a new instance and compares the result rather than the
                // spelling: [0, 0, 0] and [0, 0, 0, 1] load as the same colour, so either is
                // recognised where opaque black is the default. An error raised here stays in the
                // local context and makes the field stay.
                auto fresh = make();
                LoadContext ctx(file_, &store_);
                Json one = Json::object();
                one[key] = *it;
                JsonReader reader(one, ctx);
                fresh->Fields(reader);
                // A "#id" reads as empty until the file's ids are resolved: never a default.
                if (!ctx.HasErrors() && !ctx.HasPendingRefs() && FieldsToJson(*fresh)[key] == def) continue;
            }
            // The value is copied as the file spells it, not as the loaded value would print.
            out[key] = *it;
        }
        return out;
    }

    ResourceStore& store_;
    std::string file_;
};

// Binary mode keeps line endings as they are on disk, so the later comparison is byte for byte.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::string PrintCanonical(const Json& value) {
    std::string out;
    Print(value, 0, 0, out);
    return out;
}

FormatResult FormatContent(const std::filesystem::path& dir) {
    FormatResult result;
    result.errors = CheckContent(dir);
    if (!result.errors.empty()) return result;

    std::unique_ptr<Runtime> own;
    // A runtime that already exists is reused. `own` is declared before the store, so on return
    // the store is destroyed while the runtime it refers to is still there.
    if (!Runtime::Current()) own = std::make_unique<Runtime>();
    ResourceStore store(*Runtime::Current(), dir);

    auto rewrite = [&](const std::string& path, auto&& canonical) {
        const std::string file = path + ".json";
        const std::string before = ReadText(dir / file);
        ParsedFile parsed = ParseJson(before, file);
        const std::string after = PrintCanonical(canonical(*parsed.json)) + "\n";
        // An identical file is left alone, so it keeps its modification time and does not appear
        // in `changed`.
        if (after == before) return;
        std::ofstream out(dir / file, std::ios::binary);
        out << after;
        // Closing flushes the buffer, so the test below also catches a write that fails only at
        // the end. The failure is recorded and the remaining files are still processed.
        out.close();
        if (!out) {
            result.errors.push_back(fmt::format("{}: cannot be written", file));
            return;
        }
        result.changed.push_back(file);
    };
    // The build file has no class table to order it by, so its keys keep their order and only the
    // layout changes.
    rewrite("build", [](const Json& j) { return j; });
    for (const std::string& p : store.ScenePaths())
        rewrite(p, [&](const Json& j) { return Canon(store, p + ".json").Scene(j); });
    for (const std::string& p : store.TemplatePaths())
        rewrite(p, [&](const Json& j) { return Canon(store, p + ".json").Object(j); });
    for (const std::string& p : store.AssetPaths())
        rewrite(p, [&](const Json& j) { return Canon(store, p + ".json").Asset(j); });
    // Canon fetched templates through the store to interpret instances; they are released only
    // after the last Canon is done.
    store.DropTemplates();
    return result;
}

}  // namespace engine::content
