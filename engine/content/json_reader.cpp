#include "engine/content/json_reader.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/content/errors.h"
#include "engine/content/resources.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/math/colour.h"
#include "engine/math/curve.h"
#include "engine/math/rotation.h"

namespace engine {

namespace {
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}
}  // namespace

ContentError::ContentError(std::vector<std::string> errors)
    : std::runtime_error(JoinLines(errors)), errors_(std::move(errors)) {}

}  // namespace engine

namespace engine::content {

std::string JoinPath(std::string_view path, std::string_view key) {
    std::string out(path);
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Describe(const Json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

namespace {
// Follows the parse to name the path of a key that comes twice.
class KeyTracker {
public:
    KeyTracker(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                frames_.push_back({event == E::object_start, {}, {}, 0});
                break;
            case E::key: {
                Frame& f = frames_.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second)
                    errors_.push_back(fmt::format("{}: {}: key \"{}\" appears twice", file_, Path(), f.key));
                break;
            }
            case E::object_end:
            case E::array_end:
                frames_.pop_back();
                Completed();
                break;
            case E::value:
                Completed();
                break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        size_t index;
    };
    void Completed() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }
    std::string Path() const {
        std::string p;
        for (const Frame& f : frames_) p = JoinPath(p, f.object ? f.key : std::to_string(f.index));
        return p;
    }
    const std::string& file_;
    std::vector<std::string>& errors_;
    std::vector<Frame> frames_;
};
}  // namespace

ParsedFile ParseJson(const std::string& text, const std::string& file) {
    ParsedFile out;
    try {
        out.json = Json::parse(text, KeyTracker(file, out.keyErrors));
    } catch (const Json::parse_error& e) {
        // The library's text already names line and column ("parse error at line 3, column 14: ...").
        std::string what = e.what();
        auto at = what.find("parse error at ");
        if (at != std::string::npos) {
            out.error = fmt::format("{}: {}", file, what.substr(at + 15));
        } else {
            out.error = fmt::format("{}: {}", file, what);
        }
        out.keyErrors.clear();
    }
    return out;
}

ParsedFile ParseJsonFile(const std::filesystem::path& path, const std::string& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParsedFile out;
        out.error = fmt::format("{}: cannot read the file", file);
        return out;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), file);
}

// ---------------------------------------------------------------- LoadContext

void LoadContext::Error(std::string_view jsonPath, std::string_view message) {
    if (jsonPath.empty()) {
        errors_.push_back(fmt::format("{}: {}", file_, message));
    } else {
        errors_.push_back(fmt::format("{}: {}: {}", file_, jsonPath, message));
    }
}

void LoadContext::AddDependencyErrors(const std::string& file, const std::vector<std::string>& errors) {
    if (file == file_ || !depFiles_.insert(file).second) return;
    depErrors_.insert(depErrors_.end(), errors.begin(), errors.end());
}

std::vector<std::string> LoadContext::AllErrors() const {
    std::vector<std::string> out = errors_;
    for (auto& e : depErrors_)
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    return out;
}

bool LoadContext::AddId(const std::string& id, Object* target, const std::string& jsonPath) {
    auto [it, fresh] = ids_.try_emplace(id, target, jsonPath);
    if (!fresh) {
        Error(jsonPath, fmt::format("duplicate id \"{}\" (first at {})", id, it->second.second));
        return false;
    }
    return true;
}

Object* LoadContext::FindId(std::string_view id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second.first;
}

std::map<std::string, Object*, std::less<>> LoadContext::Ids() const {
    std::map<std::string, Object*, std::less<>> out;
    for (auto& [id, target] : ids_) out.emplace(id, target.first);
    return out;
}

void LoadContext::DeferRef(const RefSlot& slot, std::string id, std::string jsonPath) {
    pending_.push_back({slot, nullptr, std::move(id), std::move(jsonPath)});
}

