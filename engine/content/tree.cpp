/*
 * Builds object trees from parsed JSON and copies template trees, reporting problems to the
 * LoadContext and carrying on, so that one pass finds many of them. BuildScene gives each entry to
 * Build, which walks it and its children with its own stack; for each entry BuildOne makes or
 * copies the object, then applies its keys, overrides and components in that order. Ids go to the
 * context as things are made, and the caller resolves references once the build is over. Objects
 * made without a parent are kept in roots_, from which DestroyAll can undo the build. Depth is
 * carried along both walks, so entries and template copies count towards one limit.
 */
#include "engine/content/tree.h"

#include "engine/core/remap.h"

#include <fmt/format.h>

#include "engine/content/registry.h"
#include "engine/content/resources.h"
#include "engine/math/rotation.h"

namespace engine::content {

namespace {

// The keys of an object entry besides its components and children.
struct TransformRecord {
    // These values stand for keys the JSON leaves out: an entry that gives just a position still
    // has a scale of 1.
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 scale{1.f};
    void Fields(FieldVisitor& v) {
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
    }
};

// The keys an instance or an override may set on an object.
struct ObjectKeys {
    // The defaults apply to plain objects. For an instance or an override, From replaces them with
    // the values of an existing object before the JSON is read.
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    TransformRecord transform;
    // Serves both object entries and overrides. A new key also needs a line in From, or an
    // instance would fall back to the default, and one in ApplyTo, or the value would be read and
    // then dropped.
    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("tag", tag);
        v.Field("layer", layer);
        v.Field("active", active);
        v.Field("transform", transform);
    }
    void From(const GameObject& g) {
        name = g.Name();
        tag = g.Tag();
        layer = g.Layer();
        active = g.ActiveSelf();
        transform.position = g.transform().LocalPosition();
        transform.rotation = g.transform().LocalRotation();
        transform.scale = g.transform().LocalScale();
    }
    // Both ends count: 31 passes, 32 gives an error and false. Callers hand the result to ApplyTo,
    // which then leaves the object's layer as it was and still sets the rest.
    bool CheckLayer(LoadContext& ctx, const std::string& path) const {
        if (layer >= 0 && layer <= 31) return true;
        ctx.Error(JoinPath(path, "layer"), fmt::format("expected a layer from 0 to 31, got {}", layer));
        return false;
    }
    void ApplyTo(GameObject& g, bool layerOk) const {
        g.SetName(name);
        g.SetTag(tag);
        if (layerOk) g.SetLayer(layer);
        g.SetActive(active);
        g.transform().SetLocalPosition(transform.position);
        g.transform().SetLocalRotation(transform.rotation);
        g.transform().SetLocalScale(transform.scale);
    }
};

struct ObjectRecord {
    std::string id;
    std::string templatePath;
    ObjectKeys keys;
    void Fields(FieldVisitor& v) {
        v.Field("id", id);
        // BuildOne looks the template up by itself before the reader runs, because the template
        // supplies the starting values of `keys`. Listing it here makes "template" a key the
        // reader knows.
        v.Field("template", templatePath);
        keys.Fields(v);
    }
};

// Returns a pointer into `entry`, valid as long as that JSON is neither changed nor destroyed.
// Null means no such key or not an object; a key whose value is JSON null still gives a pointer.
const Json* Member(const Json& entry, const char* key) {
    if (!entry.is_object()) return nullptr;
    auto it = entry.find(key);
    return it == entry.end() ? nullptr : &*it;
}

}  // namespace

// Objects with a parent are not recorded. A tree that Build or Copy puts under a caller's own
// parent is therefore out of DestroyAll's reach.
GameObject* TreeBuilder::NewObject(const std::string& name, Transform* parent) {
    if (parent) return runtime_.CreateObject(name, parent);
    GameObject* g = runtime_.CreateObjectIn(scene_, name);
    roots_.push_back(g);
    return g;
}

// Counts the parent and everything above it: 0 for no parent, 1 under a root, 2 under a root's
// child.
int TreeBuilder::DepthOf(const Transform* parent) {
    int depth = 0;
    for (const Transform* t = parent; t; t = t->Parent()) ++depth;
    return depth;
}

// A root has depth 0, so 0 to 128 pass and 129 fails. Later failures return false as well, but the
// flag stays set for the builder's lifetime and keeps them silent.
bool TreeBuilder::CheckDepth(int depth, const std::string& path) {
    if (depth <= kMaxObjectDepth) return true;
    // Once: a wide tree past the limit would otherwise give a line per object.
    if (!depthReported_)
        ctx_.Error(path, fmt::format("objects nest deeper than {} levels (templates they copy included)",
                                     kMaxObjectDepth));
    depthReported_ = true;
    return false;
}

