// The forms of the component queries that fill a caller's list.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace engine {
namespace {

// Hammer derives from Tool, so a query for Tool matches both, while Label is there as a component
// no Tool query may return.
struct Tool : Component {};
struct Hammer : Tool {};
struct Label : Component {};

class ComponentQueries : public ::testing::Test {
protected:
    test::Harness h;
    // Members initialise in declaration order, so h must come first and each parent before the
    // child that takes its transform.
    GameObject* root = h.Create("root");
    GameObject* child = h.Create("child", &root->transform());
    GameObject* hidden = h.Create("hidden", &child->transform());
    Tool* rootTool = root->AddComponent<Tool>();
    Hammer* rootHammer = root->AddComponent<Hammer>();
    Hammer* childHammer = child->AddComponent<Hammer>();
    Tool* hiddenTool = hidden->AddComponent<Tool>();

    ComponentQueries() {
        root->AddComponent<Label>();
        hidden->SetActive(false);
    }
};

TEST_F(ComponentQueries, FillTheCallersListByClassOrBaseAndSkipTheDestroyed) {
    // The list starts with three stale entries, more than the two results, so one left behind
    // would show in the comparison.
    std::vector<Tool*> tools{hiddenTool, hiddenTool, hiddenTool};
    EXPECT_EQ(root->GetComponents(tools), 2u);
    EXPECT_EQ(tools, (std::vector<Tool*>{rootTool, rootHammer})) << "what the list held is gone";
    std::vector<Hammer*> hammers;
    // Asked through a component, the query covers that component's whole object: rootTool is no
    // Hammer itself, yet its sibling is found.
    EXPECT_EQ(rootTool->GetComponents(hammers), 1u);
    EXPECT_EQ(hammers, std::vector<Hammer*>{rootHammer});

    h.Rt().Destroy(rootHammer);
    // No frame has been stepped since Destroy, so the count falls from 2 to 1 at once.
    EXPECT_EQ(root->GetComponents(tools), 1u);
    EXPECT_EQ(tools, root->GetComponents<Tool>());
}

TEST_F(ComponentQueries, ChildrenAndSceneWideFormsLeaveInactiveObjectsOutUnlessAsked) {
    std::vector<Tool*> tools{nullptr};
    // Two on root and one on child make three; hiddenTool sits on an inactive object and joins
    // only when the flag is true.
    EXPECT_EQ(root->GetComponentsInChildren(tools), 3u);
    EXPECT_EQ(tools, (std::vector<Tool*>{rootTool, rootHammer, childHammer}));
    EXPECT_EQ(rootTool->GetComponentsInChildren(tools, true), 4u);
    EXPECT_EQ(tools.back(), hiddenTool);
    EXPECT_EQ(tools, root->GetComponentsInChildren<Tool>(true));

    std::vector<Hammer*> hammers{nullptr};
    EXPECT_EQ(h.Rt().FindObjectsOfType(hammers), 2u);
    EXPECT_EQ(hammers, h.Rt().FindObjectsOfType<Hammer>());
    std::vector<Tool*> all;
    EXPECT_EQ(h.Rt().FindObjectsOfType(all), 3u);
    EXPECT_EQ(h.Rt().FindObjectsOfType(all, true), 4u);
    // Deactivating root also takes child out of the search, so the count goes from 3 to 0 and the
    // old entries are cleared.
    root->SetActive(false);
    EXPECT_EQ(h.Rt().FindObjectsOfType(all), 0u);
    EXPECT_TRUE(all.empty());
}

}  // namespace
}  // namespace engine
