// Hostile content: nesting past the limits, paths and links that lead out of
// the content folder, build lists the game cannot start from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "engine/content/errors.h"
#include "engine/content/tree.h"
#include "tests/engine/content/content_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

// Joins n copies of s, reserving the full size first because callers ask for up to 100000 copies.
// n must not be negative, as the cast would turn it into a huge size; zero gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// `levels` objects, each the only child of the one before; the deepest holds `innermost`.
std::string ChildChain(int levels, const std::string& innermost = R"({"name": "Deepest"})") {
    // Each level opens both an object and a list, so a chain costs two JSON levels per object.
    // That matters when choosing a length, because JSON nesting and object nesting have separate
    // limits.
    return Repeat(R"({"name": "Link", "children": [)", levels) + innermost + Repeat("]}", levels);
}

// Loads scene S the way the game does and returns the error lines, or an empty list if it loads.
// Each call has its own Harness, so nothing from an earlier load can affect the result; exceptions
// other than ContentError pass through to the test.
std::vector<std::string> LoadErrors(const ContentDir& dir) {
    Harness h;
    content::InstallSceneLoader(h.Rt(), dir.Path());
    try {
        h.Rt().LoadSceneNow("S");
    } catch (const ContentError& e) {
        return e.Errors();
    }
    return {};
}

struct DeepCase {
    const char* name;
    std::string scene;
    std::string errorStart;  // the one error starts so (its path is cut)
};

TEST(ContentNesting, PastTheLimitIsOneErrorNamingFileAndPathAndNothingLoads) {
    // The content below names classes such as Everything, so their types are registered before any
    // of it is read.
    RegisterTestTypes();
    // Each text is well-formed, with every bracket closed, so depth is the fault to be reported.
    // The depths are far beyond the limit, enough to exhaust the stack of a reader that recursed
    // without a bound.
    const std::vector<DeepCase> cases = {
        {"NestedLists",
         R"({"objects": [{"components": [{"class": "Everything", "ints": )" + Repeat("[", 100000) +
             Repeat("]", 100000) + "}]}]}",
         "scenes/S.json: /objects/0/components/0/ints/0/0/0/"},
        {"NestedRecords",
         R"({"objects": [{"components": [{"class": "Everything", "stat": )" + Repeat(R"({"a": )", 100000) +
             "1" + Repeat("}", 100000) + "}]}]}",
         "scenes/S.json: /objects/0/components/0/stat/a/a/a/"},
        {"NestedChildren", R"({"objects": [)" + ChildChain(20000) + "]}",
         "scenes/S.json: /objects/0/children/0/children/0/"},
    };
    for (const DeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ContentDir dir;
        dir.Write("scenes/S.json", c.scene);
        std::vector<std::string> errors = content::CheckContent(dir.Path());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], StartsWith(c.errorStart));
        EXPECT_THAT(errors[0], HasSubstr("lists and objects nest deeper than 256 levels"));
        // A path spelled out down to the limit would have hundreds of parts; the bound on the
        // length shows that it is cut.
        EXPECT_LT(errors[0].size(), 300u);
        // The checker and the game's own loader must report the same fault in the same words.
        EXPECT_EQ(LoadErrors(dir), errors);
    }
}

TEST(ContentNesting, TheLimitItselfIsAllowed) {
    RegisterTestTypes();
    // The file, its object list, the object, its components and the component
    // take five levels.
    auto scene = [](int lists) {
        return R"({"objects": [{"components": [{"class": "Everything", "ints": )" + Repeat("[", lists) +
               Repeat("]", lists) + "}]}]}";
    };
    ContentDir dir;
    // With a limit of 256 this writes 251 lists, 256 levels in all. The file is then read in full,
    // and the only complaint is about type: the first bracket is the `ints` list itself, so its
    // entry 0 is a list where an integer belongs.
    dir.Write("scenes/S.json", scene(content::kMaxJsonDepth - 5));
    EXPECT_THAT(
        content::CheckContent(dir.Path()),
        ElementsAre(StartsWith("scenes/S.json: /objects/0/components/0/ints/0: expected an integer")));
    // One list more makes 257 levels, and now the depth is the error.
    dir.Write("scenes/S.json", scene(content::kMaxJsonDepth - 4));
    EXPECT_THAT(content::CheckContent(dir.Path()), ElementsAre(HasSubstr("nest deeper than 256 levels")));
}