// Depth first without recursion, in file order: an object, its components, then its children.
GameObject* TreeBuilder::Build(const Json& entry, Transform* parent, const std::string& path) {
    struct Work {
        const Json* entry;
        Transform* parent;
        std::string path;
        int depth;
    };
    std::vector<Work> work;
    // Starts from the parent's real depth, so building under an object that is already deep does
    // not get a fresh 128 levels.
    work.push_back({&entry, parent, path, DepthOf(parent)});
    GameObject* first = nullptr;
    bool top = true;
    while (!work.empty()) {
        // Moved out before the pop, which destroys the element; the pushes below could also move
        // the vector's storage while the entry is in use.
        Work w = std::move(work.back());
        work.pop_back();
        // Without an object there is nothing to attach children to, so the entry's whole subtree
        // is skipped. Its siblings are on the stack already and are still built.
        GameObject* g = CheckDepth(w.depth, w.path) ? BuildOne(*w.entry, w.parent, w.path, w.depth) : nullptr;
        if (top) first = g;
        top = false;
        if (!g) continue;
        // For an instance, these children are added to the ones copied from the template.
        const Json* children = Member(*w.entry, "children");
        if (!children) continue;
        std::string chp = JoinPath(w.path, "children");
        if (!children->is_array()) {
            ctx_.Error(chp, fmt::format("expected a list of objects, got {}", Describe(*children)));
            continue;
        }
        // Pushed last to first, because the stack gives back the newest: of children 0, 1, 2 it is
        // 0 that comes out next, and its whole subtree is done before 1. The test comes before the
        // decrement, so an empty list ends at once despite the unsigned index.
        for (size_t i = children->size(); i-- > 0;)
            work.push_back({&(*children)[i], &g->transform(), JoinPath(chp, std::to_string(i)), w.depth + 1});
    }
    return first;
}

GameObject* TreeBuilder::BuildOne(const Json& entry, Transform* parent, const std::string& path, int depth) {
    if (!entry.is_object()) {
        ctx_.Error(path, fmt::format("expected an object {{\"name\": ...}}, got {}", Describe(entry)));
        return nullptr;
    }
    ObjectRecord rec;
    const GameObject* original = nullptr;
    // A template value that is not a string is passed over here and left to the reader below.
    if (const Json* t = Member(entry, "template"); t && t->is_string()) {
        if (ResourceStore* store = ctx_.Store()) {
            original = store->ResolveTemplate(t->get<std::string>(), ctx_, JoinPath(path, "template"));
        } else {
            ctx_.Error(JoinPath(path, "template"), "templates cannot be resolved here (no resource store)");
        }
        // An instance keeps the template's values unless the entry overrides them.
        if (original) rec.keys.From(*original);
    }
    JsonReader reader(entry, ctx_, path);
    rec.Fields(reader);
    // Names the keys that are handled by hand, here and in Build, and not through Fields. Another
    // key handled that way has to be added to the list.
    reader.Finish({"components", "children", "overrides"});
    bool layerOk = rec.keys.CheckLayer(ctx_, path);

    std::map<const Object*, Object*> copies;
    // When the template could not be resolved, a plain object takes its place, so the entry's
    // components and children still get checked.
    GameObject* g =
        original ? CopyAt(*original, parent, path, copies, depth) : NewObject(rec.keys.name, parent);
    if (!g) return nullptr;
    // For an instance this writes the template's values back with the entry's changes on top. If
    // the template has layer 3 and the entry sets just a name, the copy gets the new name and
    // layer 3 again.
    rec.keys.ApplyTo(*g, layerOk);
    if (!rec.id.empty()) {
        if (rec.id.starts_with('#')) {
            ctx_.Error(JoinPath(path, "id"),
                       fmt::format("ids are written without '#' (references add it): \"{}\"", rec.id));
        } else {
            ctx_.AddId(rec.id, g, JoinPath(path, "id"));
        }
    }

    // Runs after ApplyTo, so an override aimed at the copy's top object starts from the entry's
    // values and wins over them. It runs before the entry's own components are added, which are
    // not in `copies` and cannot be overridden.
    if (const Json* overrides = Member(entry, "overrides")) {
        std::string op = JoinPath(path, "overrides");
        if (!original) {
            // If a "template" is given but did not resolve, the fault lies there, and a second
            // line about the overrides would mislead.
            if (!Member(entry, "template")) ctx_.Error(op, "overrides need a \"template\" to apply to");
        } else if (!overrides->is_object()) {
            ctx_.Error(
                op, fmt::format("expected {{\"<id in the template>\": {{field: value, ...}}, ...}}, got {}",
                                Describe(*overrides)));
        } else {
            ApplyOverrides(*original, *overrides, copies, op);
        }
    }

    if (const Json* comps = Member(entry, "components")) {
        std::string cp = JoinPath(path, "components");
        if (!comps->is_array()) {
            ctx_.Error(cp, fmt::format("expected a list of components, got {}", Describe(*comps)));
        } else {
            for (size_t i = 0; i < comps->size(); ++i)
                AddComponent(*g, (*comps)[i], JoinPath(cp, std::to_string(i)));
        }
    }
    return g;
}

