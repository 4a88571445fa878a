// An item type's flying model as authored in content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/errors.h"
#include "engine/content/resources.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/register.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/support/harness.h"

namespace game {
namespace {

// Writes an item type and its template as JSON, loads the type through a ResourceStore and checks
// what its Drop path turns into. A path to a template that carries an ItemTransfer yields that
// component. A path to a template without one makes the load throw a ContentError.
class ItemTypeContent : public ::testing::Test {
protected:
    // The JSON names its classes by string, so the game's types are registered before a test loads
    // anything.
    ItemTypeContent() { RegisterGameTypes(); }
    engine::test::Harness h;
    engine::test::ContentDir dir;
};

TEST_F(ItemTypeContent, DropIsTheFlyingModelOfItsTemplate) {
    dir.Write("templates/Drop_Rock.json",
              R"({"name": "Drop_Rock", "components": [{"class": "ItemTransfer"}]})");
    dir.Write("items/Rock.json", R"({"class": "ItemType", "Name": "Rock", "Drop": "templates/Drop_Rock"})");
    engine::content::ResourceStore store(h.Rt(), dir.Path());
    auto* rock = dynamic_cast<ItemType*>(store.Load("items/Rock"));
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(ItemTransfer::DropOf(rock), nullptr);
    // The name shows that the component sits on the template from the file and not on some other
    // object.
    EXPECT_EQ(ItemTransfer::DropOf(rock)->gameObject()->Name(), "Drop_Rock");
}

TEST_F(ItemTypeContent, ATemplateThatCannotFlyIsAnErrorNamingTheField) {
    // This template has no components at all, so nothing in it can serve as the flying model.
    dir.Write("templates/Plain.json", R"({"name": "Plain"})");
    dir.Write("items/Rock.json", R"({"class": "ItemType", "Name": "Rock", "Drop": "templates/Plain"})");
    engine::content::ResourceStore store(h.Rt(), dir.Path());
    try {
        store.Load("items/Rock");
        // Reached only if Load returns normally; without it the test would pass when no error is
        // thrown.
        ADD_FAILURE() << "no ContentError";
    } catch (const engine::ContentError& e) {
        // The expected text joins the file and the path of the field inside it, so an author can
        // find the faulty entry. Matching substrings leaves the rest of the wording free.
        EXPECT_THAT(e.Errors(), ::testing::Contains(::testing::HasSubstr("items/Rock.json: /Drop:")))
            << e.what();
        EXPECT_THAT(e.Errors(), ::testing::Contains(::testing::HasSubstr("ItemTransfer"))) << e.what();
    }
}

}  // namespace
}  // namespace game