void LoadContext::DeferArg(OpArg* arg, std::string id, std::string jsonPath) {
    pending_.push_back({RefSlot{}, arg, std::move(id), std::move(jsonPath)});
}

void LoadContext::ResolveRefs() {
    std::vector<Pending> pending;
    pending.swap(pending_);
    for (Pending& p : pending) {
        Object* target = FindId(p.id);
        if (!target) {
            Error(p.path, fmt::format("no object or component with id \"{}\" in this file", p.id));
            continue;
        }
        if (p.arg) {
            p.arg->value = Ref<Object>(target);
        } else if (auto why = AssignRef(p.slot, target)) {
            Error(p.path, fmt::format("\"#{}\" {}", p.id, *why));
        }
    }
    std::vector<std::function<void()>> checks;
    checks.swap(checks_);
    for (auto& c : checks) c();
}

namespace {
std::string Describe(Object* o) {
    if (auto* c = dynamic_cast<Component*>(o))
        return fmt::format("a {} on '{}'", c->ClassInfo().name, c->Name());
    if (auto* t = dynamic_cast<Transform*>(o)) return fmt::format("the transform of '{}'", t->Name());
    if (auto* a = dynamic_cast<Asset*>(o)) return fmt::format("the asset \"{}\"", a->Path());
    return fmt::format("object '{}'", o->Name());
}
}  // namespace

std::optional<std::string> AssignRef(const RefSlot& slot, Object* target) {
    if (slot.Assign(target)) return std::nullopt;
    GameObject* g = dynamic_cast<GameObject*>(target);
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (slot.Assign(c->gameObject()) || slot.Assign(&c->transform())) return std::nullopt;
        return fmt::format("is {}, expected a {}", Describe(target), slot.typeName);
    }
    if (g) {
        if (slot.Assign(&g->transform())) return std::nullopt;
        for (auto& c : g->Components())
            if (c->IsAlive() && slot.Assign(c.get())) return std::nullopt;
        return fmt::format("is object '{}', which has no {}", g->Name(), slot.typeName);
    }
    return fmt::format("is {}, expected a {}", Describe(target), slot.typeName);
}

// ---------------------------------------------------------------- JsonReader

JsonReader::JsonReader(const Json& object, LoadContext& ctx, std::string path) : ctx_(ctx) {
    Frame f;
    f.path = std::move(path);
    if (object.is_object()) {
        f.node = &object;
    } else {
        Fail(f.path, "an object", object);
    }
    frames_.push_back(std::move(f));
}

const Json* JsonReader::Lookup(std::string_view name, std::string& path) {
    Frame& f = frames_.back();
    path = JoinPath(f.path, name);
    if (f.list) {
        size_t i = static_cast<size_t>(std::strtoull(std::string(name).c_str(), nullptr, 10));
        f.listVisited = std::max(f.listVisited, i + 1);
        if (!f.node || i >= f.node->size()) return nullptr;
        return &(*f.node)[i];
    }
    f.visited.emplace_back(name);
    if (!f.node) return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    return &*it;
}

void JsonReader::Fail(const std::string& path, std::string_view expected, const Json& got) {
    ctx_.Error(path, fmt::format("expected {}, got {}", expected, Describe(got)));
}

void JsonReader::CheckUnknown(const Frame& f, std::initializer_list<std::string_view> reserved) {
    if (!f.node || f.list) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(f.visited.begin(), f.visited.end(), key) != f.visited.end()) continue;
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        std::string known;
        for (auto& v : f.visited) {
            if (known.find("\"" + v + "\"") != std::string::npos) continue;
            known += known.empty() ? "" : ", ";
            known += "\"" + v + "\"";
        }
        for (auto r : reserved) {
            known += known.empty() ? "" : ", ";
            known += fmt::format("\"{}\"", r);
        }
        ctx_.Error(JoinPath(f.path, key), known.empty()
                                              ? fmt::format("unknown field \"{}\" (no fields here)", key)
                                              : fmt::format("unknown field \"{}\" (known: {})", key, known));
    }
}