// A missing key changes nothing: a new component keeps its initial state, and an overridden one
// keeps what it copied from the template.
void TreeBuilder::ReadEnabled(Component& c, const Json& entry, const std::string& path) {
    const Json* enabled = Member(entry, "enabled");
    if (!enabled) return;
    if (enabled->is_boolean()) {
        c.SetEnabled(enabled->get<bool>());
    } else {
        ctx_.Error(JoinPath(path, "enabled"),
                   fmt::format("expected true or false, got {}", Describe(*enabled)));
    }
}

void TreeBuilder::ApplyOverrides(const GameObject& original, const Json& overrides,
                                 const std::map<const Object*, Object*>& copies, const std::string& path) {
    ResourceStore* store = ctx_.Store();
    std::string templatePath =
        store ? store->TemplatePathOf(&original).value_or("the template") : "the template";
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        std::string ip = JoinPath(path, it.key());
        // Two steps: the id leads to the template's own object, and `copies` leads from there to
        // this instance's copy. Changing `local` itself would alter the template for later
        // instances.
        Object* local = store ? store->TemplateLocal(&original, it.key()) : nullptr;
        auto copy = local ? copies.find(local) : copies.end();
        // Also reached for an id the template does have when its component could not be cloned,
        // since CopyTree puts no copy of it in the map.
        if (copy == copies.end()) {
            ctx_.Error(ip, fmt::format("no object or component with id \"{}\" in {}", Shorten(it.key()),
                                       templatePath));
            continue;
        }
        if (!it->is_object()) {
            ctx_.Error(ip, fmt::format("expected {{field: value, ...}}, got {}", Describe(*it)));
            continue;
        }
        if (auto* c = dynamic_cast<Component*>(copy->second)) {
            ReadEnabled(*c, *it, ip);
            JsonReader reader(*it, ctx_, ip);
            // Reads over the copy's present values, so fields the override does not name stay as
            // in the template. References were remapped before this, in CopyAt.
            c->Fields(reader);
            reader.Finish({"enabled"});
        } else if (auto* g = dynamic_cast<GameObject*>(copy->second)) {
            ObjectKeys keys;
            // Must come before the reader. Otherwise ApplyTo would write the defaults, such as the
            // name "GameObject", over every key the override leaves out.
            keys.From(*g);
            JsonReader reader(*it, ctx_, ip);
            keys.Fields(reader);
            reader.Finish();
            keys.ApplyTo(*g, keys.CheckLayer(ctx_, ip));
        }
    }
}

// The checks up to the creation return with nothing added. Once the component exists, a bad id or
// field is reported but the component stays, so its other fields are checked too; the caller
// clears up after errors.
void TreeBuilder::AddComponent(GameObject& g, const Json& entry, const std::string& path) {
    if (!entry.is_object()) {
        ctx_.Error(path, fmt::format("expected a component {{\"class\": ...}}, got {}", Describe(entry)));
        return;
    }
    const Json* type = Member(entry, kClassKey);
    if (!type) {
        ctx_.Error(path, "missing \"class\" (the component's registered name)");
        return;
    }
    if (!type->is_string()) {
        ctx_.Error(JoinPath(path, kClassKey),
                   fmt::format("expected a component type name, got {}", Describe(*type)));
        return;
    }
    const ComponentType* ct = TypeRegistry::FindComponent(type->get<std::string>());
    if (!ct) {
        ctx_.Error(JoinPath(path, kClassKey),
                   fmt::format("unknown component type \"{}\"", type->get<std::string>()));
        return;
    }
    // A registered type may have no create function, and it must be caught here because the
    // function is called just below.
    if (!ct->info->create) {
        ctx_.Error(JoinPath(path, kClassKey),
                   fmt::format("component type \"{}\" cannot be made from content", ct->name));
        return;
    }
    Component* c = g.AddComponent(ct->info->create(), *ct->info);
    if (const Json* id = Member(entry, "id")) {
        if (!id->is_string() || id->get<std::string>().empty()) {
            ctx_.Error(JoinPath(path, "id"), fmt::format("expected an id string, got {}", Describe(*id)));
        } else if (id->get<std::string>().starts_with('#')) {
            ctx_.Error(JoinPath(path, "id"),
                       fmt::format("ids are written without '#' (references add it): {}", Describe(*id)));
        } else {
            ctx_.AddId(id->get<std::string>(), c, JoinPath(path, "id"));
        }
    }
    ReadEnabled(*c, entry, path);
    JsonReader reader(entry, ctx_, path);
    c->Fields(reader);
    reader.Finish({kClassKey, "id", "enabled"});
}