TEST(ContentNesting, TemplateCopiesCountTowardsTheObjectDepth) {
    RegisterTestTypes();
    ContentDir dir;
    // 100 objects take about 200 JSON levels, below the limit of 256 for one file. Neither file is
    // too deep by itself, so only the depth of the assembled objects can be at fault.
    dir.Write("templates/Tower.json", ChildChain(100));
    // 20 + 100 levels fit; 50 + 100 do not.
    dir.Write("scenes/S.json",
              R"({"objects": [)" + ChildChain(20, R"({"template": "templates/Tower"})") + "]}");
    {
        Harness h;
        content::InstallSceneLoader(h.Rt(), dir.Path());
        h.Rt().LoadSceneNow("S");
        const GameObject* deepest = h.Rt().FindObject("Deepest");
        ASSERT_NE(deepest, nullptr);
        int depth = 0;
        // Counts ancestors: 20 from the scene and 100 from the template. The template's root takes
        // the place of the object that names it, so the join adds no level.
        for (const Transform* t = deepest->transform().Parent(); t; t = t->Parent()) ++depth;
        EXPECT_EQ(depth, 120);
    }
    dir.Write("scenes/S.json",
              R"({"objects": [)" + ChildChain(50, R"({"template": "templates/Tower"})") + "]}");
    std::vector<std::string> errors = LoadErrors(dir);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], StartsWith("scenes/S.json: /objects/0/children/0/"));
    EXPECT_THAT(errors[0], HasSubstr("objects nest deeper than 128 levels (templates they copy included)"));
    // The checker has to follow templates as well, or it would pass a scene that the game then
    // refuses.
    EXPECT_EQ(content::CheckContent(dir.Path()), errors);
}

TEST(ContentNesting, ReferencesReachAtMostSoManyFilesDeep) {
    RegisterTestTypes();
    auto chain = [](ContentDir& dir, int n) {
        // Writes A000 to A(n-1), each pointing to the next; the last has no `next` and carries
        // price 7 to show that the end was reached. Double braces stand for single ones in the
        // text that goes through fmt::format, while the last file's text is used as it is.
        for (int i = 0; i < n; ++i)
            dir.Write(fmt::format("items/A{:03}.json", i),
                      i + 1 < n ? fmt::format(R"({{"class": "Item", "next": "items/A{:03}"}})", i + 1)
                                : R"({"class": "Item", "price": 7})");
    };
    {
        ContentDir dir;
        chain(dir, content::kMaxFileNesting);
        Harness h;
        content::StoreOf(h.Rt()).SetRoot(dir.Path());
        const Item* item = Resources::Load<Item>("items/A000");
        // From A000, one hop fewer than the number of files leads to the last one: 63 hops for 64
        // files, ending at A063.
        for (int i = 1; i < content::kMaxFileNesting; ++i) item = item->next;
        EXPECT_EQ(item->price, 7);
    }
    ContentDir dir;
    chain(dir, 100);
    std::vector<std::string> errors = content::CheckContent(dir.Path());
    // Counting from A000, A063 is the 64th file, so its reference to A064 is the one refused.
    // Contains is used because other files in the chain report errors too.
    EXPECT_THAT(errors,
                ::testing::Contains(
                    "items/A063.json: /next: \"items/A064\" would be the 65th file loaded one inside the "
                    "other (references nest at most 64 files deep)"));
    // The failure travels back along the chain: A000 is far from the limit, yet it is in error
    // because the asset it refers to is.
    EXPECT_THAT(errors, ::testing::Contains("items/A000.json: /next: asset \"items/A001\" has errors"));
}

TEST(ContentMessages, AFileFullOfRepeatedKeysGivesAHundredLinesAndOneMore) {
    std::string text = "{";
    for (int i = 0; i < 5000; ++i) text += fmt::format(R"({}"k{}": 1, "k{}": 2)", i ? ", " : "", i, i);
    content::ParsedFile parsed = content::ParseJson(text + "}", "items/X.json");
    // A repeated key is not a syntax error: the document is still returned, with the complaints
    // beside it in `keyErrors`.
    ASSERT_TRUE(parsed.json);
    EXPECT_EQ((*parsed.json)["k7"], 2);  // the last one wins
    ASSERT_EQ(parsed.keyErrors.size(), 101u);
    EXPECT_EQ(parsed.keyErrors[0], R"(items/X.json: /k0: key "k0" appears twice)");
    // Entries 0 to 99 each name a key, and this last line stands for the other 4900, so a bad file
    // cannot flood the report.
    EXPECT_EQ(parsed.keyErrors[100], "items/X.json: more keys appear twice");
}