void JsonReader::Finish(std::initializer_list<std::string_view> reserved) {
    CheckUnknown(frames_.front(), reserved);
}

void JsonReader::Value(std::string_view name, bool& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_boolean()) {
        v = j->get<bool>();
    } else {
        Fail(path, "true or false", *j);
    }
}

void JsonReader::Value(std::string_view name, int& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_number_integer()) {
        if (j->is_number_unsigned()
                ? j->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                : (j->get<int64_t>() > std::numeric_limits<int>::max() ||
                   j->get<int64_t>() < std::numeric_limits<int>::min())) {
            Fail(path, "an integer that fits 32 bits", *j);
        } else {
            v = static_cast<int>(j->get<int64_t>());
        }
    } else {
        Fail(path, "an integer", *j);
    }
}

void JsonReader::Value(std::string_view name, float& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_number()) {
        v = j->get<float>();
    } else {
        Fail(path, "a number", *j);
    }
}

void JsonReader::Value(std::string_view name, std::string& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_string()) {
        v = j->get<std::string>();
    } else {
        Fail(path, "a string", *j);
    }
}

template <int N>
bool JsonReader::ReadFloats(const Json& j, float (&out)[N]) {
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

template <class V>
void JsonReader::ReadVector(std::string_view name, V& v, const char* expected) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    constexpr int n = V::length();
    float f[n];
    if (ReadFloats(*j, f)) {
        for (int i = 0; i < n; ++i) v[i] = f[i];
    } else {
        Fail(path, expected, *j);
    }
}

void JsonReader::Value(std::string_view name, Vector2& v) {
    ReadVector(name, v, "a list of 2 numbers [x, y]");
}
void JsonReader::Value(std::string_view name, Vector3& v) {
    ReadVector(name, v, "a list of 3 numbers [x, y, z]");
}
void JsonReader::Value(std::string_view name, Vector4& v) {
    ReadVector(name, v, "a list of 4 numbers [x, y, z, w]");
}

template <class V>
void JsonReader::ReadIntVector(std::string_view name, V& v, const char* expected) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    constexpr int n = V::length();
    bool ok = j->is_array() && j->size() == static_cast<size_t>(n);
    for (int i = 0; ok && i < n; ++i)
        ok = (*j)[i].is_number_integer() && (*j)[i].get<int64_t>() >= std::numeric_limits<int>::min() &&
             (*j)[i].get<int64_t>() <= std::numeric_limits<int>::max() &&
             !((*j)[i].is_number_unsigned() &&
               (*j)[i].get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()));
    if (!ok) {
        Fail(path, expected, *j);
        return;
    }
    for (int i = 0; i < n; ++i) v[i] = static_cast<int>((*j)[i].get<int64_t>());
}

void JsonReader::Value(std::string_view name, Vector2Int& v) {
    ReadIntVector(name, v, "a list of 2 integers [x, y]");
}
void JsonReader::Value(std::string_view name, Vector3Int& v) {
    ReadIntVector(name, v, "a list of 3 integers [x, y, z]");
}

void JsonReader::Value(std::string_view name, Quaternion& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    float f[3];
    if (ReadFloats(*j, f)) {
        v = math::FromEuler(Vector3(f[0], f[1], f[2]));
    } else {
        Fail(path, "Euler angles in degrees [x, y, z]", *j);
    }
}

void JsonReader::Value(std::string_view name, Colour& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_string()) {
        if (auto c = Colour::FromHex(j->get<std::string>())) {
            v = *c;
            return;
        }
    } else if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
        float f[4] = {0, 0, 0, 1};
        bool ok = true;
        for (size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_number())
                ok = false;
            else
                f[i] = (*j)[i].get<float>();
        }
        if (ok) {
            v = Colour(f[0], f[1], f[2], f[3]);
            return;
        }
    }
    Fail(path, "a colour [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"", *j);
}

