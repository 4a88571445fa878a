#pragma once
// Field tables to JSON, in the form JsonReader reads: dumps, the inspector,
// restoring defaults and tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/json_reader.h"
#include "engine/core/fields.h"

namespace engine::content {

class JsonWriter final : public FieldVisitor {
public:
    // How a scene reference is written; by default "#" + the target's name.
    using RefNamer = std::function<Json(const Object*)>;
    explicit JsonWriter(RefNamer namer = {});

    // The fields written so far, as one object.
    const Json& Result() const { return root_; }

    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, int& v) override { Put(name, v); }
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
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
    void Put(std::string_view name, Json value);
    Json RefName(const Object* o) const;

    RefNamer namer_;
    Json root_ = Json::object();
    std::vector<Json> stack_;
    std::vector<std::string> names_;
};

// The fields of anything with `Fields(FieldVisitor&)` as a JSON object.
template <class T>
Json FieldsToJson(T& thing, JsonWriter::RefNamer namer = {}) {
    JsonWriter w(std::move(namer));
    thing.Fields(w);
    return w.Result();
}

// An object tree in the scene-file form, for dumps and the inspector.
// References inside the tree get local ids; a reference to a template's root
// is its path; anything else outside is written "#" + its name (it will not
// load back).
Json ObjectToJson(const GameObject& root);

}  // namespace engine::content
