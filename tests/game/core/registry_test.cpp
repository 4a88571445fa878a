// Every registered type, walked through its field table: each field gets a
// value of its own, then must survive a write and a read, and a template copy.
// A hand-written copy constructor that forgets a field, a field written under
// the wrong name or twice, and a name content keeps for itself all show here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/state_behaviour.h"
#include "engine/content/json_reader.h"
#include "engine/content/json_writer.h"
#include "engine/content/registry.h"
#include "engine/math/colour.h"
#include "engine/math/curve.h"
#include "engine/render/material.h"
#include "game/register.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/support/harness.h"

namespace game {
namespace {

using engine::content::Json;

// Targets that reference fields may point at: an inactive object per
// registered component type, and an asset per registered asset type.
struct Targets {
    // Borrowed pointers: the harness's runtime owns the objects. The assets below are owned here,
    // since they are never put in a store.
    std::vector<engine::GameObject*> objects;
    std::vector<std::unique_ptr<engine::Asset>> assets;
};

// Gives every field a value that differs from what it had and from the other
// fields' values, and notes names that clash. Each field kind has one line.
class DistinctValues final : public engine::FieldVisitor {
public:
    // Keeps a reference to the targets, so they must outlive the visitor. With `assets` false each
    // asset field is left alone and listed as unchangeable.
    DistinctValues(const Targets& targets, bool assets) : targets_(targets), assets_(assets) {}

    std::vector<std::string> problems;
    // Fields with no other value to take (an enumeration of one member, a
    // reference no target fits).
    std::set<std::string> unchangeable;