namespace {
// Tangents may be infinite (a step); JSON has no infinity, so it is written "inf" or "-inf".
std::optional<float> ReadTangent(const Json& j) {
    if (j.is_number()) return j.get<float>();
    if (j == "inf") return std::numeric_limits<float>::infinity();
    if (j == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}
}  // namespace

void JsonReader::Value(std::string_view name, AnimationCurve& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    constexpr std::string_view kExpected =
        "a list of keys {\"time\", \"value\", \"inTangent\", \"outTangent\"}";
    if (!j->is_array()) {
        Fail(path, kExpected, *j);
        return;
    }
    std::vector<Keyframe> keys;
    bool ok = true;
    for (size_t i = 0; i < j->size(); ++i) {
        const Json& k = (*j)[i];
        std::string kp = JoinPath(path, std::to_string(i));
        if (!k.is_object()) {
            Fail(kp, "a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}", k);
            ok = false;
            continue;
        }
        Keyframe key;
        for (auto it = k.begin(); it != k.end(); ++it) {
            const std::string& field = it.key();
            std::string fp = JoinPath(kp, field);
            if (field == "time" || field == "value") {
                if (!it->is_number()) {
                    Fail(fp, "a number", *it);
                    ok = false;
                } else {
                    (field == "time" ? key.time : key.value) = it->get<float>();
                }
            } else if (field == "inTangent" || field == "outTangent") {
                auto t = ReadTangent(*it);
                if (!t) {
                    Fail(fp, "a number, \"inf\" or \"-inf\"", *it);
                    ok = false;
                } else {
                    (field == "inTangent" ? key.inTangent : key.outTangent) = *t;
                }
            } else {
                ctx_.Error(fp, fmt::format("unknown field \"{}\" (known: \"time\", \"value\", \"inTangent\", "
                                           "\"outTangent\")",
                                           field));
                ok = false;
            }
        }
        if (!k.contains("time") || !k.contains("value")) {
            ctx_.Error(kp, "a key needs \"time\" and \"value\"");
            ok = false;
        }
        keys.push_back(key);
    }
    if (ok) v = AnimationCurve(std::move(keys));
}

void JsonReader::Value(std::string_view name, OpArg& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    constexpr std::string_view kExpected =
        "null or one of {\"int\": n}, {\"float\": x}, {\"bool\": b}, {\"string\": s}, {\"object\": ref}";
    if (j->is_null()) {
        v = OpArg{};
        return;
    }
    if (!j->is_object() || j->size() != 1) {
        Fail(path, kExpected, *j);
        return;
    }
    auto it = j->begin();
    const std::string& kind = it.key();
    const Json& x = *it;
    std::string xp = JoinPath(path, kind);
    if (kind == "int") {
        if (x.is_number_integer())
            v = OpArg(static_cast<int>(x.get<int64_t>()));
        else
            Fail(xp, "an integer", x);
    } else if (kind == "float") {
        if (x.is_number())
            v = OpArg(x.get<float>());
        else
            Fail(xp, "a number", x);
    } else if (kind == "bool") {
        if (x.is_boolean())
            v = OpArg(x.get<bool>());
        else
            Fail(xp, "true or false", x);
    } else if (kind == "string") {
        if (x.is_string())
            v = OpArg(x.get<std::string>());
        else
            Fail(xp, "a string", x);
    } else if (kind == "object") {
        if (x.is_null()) {
            v = OpArg(static_cast<Object*>(nullptr));
        } else if (x.is_string() && x.get<std::string>().starts_with('#') &&
                   x.get<std::string>().size() > 1) {
            v = OpArg(static_cast<Object*>(nullptr));
            ctx_.DeferArg(&v, x.get<std::string>().substr(1), xp);
        } else if (x.is_string() && !x.get<std::string>().empty() && !x.get<std::string>().starts_with('#')) {
            v = OpArg(ResolveByPath(x.get<std::string>(), xp));
        } else {
            Fail(xp, "\"#id\", a template or asset path, or null", x);
        }
    } else {
        Fail(path, kExpected, *j);
    }
}

void JsonReader::Enum(std::string_view name, int& v, const EnumInfo& info) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_string()) {
        for (auto& [n, x] : info.members) {
            if (n == j->get<std::string>()) {
                v = x;
                return;
            }
        }
    } else if (ctx_.numericEnums && j->is_number_integer()) {
        v = j->get<int>();
        return;
    }
    std::string names;
    for (auto& [n, x] : info.members) names += (names.empty() ? "" : ", ") + n;
    Fail(path, "one of " + names, *j);
}

