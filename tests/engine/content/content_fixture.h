/*
 * Supplies types whose Fields methods name their members once, so that the same list serves for
 * reading JSON and for writing it. Where a type has an Operations table, it names the methods that
 * a callback entry in content may call. RegisterTestTypes has to run before content that uses
 * these classes is read. Some members, such as Mover::boosts and Watcher::log, are left out of
 * Fields and let tests observe calls and hooks without the JSON touching them. ContentDir starts
 * out as a valid folder, to which tests add files or whose files they replace.
 */
#pragma once
// Small component and asset types for the content tests, and a content
// folder written file by file.
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/callback_list.h"
#include "engine/content/registry.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/core/fields.h"
#include "engine/math/colour.h"
#include "engine/math/curve.h"
#include "tests/support/harness.h"

namespace engine::test {

enum class Mood { Calm, Angry };
// The parameter selects the overload and its value is ignored. The names are the spellings used in
// JSON and quoted in "expected one of Calm, Angry", and the numbers have to agree with the
// enumerators.
inline const EnumInfo& EnumInfoOf(Mood) {
    static const EnumInfo info{{{"Calm", 0}, {"Angry", 1}}};
    return info;
}

// Declared early because Item holds a Ref to it before the class is defined.
class Mover;

// The order of the calls in Fields shows up in error texts, both in the sequence of messages and
// in the list of known names.
class Item : public Asset {
public:
    std::string title = "untitled";
    int price = 1;
    Mood mood = Mood::Calm;
    std::vector<int> sizes;
    Item* next = nullptr;
    Ref<Mover> drop;
    // Not visited by Fields, so restoring an asset to its authored state leaves it alone: it is 1
    // after the first load and 2 after a Release.
    int loadedCalls = 0;

    void Fields(FieldVisitor& v) override {
        v.Field("title", title);
        v.Field("price", price);
        v.Field("mood", mood);
        v.Field("sizes", sizes);
        v.Field("next", next);
        v.Field("drop", drop);
    }
    void Loaded() override { ++loadedCalls; }
};

// Inherits Fields and so reads the same keys. It may stand wherever an Item is wanted, but an Item
// may not stand for it.
class SpecialItem : public Item {};

class Mover : public Component {
public:
    float speed = 1.f;
    Ref<Transform> target;
    Ref<Mover> buddy;
    int boosts = 0;
    std::vector<std::string> met;  // what Follow and Adopt were given

    void Fields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("target", target);
        v.Field("buddy", buddy);
    }
    // Static, because the table describes the type and needs no instance. These names are matched
    // against "operation" in content; the error text lists them as Adopt, Boost, Follow, so the
    // order of the calls here does not matter there.
    static void Operations(OperationTable& ops) {
        ops.Add("Boost", &Mover::Boost);
        ops.Add("Follow", &Mover::Follow);
        ops.Add("Adopt", &Mover::Adopt);
    }
    void Boost(int n) { boosts += n; }
    void Follow(Mover* m) { met.push_back("Follow " + (m ? m->gameObject()->Name() : "nothing")); }
    // Takes the base class, so a list that passes a Mover can call it as well as Follow.
    void Adopt(Component* c) { met.push_back("Adopt " + (c ? c->gameObject()->Name() : "nothing")); }
};

// Records what it saw of its references when its Created() hook ran.
class Watcher : public Component {
public:
    Ref<Mover> watched;
    Item* item = nullptr;
    CallbackList onPoke;
    // Shared by all Watchers and kept from one test to the next, so a test that compares it has to
    // clear it first.
    static inline std::vector<std::string> log;

    void Fields(FieldVisitor& v) override {
        v.Field("watched", watched);
        v.Field("item", item);
        v.Field("onPoke", onPoke);
    }
    void Created() override {
        log.push_back(gameObject()->Name() + " sees " +
                      (watched ? watched->gameObject()->Name() : "nothing"));
    }
};

// Content names its class with "class", so a field may be called "type".
class Hoard : public Component {
public:
    Item* type = nullptr;
    Vector3Int cells{1, 1, 1};
    CallbackListOf<Mover> onEnter;
    CallbackListOf<int> onCount;