    // A bool can only be flipped, so its number goes unused. Name is still called for the checks
    // it makes on the field's name.
    void Value(std::string_view n, bool& v) override {
        Name(n);
        v = !v;
    }
    void Value(std::string_view n, int& v) override {
        // Wrap in unsigned: a default of INT_MAX must change without overflowing.
        v = static_cast<int>(static_cast<unsigned>(v) + static_cast<unsigned>(Name(n)));
    }
    // Numbers start at 1, so the value does move. Quarter steps are exact in binary: the third
    // field gets its default plus 0.75.
    void Value(std::string_view n, float& v) override { v += 0.25f * static_cast<float>(Name(n)); }
    void Value(std::string_view n, std::string& v) override {
        // Taken before the branch so that the name is checked whichever way the value is chosen.
        int k = Name(n);
        // A call's operation must be one its target has.
        if (n == "operation" && callTarget_) {
            // Relies on `target` being listed before `operation`, as ObjectRef sets callTarget_.
            // It is cleared after use, so the next call needs a target of its own and cannot
            // borrow this one.
            v = callTarget_->ClassInfo().operations.All().begin()->first;
            callTarget_ = nullptr;
            return;
        }
        v += "~" + std::to_string(k);
    }
    // The vector kinds add a ramp, which moves the components by amounts that depend on the
    // field's number.
    void Value(std::string_view n, engine::Vector2& v) override { v += Ramp<engine::Vector2>(Name(n)); }
    void Value(std::string_view n, engine::Vector3& v) override { v += Ramp<engine::Vector3>(Name(n)); }
    void Value(std::string_view n, engine::Vector4& v) override { v += Ramp<engine::Vector4>(Name(n)); }
    void Value(std::string_view n, engine::Vector2Int& v) override { v += Ramp<engine::Vector2Int>(Name(n)); }
    void Value(std::string_view n, engine::Vector3Int& v) override { v += Ramp<engine::Vector3Int>(Name(n)); }
    void Value(std::string_view n, engine::Quaternion& v) override {
        // Multiplying by a rotation turns the value without changing its length beyond rounding,
        // which adding to the components would not guarantee.
        v = engine::Quaternion(engine::Vector3(0.f, 0.125f * static_cast<float>(Name(n)), 0.f)) * v;
    }
    void Value(std::string_view n, engine::Colour& v) override {
        // Numbers start at 1, so x is at most 0.5 and the four channels stay between 0 and 1.
        // Number 3 gives x = 0.25 and the colour (0.25, 0.75, 0.125, 0.875).
        float x = 1.f / static_cast<float>(1 + Name(n));
        v = engine::Colour(x, 1.f - x, x * 0.5f, 1.f - x * 0.5f);
    }
    void Value(std::string_view n, engine::AnimationCurve& v) override {
        int k = Name(n);
        // Adding a key changes the curve even if it was empty, and the field's number sets both
        // the time and the value of that key.
        v.AddKey(static_cast<float>(k), 0.5f * static_cast<float>(k));
    }
    void Value(std::string_view n, engine::OpArg& v) override { v = engine::OpArg(Name(n)); }
    void Enum(std::string_view n, int& v, const engine::EnumInfo& info) override {
        Name(n);
        auto& m = info.members;
        // With fewer than two members there is nothing to switch to, so the field is excused from
        // the check that its value changed.
        if (m.size() < 2) {
            unchangeable.insert(std::string(n));
            return;
        }
        auto it = std::find_if(m.begin(), m.end(), [&](auto& p) { return p.second == v; });
        // Moves on to the next member and wraps round: with values 0, 1 and 2, a 1 becomes 2 and a
        // 2 becomes 0. A value that matches no member also becomes the first.
        v = (it == m.end() || it + 1 == m.end()) ? m.front().second : (it + 1)->second;
    }
    void ObjectRef(std::string_view n, const engine::RefSlot& slot) override {
        int k = Name(n);
        size_t count = targets_.objects.size();
        // Starts at a place given by the field's number and goes round once, so different fields
        // tend to get different targets. With 5 objects and number 7 the order is 2, 3, 4, 0, 1.
        for (size_t i = 0; i < count; ++i) {
            engine::GameObject* o = targets_.objects[(k + i) % count];
            // The last component is the registered one under test, because CollectTargets adds it
            // to a newly created object.
            engine::Component* c = o->GetComponents<engine::Component>().back();
            // A call needs an operation to name, so targets whose component offers none are passed
            // over for fields named `target`.
            if (n == "target" && c->ClassInfo().operations.All().empty()) continue;
            // A true result here means the object did not fit the slot, the reverse of slot.Assign
            // in AssetRef.
            if (engine::content::AssignRef(slot, o)) continue;
            // Remembers the component that was really stored, for the `operation` string that
            // follows.
            if (n == "target") callTarget_ = dynamic_cast<engine::Component*>(slot.Get());
            return;
        }
        unchangeable.insert(std::string(n));
    }
    void AssetRef(std::string_view n, const engine::AssetSlot& slot) override {
        int k = Name(n);
        // A count of 0 skips the loop altogether, which also keeps the modulo below from dividing
        // by zero.
        size_t count = assets_ ? targets_.assets.size() : 0;
        for (size_t i = 0; i < count; ++i)
            if (slot.Assign(targets_.assets[(k + i) % count].get())) return;
        unchangeable.insert(std::string(n));
    }
    bool BeginList(std::string_view n, size_t& count) override {
        Name(n);
        // Growing the list by two makes sure its elements are visited even if it began empty, and
        // that there are two of them to tell apart.
        count += 2;
        // Elements get a scope of their own, after the list's name was checked in the outer one.
        // Without it the element names of two lists would clash. Records work the same way, and
        // each End call removes what its Begin added.
        scopes_.emplace_back();
        return true;
    }
    void EndList() override { scopes_.pop_back(); }
    bool BeginRecord(std::string_view n) override {
        Name(n);
        scopes_.emplace_back();
        return true;
    }
    void EndRecord() override { scopes_.pop_back(); }

private:
    // Notes the name in its record and returns a number no other field got.
    int Name(std::string_view name) {
        // insert reports false if the name is already in the current scope, which means the same
        // record listed it earlier.
        if (!scopes_.back().insert(std::string(name)).second)
            problems.push_back("field \"" + std::string(name) + "\" is listed twice");
        // Only the outermost scope shares its level with the content keys. A nested record may use
        // such a name freely.
        if (scopes_.size() == 1)
            for (std::string_view reserved : engine::content::kComponentKeys)
                if (name == reserved)
                    problems.push_back("field \"" + std::string(name) + "\" is a content key");
        // Incremented before it is returned, so the first number is 1 and an addition based on it
        // is never zero.
        return ++counter_;
    }
    template <class V>
    static V Ramp(int k) {
        using T = typename V::value_type;
        V out(0);
        // For k = 3 a float vector gets 3.5, 4, 4.5. In an integer vector the halves are cut off,
        // giving 3, 4, 4, which still differs from zero.
        for (int i = 0; i < V::length(); ++i) out[i] = static_cast<T>(k) + static_cast<T>(0.5 * (i + 1));
        return out;
    }

