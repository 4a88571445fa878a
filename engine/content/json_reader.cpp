/*
 * Reads JSON into C++ objects and collects an error line for each problem with a field instead of
 * stopping at the first. ParseJson makes the tree; a JsonReader walks it as an object's Fields
 * method names its fields, with a stack of frames for the record or list being read. An absent
 * value leaves its field untouched. A "#id" may name something not loaded yet, so it waits in the
 * LoadContext until ResolveRefs, which has to run once the ids are added and while the waiting
 * fields still exist. Finish reports keys that nobody asked for, so it belongs after the last
 * field.
 */
#include "engine/content/json_reader.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/content/errors.h"
#include "engine/content/json_dom_builder.h"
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

// The base class is built before the member, so JoinLines still sees the full vector; only then is
// it moved into errors_.
ContentError::ContentError(std::vector<std::string> errors)
    : std::runtime_error(JoinLines(errors)), errors_(std::move(errors)) {}

}  // namespace engine

namespace engine::content {

// Limits a text to `max` bytes with the dots included: at max 8, a text of 10 bytes keeps 5 and
// gains three dots. If the first dropped byte is in the middle of a character, the cut moves back
// to that character's start, so the result may be shorter still.
std::string Shorten(std::string_view s, size_t max) {
    if (s.size() <= max) return std::string(s);
    size_t keep = max > 3 ? max - 3 : 0;
    // Never cut a UTF-8 sequence in two.
    while (keep > 0 && (static_cast<unsigned char>(s[keep]) & 0xC0) == 0x80) --keep;
    return std::string(s.substr(0, keep)) + "...";
}

// Appends one JSON Pointer segment. Escaping keeps a key with a slash in one segment: "a/b" under
// /x becomes /x/a~1b. Long keys are shortened first, so the result is meant for messages and may
// not lead back to the value.
std::string JoinPath(std::string_view path, std::string_view key) {
    std::string out(path);
    out += '/';
    for (char c : Shorten(key)) {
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

// Lists and objects are named by kind alone, since their text could be huge. Other values are
// shown as JSON, which keeps the quotes and so tells "5" from 5.
std::string Describe(const Json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    return Shorten(v.dump(), 60);
}

// Fills either `json` or `error`. A repeated key is not fatal: the tree is still returned, and the
// lines in `keyErrors` tell the caller about it.
ParsedFile ParseJson(const std::string& text, const std::string& file) {
    ParsedFile out;
    Json root;
    JsonDomBuilder builder(root, file, out.keyErrors);
    // The builder ends the parse by returning false from an event and keeps the reason in Error(),
    // which then becomes the line reported below.
    if (Json::sax_parse(text, &builder) && builder.Error().empty()) {
        out.json = std::move(root);
    } else {
        out.error = builder.Error().empty() ? fmt::format("{}: cannot be parsed", file) : builder.Error();
        // After a failed parse there is no tree, so the fatal line is reported alone.
        out.keyErrors.clear();
    }
    return out;
}

ParsedFile ParseJsonFile(const std::filesystem::path& path, const std::string& file) {
    // Binary mode passes the bytes to the parser without newline translation.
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
    // Messages echo names and values from the file: keep each line readable.
    if (jsonPath.empty()) {
        errors_.push_back(fmt::format("{}: {}", file_, Shorten(message, 600)));
    } else {
        errors_.push_back(fmt::format("{}: {}: {}", file_, Shorten(jsonPath, 300), Shorten(message, 600)));
    }
}

void LoadContext::AddDependencyErrors(const std::string& file, const std::vector<std::string>& errors) {
    // insert() reports whether the name is new, so a dependency reached through several references
    // adds its lines once. The file being loaded is skipped because its own problems are kept in
    // errors_.
    if (file == file_ || !depFiles_.insert(file).second) return;
    depErrors_.insert(depErrors_.end(), errors.begin(), errors.end());
}

// This file's lines come first, in the order they were found, followed by the dependencies' lines
// that are not already present.
std::vector<std::string> LoadContext::AllErrors() const {
    std::vector<std::string> out = errors_;
    for (auto& e : depErrors_)
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    return out;
}

bool LoadContext::AddId(const std::string& id, Object* target, const std::string& jsonPath) {
    // try_emplace leaves an existing entry alone, so the first holder keeps the id and its path
    // can be quoted in the message.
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

// Hands out a copy without the paths, so later additions to the context do not show up in it.
std::map<std::string, Object*, std::less<>> LoadContext::Ids() const {
    std::map<std::string, Object*, std::less<>> out;
    for (auto& [id, target] : ids_) out.emplace(id, target.first);
    return out;
}

// The id arrives without its '#'. The null argument pointer is what tells ResolveRefs to fill the
// slot.
void LoadContext::DeferRef(const RefSlot& slot, std::string id, std::string jsonPath) {
    pending_.push_back({slot, nullptr, std::move(id), std::move(jsonPath)});
}

// Keeps the bare pointer, so the OpArg must stay at the same address until ResolveRefs; a vector
// holding it must not grow in between.
void LoadContext::DeferArg(OpArg* arg, std::string id, std::string jsonPath) {
    pending_.push_back({RefSlot{}, arg, std::move(id), std::move(jsonPath)});
}

void LoadContext::ResolveRefs() {
    // Swapping the queue out first means that a second call does not repeat the work, and that
    // anything deferred meanwhile lands in the member and not in the vector being walked.
    std::vector<Pending> pending;
    pending.swap(pending_);
    for (Pending& p : pending) {
        Object* target = FindId(p.id);
        if (!target) {
            Error(p.path, fmt::format("no object or component with id \"{}\" in this file", p.id));
            continue;
        }
        // An argument holds a reference to a plain Object, so no type has to match here. A typed
        // slot goes through AssignRef, which may pick a related object or explain why nothing
        // fits.
        if (p.arg) {
            p.arg->value = Ref<Object>(target);
        } else if (auto why = AssignRef(p.slot, target)) {
            Error(p.path, fmt::format("\"#{}\" {}", p.id, *why));
        }
    }
    // The checks come last because they look through references: the one CallbackList adds reads
    // the operation table of a target that may just have been filled in above.
    std::vector<std::function<void()>> checks;
    checks.swap(checks_);
    for (auto& c : checks) c();
}

namespace {
// Words the target so that it reads on after "is" in AssignRef's messages. The specific classes
// are tested first and the plain object wording is the fallback.
std::string Describe(Object* o) {
    if (auto* c = dynamic_cast<Component*>(o))
        return fmt::format("a {} on '{}'", c->ClassInfo().name, c->Name());
    if (auto* t = dynamic_cast<Transform*>(o)) return fmt::format("the transform of '{}'", t->Name());
    if (auto* a = dynamic_cast<Asset*>(o)) return fmt::format("the asset \"{}\"", a->Path());
    return fmt::format("object '{}'", o->Name());
}
}  // namespace

// Returns nothing on success, else the end of a sentence that the caller starts with the
// reference. The target itself is tried first, then what belongs to the same game object, so an id
// on a game object can fill a slot that wants one of its components.
std::optional<std::string> AssignRef(const RefSlot& slot, Object* target) {
    if (slot.Assign(target)) return std::nullopt;
    GameObject* g = dynamic_cast<GameObject*>(target);
    if (auto* c = dynamic_cast<Component*>(target)) {
        // From a component the search goes to its game object and then its transform, but not to
        // its sibling components.
        if (slot.Assign(c->gameObject()) || slot.Assign(&c->transform())) return std::nullopt;
        return fmt::format("is {}, expected a {}", Describe(target), slot.typeName);
    }
    if (g) {
        if (slot.Assign(&g->transform())) return std::nullopt;
        // Components are tried in order and the first live one that fits wins, so with two of the
        // wanted class the earlier one is taken. To reach the other, the reference must name that
        // component's own id.
        for (auto& c : g->Components())
            if (c->IsAlive() && slot.Assign(c.get())) return std::nullopt;
        return fmt::format("is object '{}', which has no {}", g->Name(), slot.typeName);
    }
    return fmt::format("is {}, expected a {}", Describe(target), slot.typeName);
}

// ---------------------------------------------------------------- JsonReader

JsonReader::JsonReader(const Json& object, LoadContext& ctx, std::string path) : ctx_(ctx) {
    // The frame is pushed even when the value is not an object, but then with a null node. Lookup
    // finds nothing in it and CheckUnknown returns at once, so the mistake gives one error and not
    // one per field. Frames point into `object`, which must outlive the reader.
    Frame f;
    f.path = std::move(path);
    if (object.is_object()) {
        f.node = &object;
    } else {
        Fail(f.path, "an object", object);
    }
    frames_.reserve(4);
    frames_.push_back(std::move(f));
}

// Finds a value in the innermost frame and notes that it was asked for. `path` is set only when
// something is found; null means the field is absent, which is not an error.
const Json* JsonReader::Lookup(std::string_view name, std::string& path) {
    Frame& f = frames_.back();
    // The path is only for messages about a value that is there: absent fields cost no string.
    const Json* found = nullptr;
    if (f.list) {
        // List elements are named by their index as text, "0", "1" and so on. The highest one
        // asked for is remembered, even past the end of the JSON list, for EndList to compare with
        // the size.
        size_t i = static_cast<size_t>(std::strtoull(std::string(name).c_str(), nullptr, 10));
        f.listVisited = std::max(f.listVisited, i + 1);
        if (f.node && i < f.node->size()) found = &(*f.node)[i];
    } else {
        if (f.visited.empty()) f.visited.reserve(8);
        // The name is recorded whether or not the key is there, so that CheckUnknown can also list
        // the fields the file left out.
        f.visited.emplace_back(name);
        if (f.node)
            if (auto it = f.node->find(name); it != f.node->end()) found = &*it;
    }
    if (found) path = JoinPath(f.path, name);
    return found;
}

void JsonReader::Fail(const std::string& path, std::string_view expected, const Json& got) {
    ctx_.Error(path, fmt::format("expected {}, got {}", expected, Describe(got)));
}

void JsonReader::CheckUnknown(const Frame& f, std::initializer_list<std::string_view> reserved) {
    // Lists have no keys to check; EndList compares their length instead.
    if (!f.node || f.list) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(f.visited.begin(), f.visited.end(), key) != f.visited.end()) continue;
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        std::string known;
        for (auto& v : f.visited) {
            // A field asked for twice is listed once. The quotes are part of the search, so "id"
            // is not mistaken for a piece of "width".
            if (known.find("\"" + v + "\"") != std::string::npos) continue;
            known += known.empty() ? "" : ", ";
            known += "\"" + v + "\"";
        }
        for (auto r : reserved) {
            known += known.empty() ? "" : ", ";
            known += fmt::format("\"{}\"", r);
        }
        ctx_.Error(JoinPath(f.path, key),
                   known.empty() ? fmt::format("unknown field \"{}\" (no fields here)", Shorten(key))
                                 : fmt::format("unknown field \"{}\" (known: {})", Shorten(key), known));
    }
}

// `reserved` holds keys the caller deals with itself, outside the reader, so they count as known.
// Nested records were already checked in EndRecord, which leaves the outermost frame.
void JsonReader::Finish(std::initializer_list<std::string_view> reserved) {
    CheckUnknown(frames_.front(), reserved);
}

namespace {
constexpr std::string_view kFloatRange = "a number within -3.4e38 to 3.4e38 (the range of a float)";

// A JSON number as a float; nothing when the float would be infinite.
std::optional<float> FloatOf(const Json& j) {
    // The range is tested as a double before narrowing, because converting a value too large for a
    // float is undefined. 1e39 gives nothing, while 0.1 is simply rounded to the nearest float.
    if (!j.is_number()) return std::nullopt;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int> IntOf(const Json& j) {
    // The parser stores non-negative integers as unsigned, so these are tested first: 3000000000
    // is above 2147483647 and gives nothing. A number written 2.0 is a floating-point value to the
    // library and is refused as well.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(j.get<uint64_t>());
    }
    if (!j.is_number_integer()) return std::nullopt;
    int64_t x = j.get<int64_t>();
    if (x > std::numeric_limits<int>::max() || x < std::numeric_limits<int>::min()) return std::nullopt;
    return static_cast<int>(x);
}
}  // namespace

// Sets the pattern for the other overloads: an absent field returns without an error, a wrong type
// is reported, and in both cases `v` keeps the value it had, usually the default.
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
    // Separates a wrong type from a wrong size, so 1.5 is told to be an integer and 3000000000 to
    // fit 32 bits.
    if (j->is_number_integer()) {
        if (auto x = IntOf(*j)) {
            v = *x;
        } else {
            Fail(path, "an integer that fits 32 bits", *j);
        }
    } else {
        Fail(path, "an integer", *j);
    }
}

void JsonReader::Value(std::string_view name, float& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (!j->is_number()) {
        Fail(path, "a number", *j);
    } else if (auto f = FloatOf(*j)) {
        v = *f;
    } else {
        Fail(path, kFloatRange, *j);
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
JsonReader::Floats JsonReader::ReadFloats(const Json& j, const std::string& path, float (&out)[N]) {
    // The shape is checked in full before anything is converted, so a list of the wrong length or
    // with a string in it gets one message for the whole value, which the caller words.
    if (!j.is_array() || j.size() != N) return Floats::WrongShape;
    for (int i = 0; i < N; ++i)
        if (!j[i].is_number()) return Floats::WrongShape;
    Floats result = Floats::Ok;
    for (int i = 0; i < N; ++i) {
        if (auto f = FloatOf(j[i])) {
            out[i] = *f;
        } else {
            // An element out of range is reported under its own index, and the loop goes on to
            // find others. `Reported` tells the caller to add no second message and not to use
            // `out`, which may be only partly filled.
            Fail(JoinPath(path, std::to_string(i)), kFloatRange, j[i]);
            result = Floats::Reported;
        }
    }
    return result;
}

template <class V>
void JsonReader::ReadVector(std::string_view name, V& v, const char* expected) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    constexpr int n = V::length();
    float f[n];
    Floats read = ReadFloats(*j, path, f);
    // The vector is written only after all elements have been read, so it never ends up half old
    // and half new.
    if (read == Floats::Ok) {
        for (int i = 0; i < n; ++i) v[i] = f[i];
    } else if (read == Floats::WrongShape) {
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
    int x[n] = {};
    // Stops at the first element that is not a 32-bit integer; unlike the float version, a single
    // message then covers the whole list.
    for (int i = 0; ok && i < n; ++i) {
        auto e = IntOf((*j)[i]);
        ok = e.has_value();
        if (ok) x[i] = *e;
    }
    if (!ok) {
        Fail(path, expected, *j);
        return;
    }
    for (int i = 0; i < n; ++i) v[i] = x[i];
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
    Floats read = ReadFloats(*j, path, f);
    // Rotations are written as three Euler angles in degrees, not as the four numbers of a
    // quaternion, and are converted here.
    if (read == Floats::Ok) {
        v = math::FromEuler(Vector3(f[0], f[1], f[2]));
    } else if (read == Floats::WrongShape) {
        Fail(path, "Euler angles in degrees [x, y, z]", *j);
    }
}

void JsonReader::Value(std::string_view name, Colour& v) {
    std::string path;
    const Json* j = Lookup(name, path);
    if (!j) return;
    if (j->is_string()) {
        // A string that is not a valid hex colour falls through to the message at the end, which
        // lists the accepted forms.
        if (auto c = Colour::FromHex(j->get<std::string>())) {
            v = *c;
            return;
        }
    } else if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] gives an opaque red.
        float f[4] = {0, 0, 0, 1};
        bool numbers = true, inRange = true;
        for (size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_number()) {
                numbers = false;
            } else if (auto c = FloatOf((*j)[i])) {
                f[i] = *c;
            } else {
                Fail(JoinPath(path, std::to_string(i)), kFloatRange, (*j)[i]);
                inRange = false;
            }
        }
        // Once every element is a number, range errors have been reported one by one, so the
        // general message is skipped. The colour is assigned only if none of them occurred.
        if (numbers) {
            if (inRange) v = Colour(f[0], f[1], f[2], f[3]);
            return;
        }
    }
    Fail(path, "a colour [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"", *j);
}

namespace {
// Tangents may be infinite (a step); JSON has no infinity, so it is written "inf" or "-inf".
std::optional<float> ReadTangent(const Json& j) {
    // A number too large for a float gives nothing, just as other text does; the caller looks at
    // the JSON type to choose the message.
    if (j.is_number()) return FloatOf(j);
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
    // Reading carries on after a bad key so that one load reports the problems of the whole curve.
    // The curve is replaced only if `ok` is still true at the end.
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
        // Goes through the keys that are present, so a misspelt one is caught here, and a tangent
        // that is left out keeps the Keyframe's own default.
        for (auto it = k.begin(); it != k.end(); ++it) {
            const std::string& field = it.key();
            std::string fp = JoinPath(kp, field);
            if (field == "time" || field == "value") {
                if (!it->is_number()) {
                    Fail(fp, "a number", *it);
                    ok = false;
                } else if (auto f = FloatOf(*it)) {
                    (field == "time" ? key.time : key.value) = *f;
                } else {
                    Fail(fp, kFloatRange, *it);
                    ok = false;
                }
            } else if (field == "inTangent" || field == "outTangent") {
                auto t = ReadTangent(*it);
                if (!t) {
                    Fail(fp,
                         it->is_number() ? std::string(kFloatRange) + ", \"inf\" or \"-inf\""
                                         : std::string("a number, \"inf\" or \"-inf\""),
                         *it);
                    ok = false;
                } else {
                    (field == "inTangent" ? key.inTangent : key.outTangent) = *t;
                }
            } else {
                ctx_.Error(fp, fmt::format("unknown field \"{}\" (known: \"time\", \"value\", \"inTangent\", "
                                           "\"outTangent\")",
                                           Shorten(field)));
                ok = false;
            }
        }
        // Time and value have no usable default, so a key without either of them is an error.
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
    // A written null clears the argument, whereas an absent field leaves it alone.
    if (j->is_null()) {
        v = OpArg{};
        return;
    }
    // The single key names the type of the value, so {"int": 2} is accepted, while {} and an
    // object with two keys are not.
    if (!j->is_object() || j->size() != 1) {
        Fail(path, kExpected, *j);
        return;
    }
    auto it = j->begin();
    const std::string& kind = it.key();
    const Json& x = *it;
    std::string xp = JoinPath(path, kind);
    if (kind == "int") {
        if (auto n = IntOf(x))
            v = OpArg(*n);
        else
            Fail(xp, x.is_number_integer() ? "an integer that fits 32 bits" : "an integer", x);
    } else if (kind == "float") {
        if (auto f = FloatOf(x))
            v = OpArg(*f);
        else
            Fail(xp, x.is_number() ? kFloatRange : "a number", x);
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
        // Null here is still an argument of the object kind that points at nothing, unlike the
        // bare null above, which means no argument.
        if (x.is_null()) {
            v = OpArg(static_cast<Object*>(nullptr));
        } else if (x.is_string() && x.get<std::string>().starts_with('#') &&
                   x.get<std::string>().size() > 1) {
            // The argument becomes an empty object reference now, so it already has its kind;
            // ResolveRefs fills in the target later through the pointer passed here.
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
    // Names must match exactly, including case. An unknown one falls through to the message that
    // lists the members.
    if (j->is_string()) {
        for (auto& [n, x] : info.members) {
            if (n == j->get<std::string>()) {
                v = x;
                return;
            }
        }
    } else if (ctx_.numericEnums && j->is_number_integer()) {
        // Integers are accepted only when the context allows numeric enums; otherwise they get the
        // same message as an unknown name.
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
        // An explicit null empties the slot, which matters where the field already holds
        // something.
        slot.Assign(nullptr);
        return;
    }
    // A lone "#" carries no id, so it is refused here and not queued as an empty one.
    if (!j->is_string() || j->get<std::string>().empty() || *j == "#") {
        Fail(path,
             fmt::format("a reference to a {}: \"#id\", a template or asset path, or null", slot.typeName),
             *j);
        return;
    }
    std::string s = j->get<std::string>();
    if (s.starts_with('#')) {
        // The slot is emptied first, so an id that turns out not to exist leaves it null and not
        // at an earlier value. Resolving waits because the id may belong to an object further down
        // the file.
        slot.Assign(nullptr);
        ctx_.DeferRef(slot, s.substr(1), path);
        return;
    }
    Object* target = ResolveByPath(s, path);
    // Without a target the slot keeps its value and there is nothing to match against its type.
    if (!target) return;
    if (auto why = AssignRef(slot, target)) ctx_.Error(path, fmt::format("\"{}\" {}", s, *why));
}

Object* JsonReader::ResolveByPath(const std::string& s, const std::string& path) {
    // A reader may work without a store, in which case paths are reported as errors while "#id"
    // references, which need only the context, still work.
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
    // Unlike ObjectRef, this has no "#id" form: a non-empty string is handed to the store as an
    // asset path.
    if (!j->is_string() || j->get<std::string>().empty()) {
        Fail(path, fmt::format("a path to a {} asset or null", slot.typeName), *j);
        return;
    }
    std::string s = j->get<std::string>();
    if (!ctx_.Store()) {
        ctx_.Error(path, fmt::format("asset \"{}\" cannot be resolved here (no resource store)", s));
        return;
    }
    // The asset's class is tested only after it has been resolved, so a path to the wrong kind
    // gets a message naming both the class found and the class wanted.
    Asset* a = ctx_.Store()->ResolveAsset(s, ctx_, path);
    if (!a) return;
    if (!slot.Assign(a))
        ctx_.Error(path, fmt::format("\"{}\" is a {}, expected a {}", s, ctx_.Store()->TypeNameOf(a),
                                     slot.typeName));
}

// Opens a list and gives its length in `count`. Only a true result pushes a frame, so EndList must
// be called after true and not after false; otherwise the frames of the outer values no longer
// match.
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
    // If a field has room for 3 elements and the JSON lists 5, indexes 0 to 2 are asked for,
    // listVisited is 3 and the message says "at most 3 elements, got 5". A list shorter than the
    // field is accepted.
    Frame& f = frames_.back();
    // A fixed-size array visits fewer elements than the JSON holds.
    if (f.node && f.listVisited < f.node->size())
        ctx_.Error(f.path,
                   fmt::format("expected at most {} elements, got {}", f.listVisited, f.node->size()));
    frames_.pop_back();
}

// The counterpart of BeginList for a nested object, with the same rule: EndRecord belongs only to
// a call that returned true.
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
    // Comes before the pop, since the frame holds the visited names and the path. No keys are
    // reserved in a nested record, so each one must match a field that was asked for.
    CheckUnknown(frames_.back(), {});
    frames_.pop_back();
}

}  // namespace engine::content
