/*
 * Loads content from start to finish and checks the live objects that result. Tests write JSON
 * into a ContentDir and then either install the loader and load a scene by name or index, or set
 * the store's root and ask Resources for templates and assets. References are resolved once a file
 * has been read and before creation hooks run, which the Watcher log makes visible. The last tests
 * pass fields through the JSON writer and reader directly and compare both ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/errors.h"
#include "engine/content/json_writer.h"
#include "engine/math/rotation.h"
#include "tests/engine/content/content_fixture.h"

namespace engine::test {
namespace {

using content::Json;

class ContentLoad : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // The log is static, so without this the entries of earlier tests would still be in it.
        Watcher::log.clear();
    }
    // Separate from SetUp so that a test can write its files first. Tests that load no scene leave
    // it out and set the root of the store instead.
    void Install() { content::InstallSceneLoader(h.Rt(), dir.Path()); }
    // The child has to exist: the result of Find is used without a check, so a wrong name crashes
    // the test rather than failing an expectation.
    GameObject* Child(GameObject* g, const char* name) { return g->transform().Find(name)->gameObject(); }

    // Declared before the harness, so the files outlive the runtime that reads them.
    ContentDir dir;
    Harness h;
};

TEST_F(ContentLoad, SceneHooksRunAfterTheWholeFileWithReferencesResolved) {
    // The watcher comes before what it watches, and one object starts inactive.
    dir.Write("scenes/S.json", R"({"objects": [
        {"name": "Eye", "tag": "Player", "layer": 3, "components": [{"class": "Watcher", "watched": "#runner"}]},
        {"name": "Runner", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"class": "Mover", "id": "runner", "speed": 4.5, "target": "#goal"}],
         "children": [{"name": "Goal", "id": "goal", "components": [{"class": "Watcher", "watched": "#runner"}]}]},
        {"name": "Sleeper", "active": false, "components": [{"class": "Watcher"}]}
    ]})");
    Install();
    h.Rt().LoadSceneNow("S");

    // Eye is first in the file and refers to an object further down, yet its hook already sees
    // Runner. The hooks themselves run in file order, here Eye and then Runner's child Goal, and
    // the inactive Sleeper adds nothing.
    EXPECT_THAT(Watcher::log, ::testing::ElementsAre("Eye sees Runner", "Goal sees Runner"));
    GameObject* eye = h.Rt().FindObject("Eye");
    GameObject* runner = h.Rt().FindObject("Runner");
    ASSERT_TRUE(eye && runner);
    EXPECT_EQ(eye->Tag(), "Player");
    EXPECT_EQ(eye->Layer(), 3);
    auto* mover = runner->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(mover->speed, 4.5f);
    // The id "goal" belongs to an object, but the field wants a Transform, so the reference
    // resolves to the transform of that object.
    EXPECT_EQ(mover->target.get(), &Child(runner, "Goal")->transform());
    // Here the id belongs to the component, so the reference is that very Mover.
    EXPECT_EQ(eye->GetComponent<Watcher>()->watched.get(), mover);
    EXPECT_NEAR(runner->transform().Position().y, 2.f, 1e-5f);
    EXPECT_NEAR(runner->transform().Forward().x, 1.f, 1e-5f);  // yaw 90 turns +z to +x
    EXPECT_NEAR(runner->transform().LossyScale().x, 2.f, 1e-5f);

    // The inactive object wakes when it is activated, like any other.
    GameObject* sleeper = nullptr;
    for (GameObject* g : h.Rt().ActiveScene()->RootObjects())
        if (g->Name() == "Sleeper") sleeper = g;
    ASSERT_NE(sleeper, nullptr);
    // Loading builds the component of an inactive object but does not run its hook.
    EXPECT_FALSE(sleeper->GetComponent<Watcher>()->WasCreated());
    sleeper->SetActive(true);
    // One entry is added and the first two are not repeated. Sleeper was given no "watched", so
    // its reference is empty.
    EXPECT_THAT(Watcher::log,
                ::testing::ElementsAre("Eye sees Runner", "Goal sees Runner", "Sleeper sees nothing"));
}

TEST_F(ContentLoad, ScenesLoadByBuildIndex) {
    // Index 0 is the empty entry, which makes Boot 1 and World_1 2.
    dir.Write("build.json", R"({"scenes": ["", "Boot", "World_1"]})");
    dir.Write("scenes/Boot.json", R"({"objects": [{"name": "B"}]})");
    dir.Write("scenes/World_1.json", R"({"objects": []})");
    Install();
    EXPECT_THAT(h.Rt().BuildScenes(), ::testing::ElementsAre("", "Boot", "World_1"));
    EXPECT_EQ(h.Rt().LoadSceneNow(1).Name(), "Boot");
    EXPECT_NE(h.Rt().FindObject("B"), nullptr);
    EXPECT_EQ(h.Rt().LoadSceneNow(2).ObjectCount(), 0u);
    // The W.json written by ContentDir is still in the folder although the new list does not name
    // it, and the check does not object.
    EXPECT_TRUE(content::CheckContent(dir.Path()).empty());
}

TEST_F(ContentLoad, SceneFromTextForTests) {
    // Needs neither files nor an installed loader. The scene becomes the active one and its hooks
    // have run by the time the call returns.
    Scene& s = content::LoadSceneFromText(
        h.Rt(), "T", R"({"objects": [{"name": "W", "components": [{"class": "Watcher", "watched": "#m"}]},
                                     {"name": "M", "components": [{"class": "Mover", "id": "m"}]}]})");
    EXPECT_EQ(h.Rt().ActiveScene(), &s);
    EXPECT_THAT(Watcher::log, ::testing::ElementsAre("W sees M"));
    try {
        content::LoadSceneFromText(h.Rt(), "Bad", R"({"objects": [{"name": 3}]})");
        ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
        // Text has no file of its own, so messages use the scene name with .json added.
        EXPECT_THAT(e.Errors(),
                    ::testing::ElementsAre("Bad.json: /objects/0/name: expected a string, got 3"));
    }
}

// Reads the real content folder, found relative to this source file through __FILE__, so the test
// needs the source tree to be where it was compiled.
TEST(ContentFolder, BuildListOfTheGame) {
    // The scenes' contents need the game's types; their check runs with the game's tests.
    const std::filesystem::path real = std::filesystem::path(__FILE__).parent_path() / "../../../content";
    EXPECT_THAT(content::ReadBuildScenes(real), ::testing::ElementsAre("", "Boot", "World_1"));
}

TEST_F(ContentLoad, TemplateIsParsedOnceAndEachCopyPointsIntoItself) {
    // The two Movers refer to each other, one from the root and one from a child, so a copy is
    // right only if references are redirected in both directions.
    dir.Write("templates/Customer.json", R"({
        "name": "Customer",
        "components": [{"class": "Mover", "id": "body", "buddy": "#legs", "target": "#hand"}],
        "children": [
            {"name": "Hand", "id": "hand"},
            {"name": "Legs", "components": [{"class": "Mover", "id": "legs", "buddy": "#body"},
                                            {"class": "Watcher", "watched": "#body"}]}
        ]})");
    content::StoreOf(h.Rt()).SetRoot(dir.Path());
    GameObject* original = Resources::Template("templates/Customer");
    ASSERT_NE(original, nullptr);
    // The same pointer again: asking twice does not build a second original.
    EXPECT_EQ(Resources::Template("templates/Customer"), original);
    EXPECT_EQ(original->GetScene(), &h.Rt().TemplateScene());
    EXPECT_TRUE(Watcher::log.empty());  // templates never run

    GameObject* a = h.Rt().Instantiate(*original);
    GameObject* b = h.Rt().Instantiate(*original);
    for (GameObject* copy : {a, b}) {
        auto* body = copy->GetComponent<Mover>();
        GameObject* legs = Child(copy, "Legs");
        // The copied references have to lead to the parts of the same copy. If they were taken
        // over as they are, both copies would point into the template, and changing one customer's
        // legs would affect the others.
        EXPECT_EQ(body->buddy.get(), legs->GetComponent<Mover>());
        EXPECT_EQ(body->target.get(), &Child(copy, "Hand")->transform());
        EXPECT_EQ(legs->GetComponent<Mover>()->buddy.get(), body);
        EXPECT_EQ(legs->GetComponent<Watcher>()->watched.get(), body);
    }
    EXPECT_NE(a->GetComponent<Mover>(), b->GetComponent<Mover>());
    // One entry per copy. The Watcher in the template itself is still silent after being copied
    // twice.
    EXPECT_EQ(Watcher::log.size(), 2u);
    // Making copies must not redirect the references of the original.
    EXPECT_EQ(original->GetComponent<Mover>()->buddy.get(), Child(original, "Legs")->GetComponent<Mover>());
}

TEST_F(ContentLoad, TemplatesReferredFromScenesAndAssets) {
    dir.Write("templates/Drop.json",
              R"({"name": "Drop", "components": [{"class": "Mover", "id": "m", "buddy": "#m"}]})");
    dir.Write("items/Burger.json", R"({"class": "Item", "drop": "templates/Drop"})");
    // An instance with overrides, referred to by its id in the scene.
    dir.Write("scenes/S.json", R"({"objects": [
        {"template": "templates/Drop", "id": "d", "name": "Drop 1", "transform": {"position": [5, 0, 0]},
         "components": [{"class": "Watcher", "watched": "#d", "item": "items/Burger"}]},
        {"template": "templates/Drop"}
    ]})");
    // The id "m" occurs once in the template file but in two instances of the scene. That is no
    // duplicate, because ids of a template are local to it.
    Install();
    h.Rt().LoadSceneNow("S");

    GameObject* first = h.Rt().FindObject("Drop 1");
    GameObject* second = h.Rt().FindObject("Drop");
    ASSERT_TRUE(first && second);
    auto* mover = first->GetComponent<Mover>();
    EXPECT_EQ(mover->buddy.get(), mover);
    EXPECT_EQ(second->GetComponent<Mover>()->buddy.get(), second->GetComponent<Mover>());
    EXPECT_NEAR(first->transform().Position().x, 5.f, 1e-6f);
    // "#d" names the instance, and the field finds the Mover on it, although that component comes
    // from the template and is not written in the scene.
    EXPECT_EQ(first->GetComponent<Watcher>()->watched.get(), mover);
    EXPECT_THAT(Watcher::log, ::testing::ElementsAre("Drop 1 sees Drop 1"));

    Item* burger = first->GetComponent<Watcher>()->item;
    ASSERT_NE(burger, nullptr);
    // Assets are shared: the reference in the scene and a direct Load give the same object.
    EXPECT_EQ(burger, Resources::Load<Item>("items/Burger"));
    // An asset that names a template points at the original, not at a copy, so it can serve as the
    // source for Instantiate.
    EXPECT_EQ(burger->drop.get(), Resources::Template<Mover>("templates/Drop"));
}

TEST_F(ContentLoad, LoadAllIsSortedByPathAndIncludesDerivedTypes) {
    dir.Write("items/b/Zed.json", R"({"class": "Item", "title": "zed"})");
    dir.Write("items/Apple.json", R"({"class": "Item", "title": "apple", "next": "items/b/Zed"})");
    dir.Write("items/b/Alpha.json", R"({"class": "Item", "title": "alpha"})");
    dir.Write("other/Gem.json", R"({"class": "SpecialItem", "title": "gem"})");
    dir.Write("scenes/S.json", R"({"objects": []})");  // not an asset
    content::StoreOf(h.Rt()).SetRoot(dir.Path());

    std::vector<std::string> titles;
    for (Item* i : Resources::LoadAll<Item>()) titles.push_back(i->title);
    // The order is that of the whole path, not of the title or the file name: items/Apple,
    // items/b/Alpha, items/b/Zed, other/Gem. The gem is included because a SpecialItem is an Item.
    EXPECT_THAT(titles, ::testing::ElementsAre("apple", "alpha", "zed", "gem"));
    // Asked by name instead of by type, the result holds three of the four: the derived
    // SpecialItem is not counted.
    EXPECT_EQ(Resources::LoadAll("Item").size(), 3u);
    EXPECT_EQ(Resources::LoadAll<SpecialItem>().size(), 1u);

    Item* apple = Resources::Load<Item>("items/Apple");
    // Find takes the bare name, without a folder, and gives the same object that "next" reached by
    // its full path.
    EXPECT_EQ(apple->next, Resources::Find<Item>("Zed"));
    EXPECT_EQ(apple->Name(), "Apple");
    EXPECT_EQ(apple->Path(), "items/Apple");
    // By now the asset has been fetched by LoadAll and again by Load, but its hook ran once, when
    // it was first read.
    EXPECT_EQ(apple->loadedCalls, 1);
    EXPECT_EQ(Resources::Load<SpecialItem>("items/Apple"), nullptr);  // an Item, not a SpecialItem
}

TEST_F(ContentLoad, ReleaseRestoresTheAuthoredStateInPlace) {
    dir.Write("items/Gem.json", R"({"class": "Item", "price": 5, "mood": "Angry", "sizes": [1, 2]})");
    dir.Write("items/Other.json", R"({"class": "Item"})");
    content::StoreOf(h.Rt()).SetRoot(dir.Path());
    Item* gem = Resources::Load<Item>("items/Gem");
    // These edits cover a number, a string, an enum, a list and a pointer, both with and without a
    // key in the file.
    gem->price = 99;
    gem->title = "changed";  // not in the file: back to the type's default
    gem->mood = Mood::Calm;
    gem->sizes = {7, 7, 7};
    gem->next = Resources::Load<Item>("items/Other");

    Resources::Release(gem);
    // The object keeps its address, so plain pointers to the asset held elsewhere stay valid
    // across a Release.
    EXPECT_EQ(Resources::Load<Item>("items/Gem"), gem);
    EXPECT_EQ(gem->price, 5);
    EXPECT_EQ(gem->title, "untitled");
    EXPECT_EQ(gem->mood, Mood::Angry);
    // The list is replaced, not appended to: neither the sevens nor a second 1, 2 may show up.
    EXPECT_THAT(gem->sizes, ::testing::ElementsAre(1, 2));
    EXPECT_EQ(gem->next, nullptr);
    // Restoring the state runs the hook again, so whatever Loaded derives from the fields is
    // brought up to date.
    EXPECT_EQ(gem->loadedCalls, 2);
}

TEST_F(ContentLoad, CallbackListCallsLiveTargetsWithTheirArguments) {
    dir.Write("items/Gem.json", R"({"class": "Item"})");
    dir.Write("templates/Drop.json", R"({"name": "Drop"})");
    // Four entries: two on a live target, one on B, which exists while the scene loads but is
    // destroyed before the call, and one whose target is null from the start.
    dir.Write("scenes/S.json", R"({"objects": [
        {"name": "A", "components": [
            {"class": "Mover", "id": "m"},
            {"class": "Watcher", "onPoke": [
                {"target": "#m", "operation": "Boost", "arg": {"int": 2}},
                {"target": "#gone", "operation": "Boost", "arg": {"int": 10}},
                {"target": null, "operation": "Boost"},
                {"target": "#m", "operation": "Boost", "arg": {"int": 3}}]},
            {"class": "Everything", "argObject": {"object": "items/Gem"}, "object": "templates/Drop"}]},
        {"name": "B", "components": [{"class": "Mover", "id": "gone"}]}
    ]})");
    Install();
    h.Rt().LoadSceneNow("S");
    GameObject* a = h.Rt().FindObject("A");
    GameObject* b = h.Rt().FindObject("B");
    // Arguments and references by path: an asset, a template's root.
    auto* e = a->GetComponent<Everything>();
    // A path in an argument gives the shared asset itself.
    EXPECT_EQ(e->argObject.AsObject(), Resources::Load<Item>("items/Gem"));
    EXPECT_EQ(e->object.get(), Resources::Template("templates/Drop"));
    // Has to come after loading, when "#gone" has been resolved, and before Invoke, so that the
    // list holds a reference to something that no longer exists.
    h.Rt().Destroy(b);
    a->GetComponent<Watcher>()->onPoke.Invoke();
    // 2 + 3 = 5. The 10 meant for the destroyed Mover and the entry without a target are skipped,
    // and neither stops the entries after it.
    EXPECT_EQ(a->GetComponent<Mover>()->boosts, 5);
}

TEST_F(ContentLoad, CallbackListOfAnArgumentGivesItToEntriesWithoutAConstant) {
    dir.Write("items/Gem.json", R"({"class": "Item"})");
    // Boost in onEnter needs its constant, because it takes an int while the list passes a Mover.
    // In onCount the list passes an int, so the same operation works without one.
    dir.Write("scenes/S.json", R"({"objects": [
        {"name": "A", "components": [
            {"class": "Mover", "id": "m"},
            {"class": "Hoard", "type": "items/Gem", "cells": [2, 3, 4],
             "onEnter": [
                {"target": "#m", "operation": "Follow"},
                {"target": "#m", "operation": "Adopt"},
                {"target": "#m", "operation": "Follow", "arg": {"object": "#other"}},
                {"target": "#m", "operation": "Boost", "arg": {"int": 2}}],
             "onCount": [{"target": "#m", "operation": "Boost"}]}]},
        {"name": "Other", "components": [{"class": "Mover", "id": "other"}]},
        {"name": "Visitor", "components": [{"class": "Mover"}]}
    ]})");
    Install();
    h.Rt().LoadSceneNow("S");
    GameObject* a = h.Rt().FindObject("A");
    auto* hoard = a->GetComponent<Hoard>();
    auto* m = a->GetComponent<Mover>();
    EXPECT_EQ(hoard->type, Resources::Load<Item>("items/Gem"));
    EXPECT_EQ(hoard->cells, Vector3Int(2, 3, 4));

    hoard->onEnter.Invoke(h.Rt().FindObject("Visitor")->GetComponent<Mover>());
    // The caller's value reaches the entries without a constant; a constant wins.
    EXPECT_THAT(m->met, ::testing::ElementsAre("Follow Visitor", "Adopt Visitor", "Follow Other"));
    // Two from the constant so far; onCount then passes its 5, which makes 7.
    EXPECT_EQ(m->boosts, 2);
    hoard->onCount.Invoke(5);
    EXPECT_EQ(m->boosts, 7);

    // A copy passes the same kind of argument.
    Hoard copy(*hoard);
    // Checked on a copy made in code, not read from content, so the kind of argument cannot have
    // come from the JSON.
    EXPECT_EQ(copy.onEnter.Passes().kind, OpParam::Kind::Object);
}

TEST_F(ContentLoad, InstanceOverridesFieldsOfTheTemplatesPartsByLocalId) {
    dir.Write("items/Gem.json", R"({"class": "Item"})");
    // The ids in this file are what the keys under "overrides" refer to, both for the root's own
    // component and for parts further down.
    dir.Write("templates/Pile.json", R"({"name": "Pile", "id": "root", "components": [
        {"class": "Mover", "id": "pileMover", "speed": 2, "buddy": "#pileMover"}],
        "children": [{"name": "Slot", "id": "slot", "transform": {"position": [0, 1, 0]},
                      "components": [{"class": "Hoard", "id": "hoard", "cells": [1, 1, 1]}]}]})");
    // "pileMover" and "hoard" name components and "slot" names an object, so an override may set
    // fields of a component as well as the name and transform of an object.
    dir.Write("scenes/S.json", R"({"objects": [
        {"name": "Target", "id": "target"},
        {"template": "templates/Pile", "name": "Burgers", "overrides": {
            "pileMover": {"speed": 5, "target": "#target", "enabled": false},
            "hoard": {"type": "items/Gem", "cells": [3, 2, 4]},
            "slot": {"name": "Shelf", "transform": {"position": [0, 2, 0]}}}},
        {"template": "templates/Pile", "name": "Plain"}
    ]})");
    Install();
    h.Rt().LoadSceneNow("S");
    GameObject* burgers = h.Rt().FindObject("Burgers");
    auto* mover = burgers->GetComponent<Mover>();
    EXPECT_EQ(mover->speed, 5.f);
    // "enabled" may be overridden like a field, although Mover::Fields does not list it.
    EXPECT_FALSE(mover->IsEnabled());
    EXPECT_EQ(mover->target.get(), &h.Rt().FindObject("Target")->transform());  // a scene id
    EXPECT_EQ(mover->buddy.get(), mover);                                       // still its own copy
    // Looked up under its new name. The override found the object by its id, so renaming it does
    // not interfere with the overrides for its parts.
    GameObject* shelf = Child(burgers, "Shelf");
    EXPECT_EQ(shelf->transform().LocalPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(shelf->GetComponent<Hoard>()->cells, Vector3Int(3, 2, 4));
    EXPECT_EQ(shelf->GetComponent<Hoard>()->type, Resources::Load<Item>("items/Gem"));

    // Neither the template nor its other instances change.
    GameObject* plain = h.Rt().FindObject("Plain");
    // The 2 comes from the template. An override written into the original instead of the instance
    // would show up here as 5.
    EXPECT_EQ(plain->GetComponent<Mover>()->speed, 2.f);
    EXPECT_TRUE(plain->GetComponent<Mover>()->IsEnabled());
    EXPECT_EQ(Child(plain, "Slot")->GetComponent<Hoard>()->cells, Vector3Int(1, 1, 1));
    EXPECT_EQ(Resources::Template<Mover>("templates/Pile")->speed, 2.f);
}

TEST_F(ContentLoad, DumpedSceneLoadsBackToTheSameTree) {
    dir.Write("templates/Drop.json",
              R"({"name": "Drop", "components": [{"class": "Mover", "id": "m", "buddy": "#m"}]})");
    dir.Write("items/Gem.json", R"({"class": "Item"})");
    dir.Write("scenes/S.json", R"({"objects": [
        {"name": "Root", "tag": "Player", "layer": 4, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
         "components": [{"class": "Watcher", "watched": "#legs", "item": "items/Gem",
                         "onPoke": [{"target": "#legs", "operation": "Boost", "arg": {"int": 1}}]},
                        {"class": "Mover", "enabled": false, "target": "#hand", "buddy": "templates/Drop"}],
         "children": [{"name": "Hand", "id": "hand", "active": false},
                      {"name": "Legs", "components": [{"class": "Mover", "id": "legs", "speed": 3}]},
                      {"template": "templates/Drop", "name": "Dropped"}]}
    ]})");
    Install();
    h.Rt().LoadSceneNow("S");
    Json first = content::ObjectToJson(*h.Rt().FindObject("Root"));
    // The dump makes its own references out of names, object first and then component type,
    // instead of repeating the authored id "legs". A reference to a whole object or its transform
    // has just the object's name.
    EXPECT_EQ(first["components"][0]["watched"], "#Legs.Mover");
    EXPECT_EQ(first["components"][1]["target"], "#Hand");
    // The target lies outside the dumped tree, so it keeps its content path.
    EXPECT_EQ(first["components"][1]["buddy"], "templates/Drop");
    // The instance is written out in full, with its components, and the reference it holds to
    // itself uses its own name, Dropped.
    EXPECT_EQ(first["children"][2]["components"][0]["buddy"], "#Dropped.Mover");

    // The inner braces wrap the dumped object in a list, as "objects" requires. The scene is not
    // in build.json but can still be loaded by name.
    dir.Write("scenes/Again.json", Json({{"objects", {first}}}).dump(2));
    h.Rt().LoadSceneNow("Again");
    // Dumping the reloaded tree has to give the identical JSON, so neither the values nor the
    // references made from names were lost on the way.
    EXPECT_EQ(content::ObjectToJson(*h.Rt().FindObject("Root")), first);
}

// Fills every field with something other than its default.
void FillEverything(Everything& e, GameObject* other, Mover* mover, Item* item) {
    // argNone is left alone, so that an empty argument makes the trip too. The fractions are all
    // sums of powers of two, such as 2.5 and 0.75, so they can be compared exactly afterwards.
    e.b = true;
    e.i = -7;
    e.f = 2.5f;
    e.s = "hello \"there\"";
    e.v2 = {1, 2};
    e.v3 = {1, 2, 3};
    e.v4 = {1, 2, 3, 4};
    e.v2i = {-1, 2};
    e.v3i = {4, 2, 6};
    e.q = math::FromEuler({10, 20, 30});
    e.colour = Colour(0.25f, 0.5f, 0.75f, 0.5f);
    // The infinite tangent matters because JSON has no number for it; it has to be written as a
    // string.
    e.curve =
        AnimationCurve({{0.f, 1.f, 0.f, 2.f}, {1.f, 3.f, -1.f, std::numeric_limits<float>::infinity()}});
    e.mood = Mood::Angry;
    e.ints = {3, 1, 4};
    e.pair = {0.5f, -0.5f};
    e.stat = {"hp", 10};
    e.stats = {{"a", 1}, {"b", 2}};
    e.object = other;
    e.mover = mover;
    e.item = item;
    e.argInt = OpArg(3);
    e.argFloat = OpArg(1.5f);
    e.argBool = OpArg(true);
    e.argString = OpArg("go");
    e.argObject = OpArg(static_cast<Object*>(other));
    e.onFire.Add(mover, "Boost", OpArg(4));
}

TEST_F(ContentLoad, EveryFieldKindRoundTripsThroughWriterAndReader) {
    dir.Write("items/Gem.json", R"({"class": "Item"})");
    content::StoreOf(h.Rt()).SetRoot(dir.Path());
    GameObject* other = h.Create("Other");
    // The component sits on "other", so one object and one of its parts are both referred to and
    // need different names.
    Mover* mover = other->AddComponent<Mover>();
    Item* gem = Resources::Load<Item>("items/Gem");

    auto& src = *h.Create("Source")->AddComponent<Everything>();
    FillEverything(src, other, mover, gem);
    // Names the objects that no file has named. For anything else it returns null; the gem is
    // still written as "items/Gem", by its path.
    auto namer = [&](const Object* o) -> Json {
        if (o == other) return "#other";
        if (o == mover) return "#mover";
        return nullptr;
    };
    Json written = content::FieldsToJson(src, namer);
    // The authored forms, as documented.
    EXPECT_EQ(written["argInt"], Json({{"int", 3}}));
    EXPECT_EQ(written["item"], "items/Gem");
    EXPECT_EQ(written["mood"], "Angry");
    EXPECT_EQ(written["onFire"][0]["target"], "#mover");
    EXPECT_EQ(written["curve"][1]["outTangent"], "inf");
    EXPECT_EQ(written["v3i"], Json({4, 2, 6}));

    auto& dst = *h.Create("Copy")->AddComponent<Everything>();
    // Stands in for a file being loaded: the name appears in messages, and the store finds the
    // asset that is referred to by path.
    content::LoadContext ctx("test.json", &content::StoreOf(h.Rt()));
    // Matches the names given out by the namer. The ids have to be known before ResolveRefs, which
    // looks up "#other" and "#mover".
    ctx.AddId("other", other, "/");
    ctx.AddId("mover", mover, "/");
    content::JsonReader reader(written, ctx);
    // The order matters: Fields reads the values, Finish follows once the known keys have been
    // named, and ResolveRefs comes last, because references are filled in after reading.
    dst.Fields(reader);
    reader.Finish();
    ctx.ResolveRefs();
    EXPECT_THAT(ctx.Errors(), ::testing::IsEmpty());

    EXPECT_EQ(dst.b, src.b);
    EXPECT_EQ(dst.i, src.i);
    EXPECT_EQ(dst.f, src.f);
    EXPECT_EQ(dst.s, src.s);
    EXPECT_EQ(dst.v2, src.v2);
    EXPECT_EQ(dst.v3, src.v3);
    EXPECT_EQ(dst.v4, src.v4);
    EXPECT_EQ(dst.v2i, src.v2i);
    EXPECT_EQ(dst.v3i, src.v3i);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. The
    // tolerance allows for rounding on the way through the written form.
    EXPECT_NEAR(std::abs(glm::dot(dst.q, src.q)), 1.f, 1e-5f);
    EXPECT_EQ(dst.colour, src.colour);
    EXPECT_EQ(dst.curve, src.curve);
    EXPECT_EQ(dst.mood, src.mood);
    EXPECT_EQ(dst.ints, src.ints);
    EXPECT_EQ(dst.pair, src.pair);
    EXPECT_EQ(dst.stat.label, "hp");
    EXPECT_EQ(dst.stat.amount, 10);
    ASSERT_EQ(dst.stats.size(), 2u);
    EXPECT_EQ(dst.stats[1].label, "b");
    EXPECT_EQ(dst.object.get(), other);
    EXPECT_EQ(dst.mover.get(), mover);
    EXPECT_EQ(dst.item, gem);
    EXPECT_TRUE(dst.argNone.IsNone());
    EXPECT_EQ(dst.argInt.value, src.argInt.value);
    EXPECT_EQ(dst.argFloat.value, src.argFloat.value);
    EXPECT_EQ(dst.argBool.value, src.argBool.value);
    EXPECT_EQ(dst.argString.value, src.argString.value);
    EXPECT_EQ(dst.argObject.AsObject(), other);
    ASSERT_EQ(dst.onFire.Size(), 1u);
    EXPECT_EQ(dst.onFire.Calls()[0].target.get(), mover);
    // Invokes the list of the copy, so the 4 shows that target, operation and constant were all
    // restored well enough to make the call.
    dst.onFire.Invoke();
    EXPECT_EQ(mover->boosts, 4);
    // Writing the copy gives the same JSON.
    EXPECT_EQ(content::FieldsToJson(dst, namer), written);
}

TEST_F(ContentLoad, ColoursAndCurvesInTheirAuthoredForms) {
    auto& e = *h.Create("E")->AddComponent<Everything>();
    // No store is given, since this text refers to no asset.
    content::LoadContext ctx("test.json");
    Json j =
        Json::parse(R"({"colour": "#FF000080", "curve": [{"time": 1, "value": 2}, {"time": 0, "value": 5}],
                             "pair": [1, 2, 3], "q": [0, 0, 90]})");
    content::JsonReader reader(j, ctx);
    e.Fields(reader);
    reader.Finish();
    // The last two digits are alpha: hex 80 is 128, so 128 / 255, about 0.502. The red pair FF
    // gives exactly 1.
    EXPECT_NEAR(e.colour.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(e.colour.r, 1.f);
    EXPECT_FLOAT_EQ(e.curve.Evaluate(0.f), 5.f);  // keys sorted by time
    // Three numbers for a rotation are Euler angles in degrees. 90 about z turns +x to +y.
    EXPECT_NEAR((e.q * Vector3(1, 0, 0)).y, 1.f, 1e-5f);
    // The array has room for two elements, so the third is an error. It is the single one, and the
    // fields around it have been read as usual.
    EXPECT_THAT(ctx.Errors(), ::testing::ElementsAre("test.json: /pair: expected at most 2 elements, got 3"));
}

}  // namespace
}  // namespace engine::test
