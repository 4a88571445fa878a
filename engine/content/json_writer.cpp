#include "engine/content/json_writer.h"

#include <cmath>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/math/colour.h"
#include "engine/math/curve.h"
#include "engine/math/rotation.h"

namespace engine::content {

namespace {
Json Float(float f) {
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    if (std::isnan(f)) return nullptr;
    return f;
}
}  // namespace

JsonWriter::JsonWriter(RefNamer namer) : namer_(std::move(namer)) {}

void JsonWriter::Put(std::string_view name, Json value) {
    Json& top = stack_.empty() ? root_ : stack_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
    } else {
        top[std::string(name)] = std::move(value);
    }
}

Json JsonWriter::RefName(const Object* o) const {
    if (!o) return nullptr;
    if (namer_) return namer_(o);
    return "#" + o->Name();
}

void JsonWriter::Value(std::string_view name, float& v) { Put(name, Float(v)); }
void JsonWriter::Value(std::string_view name, Vector2& v) { Put(name, Json::array({v.x, v.y})); }
void JsonWriter::Value(std::string_view name, Vector3& v) { Put(name, Json::array({v.x, v.y, v.z})); }
void JsonWriter::Value(std::string_view name, Vector4& v) { Put(name, Json::array({v.x, v.y, v.z, v.w})); }

void JsonWriter::Value(std::string_view name, Quaternion& v) {
    Vector3 e = math::ToEuler(v);
    Put(name, Json::array({e.x, e.y, e.z}));
}

void JsonWriter::Value(std::string_view name, Colour& v) { Put(name, Json::array({v.r, v.g, v.b, v.a})); }

void JsonWriter::Value(std::string_view name, AnimationCurve& v) {
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys())
        keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", Float(k.inTangent)},
                        {"outTangent", Float(k.outTangent)}});
    Put(name, std::move(keys));
}

void JsonWriter::Value(std::string_view name, OpArg& v) {
    Json out = std::visit(
        [&](auto& x) -> Json {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<X, int>) {
                return {{"int", x}};
            } else if constexpr (std::is_same_v<X, float>) {
                return {{"float", Float(x)}};
            } else if constexpr (std::is_same_v<X, bool>) {
                return {{"bool", x}};
            } else if constexpr (std::is_same_v<X, std::string>) {
                return {{"string", x}};
            } else {
                return {{"object", RefName(x.get())}};
            }
        },
        v.value);
    Put(name, std::move(out));
}

void JsonWriter::Enum(std::string_view name, int& v, const EnumInfo& info) {
    if (const char* n = info.NameOf(v)) {
        Put(name, n);
    } else {
        Put(name, v);  // not a member: only a numeric-enum reader takes it back
    }
}

void JsonWriter::ObjectRef(std::string_view name, const RefSlot& slot) { Put(name, RefName(slot.Get())); }

void JsonWriter::AssetRef(std::string_view name, const AssetSlot& slot) {
    Asset* a = slot.Get();
    Put(name, a ? Json(a->Path()) : Json(nullptr));
}

bool JsonWriter::BeginList(std::string_view name, size_t&) {
    stack_.push_back(Json::array());
    names_.emplace_back(name);
    return true;
}

void JsonWriter::EndList() {
    Json done = std::move(stack_.back());
    stack_.pop_back();
    std::string name = std::move(names_.back());
    names_.pop_back();
    Put(name, std::move(done));
}

bool JsonWriter::BeginRecord(std::string_view name) {
    stack_.push_back(Json::object());
    names_.emplace_back(name);
    return true;
}

void JsonWriter::EndRecord() { EndList(); }

}  // namespace engine::content