void JsonReader::ObjectRef(std::string_view name, const RefSlot& slot) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_null()) {
        slot.Assign(nullptr);
        return;
    }
    if (!j->is_string() || j->get<std::string>().empty() || *j == "#") {
        Fail(path,
             fmt::format("a reference to a {}: \"#id\", a template or asset path, or null", slot.typeName),
             *j);
        return;
    }
    std::string s = j->get<std::string>();
    if (s.starts_with('#')) {
        slot.Assign(nullptr);
        ctx_.DeferRef(slot, s.substr(1), path);
        return;
    }
    Object* target = ResolveByPath(s, path);
    if (!target) return;
    if (auto why = AssignRef(slot, target)) ctx_.Error(path, fmt::format("\"{}\" {}", s, *why));
}

Object* JsonReader::ResolveByPath(const std::string& s, const std::string& path) {
    if (!ctx_.Store()) {
        ctx_.Error(path, fmt::format("\"{}\" cannot be resolved here (no resource store)", s));
        return nullptr;
    }
    // Templates live under templates/; any other path is an asset (an Object too).
    if (s.starts_with("templates/")) return ctx_.Store()->ResolveTemplate(s, ctx_, path);
    return ctx_.Store()->ResolveAsset(s, ctx_, path);
}

void JsonReader::AssetRef(std::string_view name, const AssetSlot& slot) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_null()) {
        slot.Assign(nullptr);
        return;
    }
    if (!j->is_string() || j->get<std::string>().empty()) {
        Fail(path, fmt::format("a path to a {} asset or null", slot.typeName), *j);
        return;
    }
    std::string s = j->get<std::string>();
    if (!ctx_.Store()) {
        ctx_.Error(path, fmt::format("asset \"{}\" cannot be resolved here (no resource store)", s));
        return;
    }
    Asset* a = ctx_.Store()->ResolveAsset(s, ctx_, path);
    if (!a) return;
    if (!slot.Assign(a))
        ctx_.Error(path, fmt::format("\"{}\" is a {}, expected a {}", s, ctx_.Store()->TypeNameOf(a),
                                     slot.typeName));
}

bool JsonReader::BeginList(std::string_view name, size_t& count) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return false;
    if (!j->is_array()) {
        Fail(path, "a list", *j);
        return false;
    }
    count = j->size();
    Frame f;
    f.node = j;
    f.path = path;
    f.list = true;
    frames_.push_back(std::move(f));
    return true;
}

void JsonReader::EndList() {
    Frame& f = frames_.back();
    // A fixed-size array visits fewer elements than the JSON holds.
    if (f.node && f.listVisited < f.node->size())
        ctx_.Error(f.path,
                   fmt::format("expected at most {} elements, got {}", f.listVisited, f.node->size()));
    frames_.pop_back();
}

bool JsonReader::BeginRecord(std::string_view name) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return false;
    if (!j->is_object()) {
        Fail(path, "an object", *j);
        return false;
    }
    Frame f;
    f.node = j;
    f.path = path;
    frames_.push_back(std::move(f));
    return true;
}

void JsonReader::EndRecord() {
    CheckUnknown(frames_.back(), {});
    frames_.pop_back();
}

}  // namespace engine::content
