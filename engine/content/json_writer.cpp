/*
 * Turns live objects into JSON trees by visiting their fields. The writer keeps a stack of open
 * lists and records: plain values go into the innermost open one, or into the root when none is
 * open, and a closed container is handed to its parent the same way. Dumping a whole object tree
 * walks it twice, because ids are given only to objects that something refers to, and that is
 * known only after every field has been visited once. Each component is written by its own writer,
 * whose references are named by the shared dump state.
 */
#include "engine/content/json_writer.h"

#include <cmath>

#include <map>
#include <set>

#include "engine/content/registry.h"
#include "engine/content/resources.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/math/colour.h"
#include "engine/math/curve.h"
#include "engine/math/rotation.h"

namespace engine::content {

namespace {
// JSON has no literal for infinity, so it is written as the string "inf" or "-inf"; NaN becomes
// null.
Json Float(float f) {
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    if (std::isnan(f)) return nullptr;
    return f;
}
}  // namespace

JsonWriter::JsonWriter(RefNamer namer) : namer_(std::move(namer)) {}

// Inside a list the name is ignored and the value is appended. Elsewhere it is a key, and writing
// the same name twice keeps only the later value.
void JsonWriter::Put(std::string_view name, Json value) {
    Json& top = stack_.empty() ? root_ : stack_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
    } else {
        top[std::string(name)] = std::move(value);
    }
}

// The order matters: assets are named by path before the namer is asked, so a namer gets neither
// null nor assets. Without a namer, a template's path from the current runtime's store is
// preferred, and "#" plus the object's name is the last resort, which is not checked for
// uniqueness.
Json JsonWriter::RefName(const Object* o) const {
    if (!o) return nullptr;
    if (auto* a = dynamic_cast<const Asset*>(o)) return a->Path();
    if (namer_) return namer_(o);
    if (Runtime* rt = Runtime::Current())
        if (auto* m = rt->GetSubsystem<ResourceModule>())
            if (auto path = m->store.TemplatePathOf(o)) return *path;
    return "#" + o->Name();
}

void JsonWriter::Value(std::string_view name, float& v) {
    Put(name, Float(v));
}
void JsonWriter::Value(std::string_view name, Vector2& v) {
    Put(name, Json::array({v.x, v.y}));
}
void JsonWriter::Value(std::string_view name, Vector3& v) {
    Put(name, Json::array({v.x, v.y, v.z}));
}
void JsonWriter::Value(std::string_view name, Vector4& v) {
    Put(name, Json::array({v.x, v.y, v.z, v.w}));
}

void JsonWriter::Value(std::string_view name, Vector2Int& v) {
    Put(name, Json::array({v.x, v.y}));
}
void JsonWriter::Value(std::string_view name, Vector3Int& v) {
    Put(name, Json::array({v.x, v.y, v.z}));
}

// Stored as three Euler angles, the same form the transform's rotation takes in an object entry.
void JsonWriter::Value(std::string_view name, Quaternion& v) {
    Vector3 e = math::ToEuler(v);
    Put(name, Json::array({e.x, e.y, e.z}));
}

void JsonWriter::Value(std::string_view name, Colour& v) {
    Put(name, Json::array({v.r, v.g, v.b, v.a}));
}

// Tangents go through Float because they may be infinite.
void JsonWriter::Value(std::string_view name, AnimationCurve& v) {
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys())
        keys.push_back({{"time", k.time},
                        {"value", k.value},
                        {"inTangent", Float(k.inTangent)},
                        {"outTangent", Float(k.outTangent)}});
    Put(name, std::move(keys));
}

// The single key records which type the argument holds, so int 1, float 1 and true stay distinct:
// int 5 becomes {"int": 5}. An empty argument is null, while an object argument that points at
// nothing is {"object": null}.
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

void JsonWriter::ObjectRef(std::string_view name, const RefSlot& slot) {
    Put(name, RefName(slot.Get()));
}

void JsonWriter::AssetRef(std::string_view name, const AssetSlot& slot) {
    Asset* a = slot.Get();
    Put(name, a ? Json(a->Path()) : Json(nullptr));
}

// The new container stays detached on the stack until it is closed; its name waits in names_,
// which must grow and shrink in step with stack_. The count is left as the caller set it.
bool JsonWriter::BeginList(std::string_view name, size_t&) {
    stack_.push_back(Json::array());
    names_.emplace_back(name);
    return true;
}

// Both stacks are popped before Put, so that Put sees the parent as the innermost container and
// not the list being closed.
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

// Closing is the same for both kinds, since Put looks only at the parent's kind.
void JsonWriter::EndRecord() {
    EndList();
}