// Walks like Build and records a copy for each object, transform and component in `map`. The
// copied components may still refer to the template's objects when it returns; CopyAt puts that
// right.
GameObject* TreeBuilder::CopyTree(const GameObject& src, Transform* parent,
                                  std::map<const Object*, Object*>& map, const std::string& path, int depth) {
    struct Work {
        const GameObject* src;
        Transform* parent;
        int depth;
    };
    std::vector<Work> work{{&src, parent, depth}};
    GameObject* first = nullptr;
    bool top = true;
    while (!work.empty()) {
        Work w = work.back();
        work.pop_back();
        // Depth goes on from where the instance stands: at depth 120, a template with 10 levels
        // below its root is copied down to level 8, and the rest is cut off with one error. The
        // error carries the instance's path, as the template's objects have none in this file.
        if (!CheckDepth(w.depth, path)) continue;
        const GameObject& from = *w.src;
        GameObject* g = NewObject(from.Name(), w.parent);
        if (top) first = g;
        top = false;
        g->SetTag(from.Tag());
        g->SetLayer(from.Layer());
        g->SetActive(from.ActiveSelf());
        g->transform().SetLocalPosition(from.transform().LocalPosition());
        g->transform().SetLocalRotation(from.transform().LocalRotation());
        g->transform().SetLocalScale(from.transform().LocalScale());
        map[&from] = g;
        // The transform has an entry of its own, so that a reference to a transform can be
        // remapped and not just one to its object.
        map[&from.transform()] = &g->transform();
        for (auto& c : from.Components()) {
            // A destroyed component can still be in the list; cloning it would bring it back in
            // the copy.
            if (!c->IsAlive()) continue;
            // The object is kept without this component, and copying goes on so that others like
            // it are reported too.
            if (!c->ClassInfo().clone) {
                ctx_.Error(path, fmt::format("component {} of template object '{}' cannot be copied",
                                             c->ClassInfo().name, from.Name()));
                continue;
            }
            Component* copy = g->AddComponent(c->ClassInfo().clone(*c), c->ClassInfo());
            map[c.get()] = copy;
        }
        const auto& children = from.transform().Children();
        // Reversed for the same reason as in Build: siblings are copied in the template's order.
        for (size_t i = children.size(); i-- > 0;)
            if (children[i]->gameObject()->IsAlive())
                work.push_back({children[i]->gameObject(), &g->transform(), w.depth + 1});
    }
    return first;
}

GameObject* TreeBuilder::Copy(const GameObject& original, Transform* parent, const std::string& path,
                              std::map<const Object*, Object*>& map) {
    return CopyAt(original, parent, path, map, DepthOf(parent));
}

GameObject* TreeBuilder::CopyAt(const GameObject& original, Transform* parent, const std::string& path,
                                std::map<const Object*, Object*>& map, int depth) {
    GameObject* g = CopyTree(original, parent, map, path, depth);
    // Needs the finished map. A component on the first child may refer to the last one, which has
    // no copy until the whole walk is done.
    RemapReferences(map);
    return g;
}

void TreeBuilder::DestroyAll() {
    for (GameObject* g : roots_) runtime_.Destroy(g);
    // Leaves no pointers to destroyed objects behind, so a second call does nothing.
    roots_.clear();
}

void BuildScene(const Json& file, TreeBuilder& builder, LoadContext& ctx) {
    if (!file.is_object()) {
        ctx.Error("", fmt::format("expected a scene {{\"objects\": [...]}}, got {}", Describe(file)));
        return;
    }
    // Unknown keys are reported without giving up on the file; the objects are still built and
    // checked.
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != "objects")
            ctx.Error(JoinPath("", it.key()),
                      fmt::format("unknown field \"{}\" (known: \"objects\")", Shorten(it.key())));
    const Json* objects = Member(file, "objects");
    // A file without "objects" is an empty scene, not an error.
    if (!objects) return;
    if (!objects->is_array()) {
        ctx.Error("/objects", fmt::format("expected a list of objects, got {}", Describe(*objects)));
        return;
    }
    // The null parent makes each entry a root of the builder's scene. An entry that fails leaves
    // its error in the context, and the next one is built all the same.
    for (size_t i = 0; i < objects->size(); ++i)
        builder.Build((*objects)[i], nullptr, JoinPath("/objects", std::to_string(i)));
}

}  // namespace engine::content
