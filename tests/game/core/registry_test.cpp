// Every registered type can be authored: no field takes a name that content
// reserves for itself.
#include <gtest/gtest.h>

#include "engine/content/json_writer.h"
#include "engine/content/registry.h"
#include "game/register.h"
#include "tests/support/harness.h"

namespace game {
namespace {

TEST(Registry, NoComponentFieldUsesANameContentReserves) {
    engine::test::Harness h;
    RegisterGameTypes();
    for (const std::string& name : engine::TypeRegistry::ComponentNames()) {
        const engine::ComponentType* t = engine::TypeRegistry::FindComponent(name);
        ASSERT_NE(t, nullptr);
        if (!t->info->create) continue;
        std::unique_ptr<engine::Component> c = t->info->create();
        auto fields = engine::content::FieldsToJson(*c);
        for (std::string_view reserved : engine::content::kComponentKeys)
            EXPECT_FALSE(fields.contains(reserved)) << name << " has a field named \"" << reserved << "\"";
    }
}

}  // namespace
}  // namespace game