    const Targets& targets_;
    bool assets_;
    engine::Component* callTarget_ = nullptr;
    // One empty set to begin with, for the outermost record, so that back() is valid before a list
    // or record has been opened.
    std::vector<std::set<std::string>> scopes_{1};
    int counter_ = 0;
};

// Keys of `a` whose values differ in `b`, for messages.
std::string Differences(const Json& a, const Json& b) {
    // Compares top-level keys only, so a change deep inside a list or record is reported under the
    // name of the outer field. Each name is preceded by a space.
    std::string out;
    for (auto& [key, value] : a.items())
        if (!b.contains(key) || b[key] != value) out += " " + key;
    // The second pass adds keys found only in `b`, which the first cannot meet.
    for (auto& [key, value] : b.items())
        if (!a.contains(key)) out += " " + key;
    return out;
}

// Sets distinct values on `thing` and checks them against a write and read
// into `fresh`, and against `copy()` of it. Returns what went wrong.
template <class T, class Copy>
std::vector<std::string> Walk(T& thing, T& fresh, const Targets& targets, Copy copy) {
    // Has to be taken before the visitor runs, as it is the only record of what the values were.
    Json defaults = engine::content::FieldsToJson(thing);
    DistinctValues set(targets, /*assets=*/false);
    thing.Fields(set);
    std::vector<std::string> problems = set.problems;
    Json written = engine::content::FieldsToJson(thing);
    // Guards the test itself: a field still at its default would look intact even if reading or
    // copying had ignored it.
    for (auto& [key, value] : written.items())
        if (defaults.contains(key) && defaults[key] == value && !set.unchangeable.contains(key))
            problems.push_back("field \"" + key + "\" could not be given a value of its own");

    engine::content::LoadContext ctx("walk.json");
    // The loader finds references by id, so each target is entered under its object name. Without
    // this the object references in the JSON could not be resolved.
    for (engine::GameObject* o : targets.objects) ctx.AddId(o->Name(), o, "");
    engine::content::JsonReader reader(written, ctx);
    // The same Fields method that wrote the values now takes them in, so a difference between the
    // two directions lies in how the type treats its visitor.
    fresh.Fields(reader);
    reader.Finish();
    // References are only noted while reading and get their pointers here. This must come before
    // the errors are collected and before `fresh` is written out again.
    ctx.ResolveRefs();
    for (const std::string& e : ctx.Errors()) problems.push_back("reading back: " + e);
    Json read = engine::content::FieldsToJson(fresh);
    // Comparing the JSON spares the types an equality operator and lets the message name the
    // fields that differ.
    if (read != written) problems.push_back("lost in a write and a read:" + Differences(written, read));

    // Asset pointers take part in the copy only: a read needs them in a store.
    DistinctValues setAssets(targets, /*assets=*/true);
    // Builds on the values left by the first pass. Its problems are not collected, since the first
    // pass has already reported the same names.
    thing.Fields(setAssets);
    Json authored = engine::content::FieldsToJson(thing);
    // A null result means the type has no copy to check, and this half is skipped.
    if (std::unique_ptr<T> copied = copy(thing)) {
        Json kept = engine::content::FieldsToJson(*copied);
        if (kept != authored) problems.push_back("lost in a template copy:" + Differences(authored, kept));
    }
    return problems;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// Fills the type registry and then builds the targets from it. CollectTargets reads the registered
// names, so registration has to come first.
class RegisteredTypes : public ::testing::Test {
protected:
    RegisteredTypes() {
        RegisterGameTypes();
        CollectTargets();
    }

    void CollectTargets() {
        // Starting empty allows a second call after more types were registered. The earlier
        // objects stay in the runtime but no longer serve as targets.
        targets = {};
        for (const std::string& name : engine::TypeRegistry::ComponentNames()) {
            const engine::TypeInfo& info = *engine::TypeRegistry::FindComponent(name)->info;
            // A type that content cannot create has no instance to offer as a target.
            if (!info.create) continue;
            engine::GameObject* o = h.Create("target_" + name);
            o->SetActive(false);  // nothing of it runs
            o->AddComponent(info.create(), info);
            targets.objects.push_back(o);
        }
        for (const std::string& name : engine::TypeRegistry::AssetNames()) {
            targets.assets.push_back(engine::TypeRegistry::FindAsset(name)->create());
            targets.assets.back()->SetPath("walk/" + name);
        }
    }

    // Both instances stay detached from any object, so only their fields take part and none of
    // their lifecycle runs. A missing clone function yields null, which makes Walk leave out the
    // copy check.
    std::vector<std::string> WalkComponent(const engine::TypeInfo& info) {
        std::unique_ptr<engine::Component> thing = info.create();
        std::unique_ptr<engine::Component> fresh = info.create();
        return Walk(*thing, *fresh, targets,
                    [&](const engine::Component& c) { return info.clone ? info.clone(c) : nullptr; });
    }

    engine::test::Harness h;
    Targets targets;
};

TEST_F(RegisteredTypes, EveryComponentKeepsItsFieldsThroughContentAndCopies) {
    std::vector<std::string> names = engine::TypeRegistry::ComponentNames();
    // An empty registry would let the loop below pass without testing anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const engine::TypeInfo& info = *engine::TypeRegistry::FindComponent(name)->info;
        EXPECT_NE(info.create, nullptr) << name << " cannot be made by content";
        EXPECT_NE(info.clone, nullptr) << name << " cannot be copied from a template";
        // The missing creator was already reported above. Going on would call a null function.
        if (!info.create) continue;
        std::vector<std::string> problems = WalkComponent(info);
        EXPECT_TRUE(problems.empty()) << name << ":" << Join(problems);
    }
}

TEST_F(RegisteredTypes, EveryAssetKeepsItsFieldsThroughContentAndCopies) {
    for (const std::string& name : engine::TypeRegistry::AssetNames()) {
        const engine::AssetType& type = *engine::TypeRegistry::FindAsset(name);
        std::unique_ptr<engine::Asset> thing = type.create(), fresh = type.create();
        // A renderer's own materials are copied with it.
        auto copy = [](const engine::Asset& a) -> std::unique_ptr<engine::Asset> {
            if (auto* m = dynamic_cast<const engine::Material*>(&a))
                return std::make_unique<engine::Material>(*m);
            return nullptr;
        };
        // For assets other than materials `copy` returns null, so they are checked for writing and
        // reading alone.
        std::vector<std::string> problems = Walk(*thing, *fresh, targets, copy);
        EXPECT_TRUE(problems.empty()) << name << ":" << Join(problems);
    }
}

// State behaviours have a registry of their own, whose clone function is passed to Walk directly.
TEST_F(RegisteredTypes, EveryStateBehaviourKeepsItsFieldsThroughContentAndCopies) {
    std::vector<std::string> names = engine::StateBehaviours::Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const engine::StateBehaviours::Entry& entry = *engine::StateBehaviours::Find(name);
        std::unique_ptr<engine::StateMachineBehaviour> thing = entry.create(), fresh = entry.create();
        std::vector<std::string> problems = Walk(*thing, *fresh, targets, entry.clone);
        EXPECT_TRUE(problems.empty()) << name << ":" << Join(problems);
    }
}

// The walk itself must see the faults it is there for.
struct CarelessCopy : engine::Component {
    CarelessCopy() = default;
    CarelessCopy(const CarelessCopy& o) : engine::Component(o), speed(o.speed) {}  // forgets `label`
    float speed = 1.f;
    std::string label;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("label", label);
    }
};
struct ClashingNames : engine::Component {
    int count = 0;
    bool id = false;
    // A list is here to show that its two added elements, each visited by name, are not mistaken
    // for clashing fields.
    std::vector<engine::Vector3> points;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("count", count);
        v.Field("id", id);
        v.Field("points", points);
    }
};
struct Forgetful : engine::Component {
    int kept = 0, unread = 0;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("kept", kept);
        // A field written but never read back.
        if (!dynamic_cast<engine::content::JsonReader*>(&v)) v.Field("unread", unread);
    }
};