// A content folder with a folder beside it that content must not reach.
class Confined {
public:
    Confined() {
        // The folder has to exist first, because an ofstream does not create folders and would
        // fail silently. Both files written into the outside folder are well-formed content, so a
        // refusal can only come from where they lie.
        std::filesystem::create_directories(outside.Path() / "stash");
        std::ofstream(outside.Path() / "stash/Evil.json") << R"({"class": "Item", "title": "outside"})";
        std::ofstream(outside.Path() / "evil.json") << R"({"objects": [{"name": "Evil"}]})";
        dir.Write("items/Gem.json", R"({"class": "Item", "title": "gem"})");
        dir.Write("scenes/S.json", R"({"objects": []})");
    }
    // Puts a link at the content path `at`. A relative target is resolved from the link's own
    // folder, not from the content root. Whatever stood at `at` is removed first, since
    // create_symlink fails on an existing name.
    void Link(const std::filesystem::path& target, const std::string& at) {
        std::filesystem::create_directories((dir.Path() / at).parent_path());
        std::filesystem::remove(dir.Path() / at);
        std::filesystem::create_symlink(target, dir.Path() / at);
    }
    // Replaces scene S with one object whose Watcher refers to `item`, so that checking the scene
    // follows that path.
    void SceneUsing(const std::string& item) {
        dir.Write("scenes/S.json",
                  R"({"objects": [{"name": "A", "components": [{"class": "Watcher", "item": ")" + item +
                      R"("}]}]})");
    }
    // Used to build "../../<name>/evil": from scenes/ the two steps up leave the content folder,
    // and the name leads into its neighbour. This works only while both temporary folders share a
    // parent.
    std::string OutsideName() const { return outside.Path().filename().string(); }

    TempDir outside;
    ContentDir dir;
};