namespace {

// State shared by both walks of one dump. Collect must run first, since Name tells inner from
// outer references by `inside`; AssignIds needs `referenced`, which the first walk fills.
struct TreeDump {
    std::set<const Object*> inside;
    std::vector<const Object*> order;  // tree order, so ids come out the same every time
    std::set<const Object*> referenced;
    std::map<const Object*, std::string> ids;
    std::set<std::string> taken;
    const ResourceStore* store = nullptr;

    // Ids sit on objects and components; a transform is named through its object.
    static const Object* Holder(const Object* o) {
        if (auto* t = dynamic_cast<const Transform*>(o)) return t->gameObject();
        return o;
    }
    // Transforms count as inside but are left out of `order`, because they never carry an id of
    // their own. Dead components and children are skipped, so a reference to one is treated as
    // pointing outside the tree.
    void Collect(const GameObject& g) {
        inside.insert(&g);
        inside.insert(&g.transform());
        order.push_back(&g);
        for (auto& c : g.Components()) {
            if (!c->IsAlive()) continue;
            inside.insert(c.get());
            order.push_back(c.get());
        }
        for (Transform* ch : g.transform().Children())
            if (ch->gameObject()->IsAlive()) Collect(*ch->gameObject());
    }
    // Also records the target as referenced, which is the whole purpose of the first walk. During
    // that walk `ids` is still empty, so inner references come out as null.
    Json Name(const Object* o) {
        if (!inside.count(o)) {
            if (store)
                if (auto path = store->TemplatePathOf(o)) return *path;
            return "#" + o->Name();
        }
        const Object* h = Holder(o);
        referenced.insert(h);
        auto it = ids.find(h);
        return it == ids.end() ? Json(nullptr) : Json("#" + it->second);
    }
    // Walks `order` and not `referenced`, whose order depends on addresses. Clashes get the first
    // free number: objects named Door, Door_2 and Door, all referenced, become Door, Door_2 and
    // Door_3. A component named Door of class Light starts from Door.Light.
    void AssignIds() {
        for (const Object* o : order) {
            if (!referenced.count(o)) continue;
            std::string base = o->Name().empty() ? "object" : o->Name();
            if (auto* c = dynamic_cast<const Component*>(o)) base += "." + c->ClassInfo().name;
            std::string id = base;
            for (int n = 2; !taken.insert(id).second; ++n) id = base + "_" + std::to_string(n);
            ids[o] = id;
        }
    }
    // Tag, layer, active, components and children are written only when they differ from
    // "Untagged", 0, true and empty; the transform is always written.
    Json Entry(const GameObject& g) {
        Json out = Json::object();
        if (auto it = ids.find(&g); it != ids.end()) out["id"] = it->second;
        out["name"] = g.Name();
        if (g.Tag() != "Untagged") out["tag"] = g.Tag();
        if (g.Layer() != 0) out["layer"] = g.Layer();
        if (!g.ActiveSelf()) out["active"] = false;
        Vector3 p = g.transform().LocalPosition();
        Vector3 r = math::ToEuler(g.transform().LocalRotation());
        Vector3 s = g.transform().LocalScale();
        out["transform"] = {
            {"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}, {"scale", {s.x, s.y, s.z}}};
        Json comps = Json::array();
        for (auto& c : g.Components()) {
            if (!c->IsAlive()) continue;
            const ComponentType* type = TypeRegistry::ComponentTypeOf(c->ClassInfo());
            Json entry = Json::object();
            // A class missing from the registry still gets a name, taken from its class info.
            entry[kClassKey] = type ? type->name : c->ClassInfo().name;
            if (auto it = ids.find(c.get()); it != ids.end()) entry["id"] = it->second;
            if (!c->IsEnabled()) entry["enabled"] = false;
            JsonWriter w([this](const Object* o) { return Name(o); });
            c->Fields(w);
            // Fields sit flat beside the class, id and enabled keys, so a field with one of those
            // names would overwrite it.
            for (auto& [k, v] : w.Result().items()) entry[k] = v;
            comps.push_back(std::move(entry));
        }
        if (!comps.empty()) out["components"] = std::move(comps);
        Json children = Json::array();
        for (Transform* ch : g.transform().Children())
            if (ch->gameObject()->IsAlive()) children.push_back(Entry(*ch->gameObject()));
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }
};

}  // namespace

Json ObjectToJson(const GameObject& root) {
    TreeDump dump;
    // With no runtime or no resource module the store stays null, and outside objects are then
    // named by "#" and their name alone.
    if (Runtime* rt = root.GetRuntime(); rt && rt->GetSubsystem<ResourceModule>())
        dump.store = &rt->GetSubsystem<ResourceModule>()->store;
    dump.Collect(root);
    dump.Entry(root);  // finds what is referenced
    dump.AssignIds();
    // The ids now exist, so this walk writes both the "id" keys and the references to them.
    return dump.Entry(root);
}

}  // namespace engine::content