    void Fields(FieldVisitor& v) override {
        v.Field("type", type);
        v.Field("cells", cells);
        v.Field("onEnter", onEnter);
        v.Field("onCount", onCount);
    }
    static void Operations(OperationTable& ops) { ops.Add("Watch", &Hoard::Watch); }
    // Exists for its parameter type: the Mover passed by onEnter is not a Hoard, which makes an
    // entry calling this fail the argument check.
    void Watch(Hoard*) {}
};

// Neither a component nor an asset. A plain struct with a Fields method can be nested as a field
// or as a list element, which is why this Fields overrides nothing.
struct Stat {
    std::string label;
    int amount = 0;
    void Fields(FieldVisitor& v) {
        v.Field("label", label);
        v.Field("amount", amount);
    }
};

// One field of every kind.
class Everything : public Component {
public:
    bool b = false;
    int i = 0;
    float f = 0.f;
    std::string s;
    Vector2 v2{0.f};
    Vector3 v3{0.f};
    Vector4 v4{0.f};
    Vector2Int v2i{0};
    Vector3Int v3i{0};
    // The first number is w, so this is the identity rotation.
    Quaternion q{1.f, 0.f, 0.f, 0.f};
    Colour colour;
    AnimationCurve curve;
    Mood mood = Mood::Calm;
    std::vector<int> ints;
    std::array<float, 2> pair{0.f, 0.f};
    Stat stat;
    std::vector<Stat> stats;
    Ref<GameObject> object;
    Ref<Mover> mover;
    Item* item = nullptr;
    OpArg argNone, argInt, argFloat, argBool, argString, argObject;
    CallbackList onFire;

    void Fields(FieldVisitor& v) override {
        v.Field("b", b);
        v.Field("i", i);
        v.Field("f", f);
        v.Field("s", s);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("v4", v4);
        v.Field("v2i", v2i);
        v.Field("v3i", v3i);
        v.Field("q", q);
        v.Field("colour", colour);
        v.Field("curve", curve);
        v.Field("mood", mood);
        v.Field("ints", ints);
        v.Field("pair", pair);
        v.Field("stat", stat);
        v.Field("stats", stats);
        v.Field("object", object);
        v.Field("mover", mover);
        v.Field("item", item);
        v.Field("argNone", argNone);
        v.Field("argInt", argInt);
        v.Field("argFloat", argFloat);
        v.Field("argBool", argBool);
        v.Field("argString", argString);
        v.Field("argObject", argObject);
        v.Field("onFire", onFire);
    }
};

// Called from several fixtures and plain tests, so within one run the same names are registered
// again and again. The strings are what "class" holds in the JSON.
inline void RegisterTestTypes() {
    TypeRegistry::RegisterComponent<Mover>("Mover");
    TypeRegistry::RegisterComponent<Watcher>("Watcher");
    TypeRegistry::RegisterComponent<Everything>("Everything");
    TypeRegistry::RegisterComponent<Hoard>("Hoard");
    TypeRegistry::RegisterAsset<Item>("Item");
    TypeRegistry::RegisterAsset<SpecialItem>("SpecialItem");
}

// A content folder in a temporary directory.
class ContentDir {
public:
    // The tests' scene is "S"; the build needs a world scene after it.
    ContentDir() {
        // The first entry is empty and needs no file. Any other entry without a scene file is an
        // error, so W.json is written here too, while S.json is left to the test.
        Write("build.json", R"({"scenes": ["", "S", "W"]})");
        Write("scenes/W.json", "{\"objects\": []}\n");
    }
    const std::filesystem::path& Path() const { return dir_.Path(); }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path p = dir_.Path() / relative;
        // Makes nested folders as needed, for example items/b for "items/b/Zed.json".
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps line ends as written, which byte-for-byte comparisons rely on. An
        // existing file is replaced, and the temporary stream closes at the end of the statement,
        // so the text is complete on disk before Write returns.
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    TempDir dir_;
};

}  // namespace engine::test