TEST(ContentConfinement, PathsAndLinksLeadingOutsideAreErrorsNamingFileAndField) {
    RegisterTestTypes();
    // The expected errors come from a function because some contain the temporary folder's path,
    // which is known only once the Confined exists.
    struct Case {
        const char* name;
        std::function<void(Confined&)> arrange;
        std::function<std::vector<std::string>(const Confined&)> errors;
    };
    const std::string notAScene =
        R"(build.json: /scenes/2: expected a scene name (a path under scenes/ without "." or ".." parts), got )";
    const std::vector<Case> cases = {
        {"SceneNameWithDotDot",
         [](Confined& t) {
             t.dir.Write("build.json", R"({"scenes": ["", "S", "../../)" + t.OutsideName() + R"(/evil"]})");
         },
         [&](const Confined& t) {
             return std::vector<std::string>{notAScene + "\"../../" + t.OutsideName() + "/evil\""};
         }},
        {"AbsoluteSceneName",
         [](Confined& t) {
             t.dir.Write("build.json",
                         R"({"scenes": ["", "S", ")" + (t.outside.Path() / "evil").string() + R"("]})");
         },
         [&](const Confined& t) {
             return std::vector<std::string>{notAScene + "\"" + (t.outside.Path() / "evil").string() + "\""};
         }},
        {"SceneFileLinkedOutside",
         [](Confined& t) { t.Link(t.outside.Path() / "evil.json", "scenes/W.json"); },
         [](const Confined&) {
             // One link gives two errors, one for the build list entry that names the scene and
             // one for the file itself.
             return std::vector<std::string>{
                 R"(build.json: /scenes/2: "scenes/W.json" is a link that leads outside the content folder)",
                 R"(scenes/W.json: "scenes/W.json" is a link that leads outside the content folder)"};
         }},
        {"AssetFileLinkedOutside",
         [](Confined& t) { t.Link(t.outside.Path() / "stash/Evil.json", "items/Evil.json"); },
         [](const Confined&) {
             return std::vector<std::string>{
                 R"(items/Evil.json: "items/Evil.json" is a link that leads outside the content folder)"};
         }},
        {"FolderLinkedOutside",
         [](Confined& t) {
             // Here the file is ordinary and a folder above it is the link, so checking only the
             // last part of the path would miss it. The scene that uses the asset is in error as
             // well.
             t.Link(t.outside.Path() / "stash", "items/stash");
             t.SceneUsing("items/stash/Evil");
         },
         [](const Confined&) {
             return std::vector<std::string>{
                 R"(scenes/S.json: /objects/0/components/0/item: asset "items/stash/Evil" has errors)",
                 R"(items/stash/Evil.json: "items/stash/Evil.json" is a link that leads outside the content )"
                 "folder"};
         }},
        {"AssetPathWithDotDot", [](Confined& t) { t.SceneUsing("items/../items/Gem"); },
         [](const Confined&) {
             // The path would lead back to the existing items/Gem, inside the folder; it is
             // refused for its form, not for where it ends.
             return std::vector<std::string>{
                 R"(scenes/S.json: /objects/0/components/0/item: "items/../items/Gem" )"
                 R"(is not an asset path (like "items/Burger"))"};
         }},
        {"LinkInsideTheFolderIsFine",
         [](Confined& t) {
             // The counter-example: a link whose target stays inside the content folder is
             // accepted, so links as such are not banned.
             t.Link("Gem.json", "items/Alias.json");
             t.SceneUsing("items/Alias");
         },
         [](const Confined&) { return std::vector<std::string>{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pair of folders for each case, so no link or build list carries over to the next.
        Confined t;
        c.arrange(t);
        // The order of the errors is left open, but their number and exact text are not.
        EXPECT_THAT(content::CheckContent(t.dir.Path()), UnorderedElementsAreArray(c.errors(t)));
    }
}

TEST(ContentConfinement, TheGameRefusesAScenePathOrLinkLeadingOutsideAndLoadsNothingOfIt) {
    RegisterTestTypes();
    Confined t;
    Harness h;
    content::InstallSceneLoader(h.Rt(), t.dir.Path());
    // The link takes the place of the real scene file after the loader is installed, so the
    // refusal has to happen when the scene is loaded.
    t.Link(t.outside.Path() / "evil.json", "scenes/S.json");
    try {
        h.Rt().LoadSceneNow("S");
        // Reached only if nothing was thrown. Unlike FAIL, it lets the test go on to check that no
        // outside object was created.
        ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
        EXPECT_THAT(
            e.Errors(),
            ElementsAre(R"(scenes/S.json: "scenes/S.json" is a link that leads outside the content folder)"));
    }
    EXPECT_EQ(h.Rt().FindObject("Evil"), nullptr);
    const std::string name = "../../" + t.OutsideName() + "/evil";
    try {
        // Calls the file loader directly, without LoadSceneNow in front of it, so the function has
        // to reject a name that climbs out by itself.
        content::LoadSceneFile(h.Rt().TemplateScene(), name, content::StoreOf(h.Rt()));
        ADD_FAILURE() << "no ContentError";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.Errors(), ElementsAre(HasSubstr("is not a scene name")));
    }
    EXPECT_EQ(h.Rt().FindObject("Evil"), nullptr);
}

TEST(ContentBuildList, TheGameNeedsABootSceneAndAWorldScene) {
    struct Case {
        const char* build;
        std::string error;
    };
    // A list needs at least three entries: an empty first one, the boot scene and a world scene.
    // The first three cases are too short and differ in the count reported, including the singular
    // "1 entry". The fourth is long enough, but an empty name, right at index 0, is wrong at index
    // 2.
    const std::vector<Case> cases = {
        {R"({"scenes": []})",
         R"(build.json: /scenes: expected ["", the boot scene, a world scene, ...], got 0 )"
         "entries"},
        {R"({"scenes": [""]})",
         R"(build.json: /scenes: expected ["", the boot scene, a world scene, ...], got )"
         "1 entry"},
        {R"({"scenes": ["", "S"]})",
         R"(build.json: /scenes: expected ["", the boot scene, a world scene, ...], )"
         "got 2 entries"},
        {R"({"scenes": ["", "S", ""]})",
         R"(build.json: /scenes/2: expected a scene name (a path under scenes/ )"
         R"(without "." or ".." parts), got "")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        ContentDir dir;
        // Scene S exists, so a missing file cannot add an error of its own to the one expected.
        dir.Write("scenes/S.json", R"({"objects": []})");
        dir.Write("build.json", c.build);
        EXPECT_THAT(content::CheckContent(dir.Path()), ElementsAre(c.error));
        try {
            // The game's reader throws the same error that the checker returns, so both apply one
            // rule.
            content::ReadBuildScenes(dir.Path());
            ADD_FAILURE() << "no ContentError";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.Errors(), ElementsAre(c.error));
        }
    }
}

}  // namespace
}  // namespace engine::test
