/*
 * Checks that formatting rewrites a content folder into one canonical layout without changing what
 * it loads to. The fixture writes files that are valid but untidy, with keys out of order and
 * defaults spelled out. The main test loads the scene, formats, compares the exact text, loads
 * again and formats a second time; the others show that one broken file stops all writing and how
 * the printer chooses between one line and several.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/content/format_content.h"
#include "engine/content/json_writer.h"
#include "tests/engine/content/content_fixture.h"

namespace engine::test {
namespace {

using content::Json;

// Binary, so that line ends are compared as they are on disk. A file that cannot be opened gives
// an empty string, which then fails the comparison.
std::string Read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Each test gets these files anew, so formatting in one cannot tidy the input of another.
class ContentFormat : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // Written to shrink: the zero position, the unit scale, the speed of 1 and the null buddy
        // all equal their defaults, which leaves the name and the component's class and id.
        dir.Write("templates/Pile.json",
                  R"({"transform": {"position": [0, 0, 0], "scale": [1, 1, 1]}, "name": "Pile",
                      "components": [{"speed": 1, "class": "Mover", "id": "m", "buddy": null}]})");
        dir.Write("items/Gem.json", R"({"price": 1, "class": "Item", "title": "gem", "next": null})");
        // The first object consists mostly of defaults, the second has a speed and an enabled flag
        // that differ from them and must survive, and the third is a template instance, whose
        // values are overrides even where they look like defaults.
        dir.Write("scenes/S.json", R"({"objects": [
            {"components": [{"enabled": true, "class": "Everything", "v3": [1, 2, 3], "i": 0, "mover": "#m2",
                             "colour": "#FFFFFF", "v3i": [0, 0, 0], "ints": [1, 2, 3]}],
             "name": "GameObject", "tag": "Untagged", "layer": 0, "active": true,
             "transform": {"scale": [1, 1, 1], "rotation": [0, 0, 0], "position": [0, 0, 0]}},
            {"name": "M", "components": [{"class": "Mover", "id": "m2", "speed": 2.5, "enabled": false}]},
            {"name": "Pile", "active": true, "template": "templates/Pile",
             "overrides": {"m": {"speed": 1, "enabled": true}}}
        ]})");
    }
    // The loaded scene in the dump form, to compare what two files mean.
    std::vector<Json> Loaded() {
        // A new harness for each call, so the load after formatting reads the rewritten files and
        // cannot reuse templates or assets from the load before.
        Harness h;
        content::InstallSceneLoader(h.Rt(), dir.Path());
        h.Rt().LoadSceneNow("S");
        std::vector<Json> out;
        for (GameObject* g : h.Rt().ActiveScene()->RootObjects()) out.push_back(content::ObjectToJson(*g));
        return out;
    }

    ContentDir dir;
};

TEST_F(ContentFormat, RewritesInCanonicalFormWithoutChangingWhatLoads) {
    // Has to be taken first, because formatting rewrites the files in place.
    const std::vector<Json> before = Loaded();
    content::FormatResult r = content::FormatContent(dir.Path());
    EXPECT_THAT(r.errors, ::testing::IsEmpty());
    // The list names files whose text changed. scenes/W.json is absent because ContentDir already
    // writes it in canonical form, final newline included; build.json is written without that
    // newline.
    EXPECT_THAT(r.changed, ::testing::UnorderedElementsAre("build.json", "scenes/S.json",
                                                           "templates/Pile.json", "items/Gem.json"));
    // Defaults go (white is the colour's default), "#id" references and an
    // instance's or override's values stay even where they equal a default.
    EXPECT_EQ(Read(dir.Path() / "scenes/S.json"), R"({
    "objects": [
        {
            "components": [
                {"class": "Everything", "v3": [1, 2, 3], "ints": [1, 2, 3], "mover": "#m2"}
            ]
        },
        {
            "name": "M",
            "components": [{"class": "Mover", "id": "m2", "enabled": false, "speed": 2.5}]
        },
        {
            "template": "templates/Pile",
            "name": "Pile",
            "active": true,
            "overrides": {"m": {"enabled": true, "speed": 1}}
        }
    ]
}
)");
    EXPECT_EQ(Read(dir.Path() / "templates/Pile.json"),
              R"({"name": "Pile", "components": [{"class": "Mover", "id": "m"}]})"
              "\n");
    EXPECT_EQ(Read(dir.Path() / "items/Gem.json"), R"({"class": "Item", "title": "gem"})"
                                                   "\n");
    // The text has changed, so this is what shows that no dropped key carried meaning.
    EXPECT_EQ(Loaded(), before);

    // Formatting canonical files must be a no-op; otherwise each run would leave changes behind.
    r = content::FormatContent(dir.Path());
    EXPECT_THAT(r.changed, ::testing::IsEmpty());
}

TEST_F(ContentFormat, BrokenContentIsReportedAndNothingIsWritten) {
    dir.Write("items/Gem.json", R"({"class": "Item", "price": "one"})");
    // The scene is valid but not canonical, so a formatter that wrote the good files before
    // noticing the broken one would change this text.
    const std::string scene = Read(dir.Path() / "scenes/S.json");
    content::FormatResult r = content::FormatContent(dir.Path());
    EXPECT_THAT(r.errors, ::testing::Contains("items/Gem.json: /price: expected an integer, got \"one\""));
    EXPECT_THAT(r.changed, ::testing::IsEmpty());
    EXPECT_EQ(Read(dir.Path() / "scenes/S.json"), scene);
}

TEST(CanonicalLayout, PlainListsStayOnOneLineAndTheRestWrapsAtTheWidth) {
    // The list of strings fills 125 columns with its indent and comma and still stays on one line.
    // The two records would need 137 columns together, so their list is split, while each record
    // fits on a line of its own and is kept whole.
    Json j =
        Json::parse(R"({"short": {"a": [1, 2, 3]}, "long": [)" + std::string(R"("0123456789", )") +
                    R"("0123456789", "0123456789", "0123456789", "0123456789", "0123456789", "0123456789",)"
                    R"("0123456789"], "records": [{"name": "a long enough name to need a line of its own"},)"
                    R"({"name": "another long enough name to need a line of its own"}]})");
    EXPECT_EQ(content::PrintCanonical(j), R"({
    "short": {"a": [1, 2, 3]},
    "long": ["0123456789", "0123456789", "0123456789", "0123456789", "0123456789", "0123456789", "0123456789", "0123456789"],
    "records": [
        {"name": "a long enough name to need a line of its own"},
        {"name": "another long enough name to need a line of its own"}
    ]
})");
}

}  // namespace
}  // namespace engine::test
