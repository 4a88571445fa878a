#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/errors.h"
#include "tests/engine/content/content_fixture.h"

namespace engine::test {
namespace {

// One row of the table. An empty errors list means that the content is valid and has to load
// without throwing. Paths are relative to the content root, where ContentDir has already put
// build.json and scenes/W.json; a row may write further files but needs scenes/S.json, because
// that is the scene being loaded.
struct BrokenCase {
    // Becomes the last part of the generated test name, so GoogleTest needs it to be unique in the
    // table and free of spaces and punctuation.
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // besides build.json
    std::vector<std::string> errors;                         // exactly these, in this order
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// A scene "S" with one object holding the given component entries.
std::string SceneWith(const std::string& components, const std::string& moreObjects = "") {
    // Both strings are pasted in unparsed. Several components are separated by commas inside the
    // first one, while moreObjects lands directly behind object A and has to bring its own leading
    // comma, as the "Door" object of ReferenceOfWrongType does. The id "a" is taken by the object
    // itself, which is what DuplicateId collides with.
    return R"({"objects": [{"name": "A", "id": "a", "components": [)" + components + "]}" + moreObjects +
           "]}";
}

// A message is the file, a JSON pointer to the spot, and the problem:
// /objects/0/components/0/class is the "class" key of the first component of the first object.
// Text that does not parse has no pointer and gives a line and column instead, both counted from
// 1. In SyntaxError the third line has four spaces, then {"name": "A", up to column 17, so the
// stray brace is at column 18.
const std::vector<BrokenCase>& Cases() {
    // Errors come in the order in which fields are visited, not in which the file writes them.
    // NumbersBeyondAFloatOrAnInt writes argFloat before argInt but reports argInt first, as
    // Everything::Fields does, and BrokenOverrides reports the bad "enabled" before the unknown
    // "sped" although "sped" is written first. A scene that refers to a broken asset reports its
    // own line first, then the asset's errors. HugeUnknownKeyIsCut shows the limit on echoed text:
    // a key of 1048576 letters is cut to 61 plus three dots, 64 characters in all.
    static const std::vector<BrokenCase> cases = {
        {"UnknownComponentType",
         {{"scenes/S.json", SceneWith(R"({"class": "Movr"})")}},
         {R"(scenes/S.json: /objects/0/components/0/class: unknown component type "Movr")"}},
        {"UnknownField",
         {{"scenes/S.json", SceneWith(R"({"class": "Mover", "sped": 2})")}},
         {R"(scenes/S.json: /objects/0/components/0/sped: unknown field "sped" (known: "speed", "target", "buddy", )"
          R"("class", "id", "enabled"))"}},
        {"UnknownObjectKey",
         {{"scenes/S.json", R"({"objects": [{"name": "A", "colour": "red"}]})"}},
         {R"(scenes/S.json: /objects/0/colour: unknown field "colour" (known: "id", "template", "name", "tag", )"
          R"("layer", "active", "transform", "components", "children", "overrides"))"}},
        {"WrongKind",
         {{"scenes/S.json", SceneWith(R"({"class": "Mover", "speed": "fast"})")}},
         {R"(scenes/S.json: /objects/0/components/0/speed: expected a number, got "fast")"}},
        {"WrongKindInTransform",
         {{"scenes/S.json", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})"}},
         {R"(scenes/S.json: /objects/0/transform/position: expected a list of 3 numbers [x, y, z], got a list)"}},
        {"BadEnumName",
         {{"items/Bad.json", R"({"class": "Item", "mood": "Happy"})"},
          {"scenes/S.json", SceneWith(R"({"class": "Watcher", "item": "items/Bad"})")}},
         {R"(scenes/S.json: /objects/0/components/0/item: asset "items/Bad" has errors)",
          R"(items/Bad.json: /mood: expected one of Calm, Angry, got "Happy")"}},
        {"LayerOutOfRange",
         {{"scenes/S.json", R"({"objects": [{"name": "A", "layer": 32}]})"}},
         {R"(scenes/S.json: /objects/0/layer: expected a layer from 0 to 31, got 32)"}},
        {"DanglingReference",
         {{"scenes/S.json", SceneWith(R"({"class": "Mover", "buddy": "#nobody"})")}},
         {R"(scenes/S.json: /objects/0/components/0/buddy: no object or component with id "nobody" in this file)"}},
        {"ReferenceOfWrongType",
         {{"scenes/S.json",
           SceneWith(R"({"class": "Mover", "buddy": "#door"})", R"(, {"name": "Door", "id": "door"})")}},
         {R"(scenes/S.json: /objects/0/components/0/buddy: "#door" is object 'Door', which has no Mover)"}},
        {"MissingAsset",
         {{"scenes/S.json", SceneWith(R"({"class": "Watcher", "item": "items/Nope"})")}},
         {R"(scenes/S.json: /objects/0/components/0/item: missing asset "items/Nope" (no file items/Nope.json))"}},
        {"MissingTemplate",
         {{"scenes/S.json", R"({"objects": [{"template": "templates/Nope"}]})"}},
         {R"(scenes/S.json: /objects/0/template: missing template "templates/Nope" (no file templates/Nope.json))"}},
        {"DuplicateId",
         {{"scenes/S.json", SceneWith(R"({"class": "Mover", "id": "a"})")}},
         {R"(scenes/S.json: /objects/0/components/0/id: duplicate id "a" (first at /objects/0/id))"}},
        {"UnknownOperation",
         {{"scenes/S.json",
           SceneWith(
               R"({"class": "Mover", "id": "m"}, {"class": "Watcher", "onPoke": [{"target": "#m", "operation": "Bost"}]})")}},
         {R"(scenes/S.json: /objects/0/components/1/onPoke/0/operation: Mover has no operation "Bost" (it has Adopt, Boost, Follow))"}},
        {"SyntaxError",
         {{"scenes/S.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n"}},
         {R"(scenes/S.json: line 3, column 18: syntax error while parsing object key - unexpected '}'; expected string literal)"}},
        {"TemplateWithoutTheComponent",
         {{"templates/Plain.json", R"({"name": "Plain"})"},
          {"scenes/S.json", SceneWith(R"({"class": "Mover", "buddy": "templates/Plain"})")}},
         {R"(scenes/S.json: /objects/0/components/0/buddy: "templates/Plain" is object 'Plain', which has no Mover)"}},
        {"AssetWhereAComponentBelongs",
         {{"items/Gem.json", R"({"class": "Item"})"},
          {"scenes/S.json", SceneWith(R"({"class": "Mover", "buddy": "items/Gem"})")}},
         {R"(scenes/S.json: /objects/0/components/0/buddy: "items/Gem" is the asset "items/Gem", expected a Mover)"}},
        {"KeyWrittenTwice",
         {{"scenes/S.json",
           R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"class": "Mover", "speed": 1, "speed": 2}]}]})"}},
         {R"(scenes/S.json: /objects/1/components/0/speed: key "speed" appears twice)"}},
        {"IntVectorOfWrongShape",
         {{"scenes/S.json",
           SceneWith(
               R"({"class": "Hoard", "cells": [1, 2.5, 3]}, {"class": "Everything", "v2i": [1, 2, 3]})")}},
         {R"(scenes/S.json: /objects/0/components/0/cells: expected a list of 3 integers [x, y, z], got a list)",
          R"(scenes/S.json: /objects/0/components/1/v2i: expected a list of 2 integers [x, y], got a list)"}},
        {"CallbackTargetCannotTakeWhatTheListPasses",
         {{"scenes/S.json",
           SceneWith(R"({"class": "Mover", "id": "m"}, {"class": "Hoard", "id": "h", "onEnter": [)"
                     R"({"target": "#m", "operation": "Boost"}, {"target": "#h", "operation": "Watch"},)"
                     R"({"target": "#m", "operation": "Boost", "arg": {"int": 1}}],)"
                     R"("onCount": [{"target": "#m", "operation": "Follow"}]})")}},
         {R"(scenes/S.json: /objects/0/components/1/onEnter/0/operation: Mover.Boost takes an int, but this list )"
          R"(passes a Mover (give a constant "arg"))",
          R"(scenes/S.json: /objects/0/components/1/onEnter/1/operation: Hoard.Watch takes a Hoard, but this list )"
          R"(passes a Mover (give a constant "arg"))",
          R"(scenes/S.json: /objects/0/components/1/onCount/0/operation: Mover.Follow takes a Mover, but this list )"
          R"(passes an int (give a constant "arg"))"}},
        {"BrokenOverrides",
         {{"templates/Pile.json", R"({"name": "Pile", "components": [{"class": "Mover", "id": "m"}]})"},
          {"scenes/S.json",
           R"({"objects": [{"template": "templates/Pile", "overrides": {"m": {"sped": 1, "enabled": 2}, "nope": {}}},)"
           R"({"name": "Free", "overrides": {}}, {"template": "templates/Pile", "overrides": [1]}]})"}},
         {R"(scenes/S.json: /objects/0/overrides/m/enabled: expected true or false, got 2)",
          R"(scenes/S.json: /objects/0/overrides/m/sped: unknown field "sped" (known: "speed", "target", "buddy", )"
          R"("enabled"))",
          R"(scenes/S.json: /objects/0/overrides/nope: no object or component with id "nope" in templates/Pile)",
          R"(scenes/S.json: /objects/1/overrides: overrides need a "template" to apply to)",
          R"(scenes/S.json: /objects/2/overrides: expected {"<id in the template>": {field: value, ...}, ...}, got )"
          R"(a list)"}},
        {"UnknownAssetType",
         {{"items/Odd.json", R"({"class": "Gadget"})"},
          {"scenes/S.json", SceneWith(R"({"class": "Watcher", "item": "items/Odd"})")}},
         {R"(scenes/S.json: /objects/0/components/0/item: asset "items/Odd" has errors)",
          R"(items/Odd.json: /class: unknown asset type "Gadget")"}},
        {"AssetOfWrongType",
         {{"scenes/S.json", SceneWith(R"({"class": "Everything", "item": "items/Odd"})")},
          {"items/Odd.json", R"({"class": "SpecialItem", "price": 2})"}},
         {}},  // a SpecialItem is an Item: accepted
        {"NumberBeyondADouble",
         {{"scenes/S.json", SceneWith(R"({"class": "Mover", "speed": 1e400})")}},
         {R"(scenes/S.json: /objects/0/components/0/speed: expected a number within the range of a double, )"
          R"(got 1e400)"}},
        {"NegativeNumberBeyondADoubleInAnAsset",
         {{"items/Big.json", R"({"class": "Item", "sizes": [1, -1e400]})"},
          {"scenes/S.json", SceneWith(R"({"class": "Watcher", "item": "items/Big"})")}},
         {R"(scenes/S.json: /objects/0/components/0/item: asset "items/Big" has errors)",
          R"(items/Big.json: /sizes/1: expected a number within the range of a double, got -1e400)"}},
        {"NumbersBeyondAFloatOrAnInt",
         {{"scenes/S.json",
           SceneWith(R"({"class": "Everything", "f": 1e39, "v3": [0, -1e39, 0], "colour": [1, 1, 1e39],)"
                     R"( "curve": [{"time": 0, "value": 1e39}], "argFloat": {"float": -1e39},)"
                     R"( "argInt": {"int": 5000000000}})")}},
         {R"(scenes/S.json: /objects/0/components/0/f: expected a number within -3.4e38 to 3.4e38 (the range )"
          R"(of a float), got 1e+39)",
          R"(scenes/S.json: /objects/0/components/0/v3/1: expected a number within -3.4e38 to 3.4e38 (the )"
          R"(range of a float), got -1e+39)",
          R"(scenes/S.json: /objects/0/components/0/colour/2: expected a number within -3.4e38 to 3.4e38 (the )"
          R"(range of a float), got 1e+39)",
          R"(scenes/S.json: /objects/0/components/0/curve/0/value: expected a number within -3.4e38 to 3.4e38 )"
          R"((the range of a float), got 1e+39)",
          R"(scenes/S.json: /objects/0/components/0/argInt/int: expected an integer that fits 32 bits, got )"
          R"(5000000000)",
          R"(scenes/S.json: /objects/0/components/0/argFloat/float: expected a number within -3.4e38 to 3.4e38 )"
          R"((the range of a float), got -1e+39)"}},
        {"HugeUnknownKeyIsCut",
         {{"scenes/S.json", SceneWith(R"({"class": "Mover", ")" + std::string(1 << 20, 'k') + R"(": 1})")}},
         {"scenes/S.json: /objects/0/components/0/" + std::string(61, 'k') + R"(...: unknown field ")" +
          std::string(61, 'k') + R"(..." (known: "speed", "target", "buddy", "class", "id", "enabled"))"}},
        {"SeveralErrorsInOneFile",
         {{"scenes/S.json", R"({"objects": [
              {"name": "A", "id": "a", "components": [{"class": "Mover", "speed": true, "buddy": "#b"}]},
              {"name": "B", "id": "a", "layer": "top", "components": [{"class": "Nope"}, {"class": "Mover", "x": 1}],
               "children": [{"name": "C", "transform": {"rotation": [0, 90]}}]}
          ]})"}},
         {R"(scenes/S.json: /objects/0/components/0/speed: expected a number, got true)",
          R"(scenes/S.json: /objects/1/layer: expected an integer, got "top")",
          R"(scenes/S.json: /objects/1/id: duplicate id "a" (first at /objects/0/id))",
          R"(scenes/S.json: /objects/1/components/0/class: unknown component type "Nope")",
          R"(scenes/S.json: /objects/1/components/1/x: unknown field "x" (known: "speed", "target", "buddy", )"
          R"("class", "id", "enabled"))",
          R"(scenes/S.json: /objects/1/children/0/transform/rotation: expected Euler angles in degrees [x, y, z], )"
          R"(got a list)",
          R"(scenes/S.json: /objects/0/components/0/buddy: no object or component with id "b" in this file)"}},
    };
    // The last row shows that reading goes on after an error and that references are resolved at
    // the end: the dangling "#b" belongs to the first object, yet its message follows those of the
    // second object and its child.
    return cases;
}

// Turns each row into tests of its own, so a changed message fails under the name of its row.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {
protected:
    // The types have to be registered before anything is read; otherwise the valid class names in
    // the rows would be reported as unknown too.
    void SetUp() override { RegisterTestTypes(); }
};

// ElementsAreArray compares position by position, so a missing, additional or reordered message
// fails as surely as a changed word.
TEST_P(BrokenContent, LoadingTheSceneReportsExactlyTheseErrors) {
    const BrokenCase& c = GetParam();
    // Declared before the harness and therefore destroyed after it, so the folder exists for as
    // long as the runtime that loads from it.
    ContentDir dir;
    for (auto& [path, text] : c.files) dir.Write(path, text);
    Harness h;
    content::InstallSceneLoader(h.Rt(), dir.Path());
    // This is the path of AssetOfWrongType, where a SpecialItem fills a field declared as Item. It
    // returns early because the checks at the end expect an empty scene, while a scene that loaded
    // does contain object A.
    if (c.errors.empty()) {
        EXPECT_NO_THROW(h.Rt().LoadSceneNow("S"));
        return;
    }
    try {
        h.Rt().LoadSceneNow("S");
        // Reached when the load did not throw. Without this line a loader that accepted the broken
        // file would skip the comparison of messages in the handler.
        ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.Errors(), ::testing::ElementsAreArray(c.errors));
    }
    // Nothing of the broken file is left to run.
    EXPECT_TRUE(h.Rt().FindObjectsOfType<Mover>(true).empty());
    EXPECT_TRUE(h.Rt().FindObjectsOfType<Watcher>(true).empty());
    // In a row like UnknownField object A itself is described correctly and just one key of its
    // component is wrong. Its absence shows that a single error discards the whole scene, not
    // merely the faulty part.
    EXPECT_EQ(h.Rt().FindObject("A"), nullptr);
}

TEST_P(BrokenContent, CheckContentReportsTheSameErrors) {
    const BrokenCase& c = GetParam();
    ContentDir dir;
    for (auto& [path, text] : c.files) dir.Write(path, text);
    std::vector<std::string> errors = content::CheckContent(dir.Path());
    // The check runs the loader itself: the same lines in the same order.
    EXPECT_THAT(errors, ::testing::ElementsAreArray(c.errors));
}

// The lambda replaces the default numbering, giving names such as
// Cases/BrokenContent.CheckContentReportsTheSameErrors/UnknownField.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContent, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Both bad entries arrive in one exception, so reading the list does not stop at the first.
TEST(ContentErrors, BrokenBuildListNamesTheEntry) {
    ContentDir dir;
    // Replaces the list that ContentDir wrote. The empty first entry is valid without a file but
    // still takes an index, which is why the missing Boot is reported at /scenes/1 and the number
    // at /scenes/2.
    dir.Write("build.json", R"({"scenes": ["", "Boot", 3]})");
    try {
        content::ReadBuildScenes(dir.Path());
        ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.Errors(),
                    ::testing::ElementsAre("build.json: /scenes/1: no scene file scenes/Boot.json",
                                           "build.json: /scenes/2: expected a scene name, got 3"));
    }
}

// A plain TEST without the fixture above, so it has to register the types itself.
TEST(ContentErrors, BrokenAssetThrowsFromLoadAndLoadAll) {
    RegisterTestTypes();
    ContentDir dir;
    dir.Write("items/A.json", R"({"class": "Item", "price": 2.5, "colour": 1})");
    // Valid on purpose: it shows that one broken file makes LoadAll throw for the whole set, yet
    // does not keep its neighbour from loading by path at the end.
    dir.Write("items/B.json", R"({"class": "Item", "price": 3})");
    Harness h;
    // Sets the store's root directly, which is enough for Resources; the scene loader is needed
    // just for scenes.
    content::StoreOf(h.Rt()).SetRoot(dir.Path());
    // The wrong value of a known field comes before the unknown key. The list of known names
    // follows the order of Item::Fields, with "class" added behind it, so changing that method
    // changes this text.
    const std::vector<std::string> expected = {
        "items/A.json: /price: expected an integer, got 2.5",
        R"(items/A.json: /colour: unknown field "colour" (known: "title", )"
        R"("price", "mood", "sizes", "next", "drop", "class"))"};
    try {
        Resources::Load<Item>("items/A");
        ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.Errors(), ::testing::ElementsAreArray(expected));
    }
    // Runs after the failed Load above, so it also shows that a broken asset is not remembered as
    // a usable one.
    EXPECT_THROW(Resources::LoadAll<Item>(), ContentError);
    // Its class is not registered, so nothing can tell whether it would count as an Item. LoadAll
    // has to report it rather than pass over it.
    dir.Write("items/C.json", R"({"class": "Gadget"})");
    // The store has already been through the folder by now. The root is moved away and back after
    // C.json is written, so the next LoadAll starts from a root that was set with the new file in
    // place.
    content::StoreOf(h.Rt()).SetRoot({});
    content::StoreOf(h.Rt()).SetRoot(dir.Path());
    try {
        Resources::LoadAll<Item>();
        ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
        // Contains rather than an exact match, because A.json is still broken and may add its own
        // messages.
        EXPECT_THAT(e.Errors(), ::testing::Contains(R"(items/C.json: /class: unknown asset type "Gadget")"));
    }
    // A file that does not exist gives null, while one that exists but is broken throws. This
    // differs from a reference inside content, where a missing asset is an error.
    EXPECT_EQ(Resources::Load<Item>("items/Missing"), nullptr);
    EXPECT_EQ(Resources::Load<Item>("items/B")->price, 3);
}

}  // namespace
}  // namespace engine::test