// Runs the walk first over types that should pass and then over three with a known fault, so that
// a walk which reports nothing, or reports too much, fails here.
TEST_F(RegisteredTypes, TheWalkTakesEveryFieldKindAndSeesTheFaultsItIsFor) {
    auto has = [](const std::vector<std::string>& problems, const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    // The content tests' types hold a field of every kind, well made.
    engine::test::RegisterTestTypes();
    // The targets from the constructor predate the test types. Collecting again gives fields that
    // refer to those types something to point at.
    CollectTargets();
    for (const engine::TypeInfo* info :
         {&engine::TypeInfoFor<engine::test::Everything>(), &engine::TypeInfoFor<engine::test::Hoard>()}) {
        std::vector<std::string> clean = WalkComponent(*info);
        EXPECT_TRUE(clean.empty()) << info->name << ":" << Join(clean);
    }

    // `label` is the second field, so it becomes "~2" and then "~2~2" in the second pass. The copy
    // still holds an empty string and differs.
    std::vector<std::string> careless = WalkComponent(engine::TypeInfoFor<CarelessCopy>());
    EXPECT_TRUE(has(careless, "lost in a template copy: label")) << Join(careless);
    // The fault lies in the copy constructor alone, so the writing and reading half must stay
    // silent.
    EXPECT_FALSE(has(careless, "write and a read")) << Join(careless);

    std::vector<std::string> clashing = WalkComponent(engine::TypeInfoFor<ClashingNames>());
    EXPECT_TRUE(has(clashing, "\"count\" is listed twice")) << Join(clashing);
    EXPECT_TRUE(has(clashing, "\"id\" is a content key")) << Join(clashing);
    EXPECT_FALSE(has(clashing, "\"0\"")) << "list elements are named in their own list" << Join(clashing);

    std::vector<std::string> forgetful = WalkComponent(engine::TypeInfoFor<Forgetful>());
    // `unread` is written as 2, but the fresh instance never takes it in and writes its initial 0,
    // so the two differ under that key.
    EXPECT_TRUE(has(forgetful, "lost in a write and a read: unread")) << Join(forgetful);
}

}  // namespace
}  // namespace game
