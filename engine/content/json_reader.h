#pragma once
// Reading field tables from JSON. Every problem becomes one error line in the
// load context; reading goes on so that a file reports all of them at once.
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace engine {
class Runtime;
}

namespace engine::content {

// Keys keep the order they were written in, so errors come out in file order.
using Json = nlohmann::ordered_json;

class ResourceStore;

// The key that names a component's or asset's registered class. It is a C++
// keyword, so no field can be called that: fields keep their own names, `type`
// included.
inline constexpr const char* kClassKey = "class";
// Keys of a component entry that are not its fields.
inline constexpr std::array<std::string_view, 3> kComponentKeys{"class", "id", "enabled"};

// How deep lists and objects may nest in a content file. Deeper files are
// refused while parsing, so everything that walks a tree may recurse.
inline constexpr size_t kMaxJsonDepth = 256;

// "a/b" → "/a/b" with JSON pointer escapes; a very long key is cut (see Shorten).
std::string JoinPath(std::string_view path, std::string_view key);
// `s` cut to at most `max` characters ("..." ends a cut one), so that names
// taken from a file never flood a message.
std::string Shorten(std::string_view s, size_t max = 64);
// A short form of a value for messages: "fast", 3.5, an object, a list.
std::string Describe(const Json& v);

// Parses a whole file. A syntax error becomes one line naming the line and
// column; a number beyond a double or nesting deeper than kMaxJsonDepth one
// line naming the JSON path. A key written twice in one object (the last
// would silently win) is an error line too, and the file still parses.
struct ParsedFile {
    std::optional<Json> json;
    std::string error;                   // the syntax error, when json is empty
    std::vector<std::string> keyErrors;  // duplicate keys
};
ParsedFile ParseJson(const std::string& text, const std::string& file);
ParsedFile ParseJsonFile(const std::filesystem::path& path, const std::string& file);

// One file's load: its errors, its local ids and the references waiting for them.
class LoadContext {
public:
    explicit LoadContext(std::string file, ResourceStore* store = nullptr)
        : file_(std::move(file)), store_(store) {}

    const std::string& File() const { return file_; }
    ResourceStore* Store() const { return store_; }

    void Error(std::string_view jsonPath, std::string_view message);
    // Lines that already name this file (duplicate keys from parsing).
    void AddLines(const std::vector<std::string>& lines) {
        errors_.insert(errors_.end(), lines.begin(), lines.end());
    }
    const std::vector<std::string>& Errors() const { return errors_; }
    bool HasErrors() const { return !errors_.empty(); }
    // Errors of broken files this one refers to, each file once.
    void AddDependencyErrors(const std::string& file, const std::vector<std::string>& errors);
    const std::vector<std::string>& DependencyErrors() const { return depErrors_; }
    // Own errors, then the dependencies'.
    std::vector<std::string> AllErrors() const;

    // A local id for "#id" references; false (and an error) when it is taken.
    bool AddId(const std::string& id, Object* target, const std::string& jsonPath);
    Object* FindId(std::string_view id) const;
    // Every local id with its target, by id.
    std::map<std::string, Object*, std::less<>> Ids() const;

    // "#id" references are resolved once the whole file is read (they may
    // point forward).
    void DeferRef(const RefSlot& slot, std::string id, std::string jsonPath);
    void DeferArg(OpArg* arg, std::string id, std::string jsonPath);
    // Runs after the references are resolved (checks that need the targets).
    void AfterResolve(std::function<void()> check) { checks_.push_back(std::move(check)); }
    void ResolveRefs();
    bool HasPendingRefs() const { return !pending_.empty(); }

    // Accept enum values by number (used when restoring defaults, never for files).
    bool numericEnums = false;

private:
    struct Pending {
        RefSlot slot;
        OpArg* arg = nullptr;
        std::string id;
        std::string path;
    };
    std::string file_;
    ResourceStore* store_;
    std::vector<std::string> errors_;
    std::vector<std::string> depErrors_;
    std::set<std::string> depFiles_;
    std::map<std::string, std::pair<Object*, std::string>, std::less<>> ids_;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> checks_;
};

// Assigns `target` (or, failing that, its object, transform or the component
// of the slot's type on it) to the slot. Returns a reason on failure.
std::optional<std::string> AssignRef(const RefSlot& slot, Object* target);

// Reads one JSON object into a field table. Fields missing from the JSON keep
// their values; unknown keys are errors (reported by Finish()).
class JsonReader final : public FieldVisitor {
public:
    JsonReader(const Json& object, LoadContext& ctx, std::string path = {});

    // Reports keys no field took, except `reserved` (keys the caller reads itself).
    void Finish(std::initializer_list<std::string_view> reserved = {});
    LoadContext& Context() { return ctx_; }
    // The JSON path of the record being read.
    const std::string& CurrentPath() const { return frames_.back().path; }

    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, int& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, Vector2& v) override;
    void Value(std::string_view name, Vector3& v) override;
    void Value(std::string_view name, Vector4& v) override;
    void Value(std::string_view name, Vector2Int& v) override;
    void Value(std::string_view name, Vector3Int& v) override;
    void Value(std::string_view name, Quaternion& v) override;
    void Value(std::string_view name, Colour& v) override;
    void Value(std::string_view name, AnimationCurve& v) override;
    void Value(std::string_view name, OpArg& v) override;
    void Enum(std::string_view name, int& v, const EnumInfo& info) override;
    void ObjectRef(std::string_view name, const RefSlot& slot) override;
    void AssetRef(std::string_view name, const AssetSlot& slot) override;
    bool BeginList(std::string_view name, size_t& count) override;
    void EndList() override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

private:
    struct Frame {
        const Json* node = nullptr;  // null: nothing to read (missing or wrong kind)
        std::string path;
        bool list = false;
        std::vector<std::string> visited;
        size_t listVisited = 0;
    };
    // The value of a field, or null when the JSON does not have it.
    const Json* Lookup(std::string_view name, std::string& path);
    void CheckUnknown(const Frame& f, std::initializer_list<std::string_view> reserved);
    void Fail(const std::string& path, std::string_view expected, const Json& got);
    Object* ResolveByPath(const std::string& s, const std::string& path);
    // A list of N numbers; elements beyond a float's range are reported here.
    enum class Floats { Ok, WrongShape, Reported };
    template <int N>
    Floats ReadFloats(const Json& j, const std::string& path, float (&out)[N]);
    template <class V>
    void ReadVector(std::string_view name, V& v, const char* expected);
    template <class V>
    void ReadIntVector(std::string_view name, V& v, const char* expected);

    LoadContext& ctx_;
    std::vector<Frame> frames_;
};

}  // namespace engine::content
