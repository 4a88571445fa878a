// Edge markers for things off screen, handed out from a pool; the drag hint
// that starts play.
#include <gtest/gtest.h>

#include "engine/math/vector_ops.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/scriptable_values.h"
#include "game/player/input.h"
#include "game/tutorial/drag_tutorial.h"
#include "game/tutorial/offscreen_target.h"
#include "game/tutorial/pointer_panel.h"
#include "game/tutorial/ui_target_manager.h"
#include "game/tutorial/ui_targeter.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

// 540 x 960 screen (canvas 1080 x 1920), a camera at the origin looking along +z.
class EdgeMarkers : public UiTest {
protected:
    EdgeMarkers() {
        engine::GameObject* c = h.Create("Camera");
        c->SetTag("MainCamera");
        c->AddComponent<engine::Camera>();
        area = h.Create("Offscreen", &canvasObject->transform())->AddComponent<engine::RectTransform>();
        area->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        area->SetSizeDelta({0.f, 0.f});
        list = MakeAsset<ScriptableTransformList>("ui/OffscreenTargets");
        h.Step();
    }
    UITargeter* Marker(const std::string& name) {
        engine::GameObject* g = h.Create(name, &area->transform());
        g->SetActive(false);
        g->AddComponent<engine::RectTransform>()->SetSizeDelta({100.f, 100.f});
        g->AddComponent<engine::CanvasGroup>();
        auto* m = g->AddComponent<UITargeter>();
        engine::GameObject* r = h.Create("Rotator", &g->transform());
        r->AddComponent<engine::RectTransform>();
        m->rotator = engine::Ref<engine::Transform>(&r->transform());
        m->parentCanvas = engine::Ref<engine::RectTransform>(area);
        return m;
    }
    engine::Transform* Target(engine::Vector3 at) {
        engine::GameObject* g = h.Create("Target");
        g->transform().SetPosition(at);
        return &g->transform();
    }
    static engine::Vector2 Anchored(UITargeter* m) { return m->GetComponent<engine::RectTransform>()->anchoredPosition; }
    static float Turn(UITargeter* m) {
        return engine::math::SignedAngle(engine::kUp, m->rotator->LocalRotation() * engine::kUp, {0.f, 0.f, 1.f});
    }

    engine::RectTransform* area = nullptr;
    ScriptableTransformList* list = nullptr;
};

TEST_F(EdgeMarkers, ATargetToTheRightOrAboveSitsOnTheInnerEllipseAndPointsAtIt) {
    UITargeter* m = Marker("Marker");
    engine::Transform* right = Target({100.f, 0.f, 10.f});
    m->Activate(right);
    h.Step();
    const engine::Vector2 size = area->Size();
    ASSERT_EQ(size, engine::Vector2(1080.f, 1920.f));
    EXPECT_NEAR(Anchored(m).x, 0.4f * size.x, 0.01f);
    EXPECT_NEAR(Anchored(m).y, 0.f, 0.01f);
    EXPECT_NEAR(Turn(m), -90.f, 0.01f) << "pointing right";
    EXPECT_FLOAT_EQ(m->Alpha(), 1.f);

    right->SetPosition({0.f, 100.f, 10.f});
    h.Step();
    EXPECT_NEAR(Anchored(m).x, 0.f, 0.01f);
    EXPECT_NEAR(Anchored(m).y, 0.4f * size.y, 0.01f);
    EXPECT_NEAR(Turn(m), 0.f, 0.01f);

    right->SetPosition({0.5f, 0.f, 10.f});
    h.Step();
    EXPECT_FLOAT_EQ(m->Alpha(), 0.f) << "on screen: gone at once, still assigned";
    EXPECT_EQ(m->target(), right);
}

// A target behind the camera projects mirrored through the centre; the marker
// must still sit on the side the target is on, and never count as on screen.
TEST_F(EdgeMarkers, ATargetBehindTheCameraIsMarkedOnItsOwnSide) {
    UITargeter* m = Marker("Marker");
    engine::Transform* behind = Target({30.f, 0.f, -10.f});  // right of the camera, behind it
    m->Activate(behind);
    h.Step();
    EXPECT_GT(Anchored(m).x, 0.f) << "on the right, where the target is";
    EXPECT_NEAR(Turn(m), -90.f, 1.f) << "pointing right";
    EXPECT_FLOAT_EQ(m->Alpha(), 1.f);

    behind->SetPosition({0.f, 0.f, -10.f});  // straight behind: projects onto the centre
    h.Step();
    EXPECT_FLOAT_EQ(m->Alpha(), 1.f) << "not on screen";
    EXPECT_LT(Anchored(m).y, 0.f) << "at the bottom edge, the way the player turns to face it";
}

TEST_F(EdgeMarkers, ThePoolHandsOutItsFirstMarkerAndTakesReturnsAtTheEnd) {
    UITargeter* a = Marker("A");
    UITargeter* b = Marker("B");
    engine::GameObject* g = h.Create("Markers");
    g->SetActive(false);
    auto* manager = g->AddComponent<UITargetManager>();
    manager->targets = list;
    manager->targetersList = {engine::Ref<UITargeter>(a), engine::Ref<UITargeter>(b)};
    g->SetActive(true);

    engine::Transform* first = Target({50.f, 0.f, 10.f});
    engine::Transform* second = Target({-50.f, 0.f, 10.f});
    list->Add(first);
    EXPECT_EQ(manager->MarkerOf(first), a);
    EXPECT_TRUE(a->gameObject()->ActiveSelf());
    list->Remove(first);
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    list->Add(second);
    EXPECT_EQ(manager->MarkerOf(second), b) << "the returned marker went to the end of the pool";
    list->Add(first);
    EXPECT_EQ(manager->MarkerOf(first), a);
    engine::Transform* third = Target({0.f, 50.f, 10.f});
    list->Add(third);
    EXPECT_EQ(manager->MarkerOf(third), nullptr) << "an empty pool is an authoring fault, not a crash";
}

TEST_F(EdgeMarkers, AnObjectIsPointedAtWhileItIsShownAndLetsItsMarkerGoWhenHidden) {
    UITargeter* a = Marker("A");
    engine::GameObject* g = h.Create("Markers");
    g->SetActive(false);
    auto* manager = g->AddComponent<UITargetManager>();
    manager->targets = list;
    manager->targetersList = {engine::Ref<UITargeter>(a)};
    g->SetActive(true);
    engine::GameObject* guide = h.Create("Guide");
    guide->SetActive(false);
    engine::GameObject* arrowObject = h.Create("Arrow", &guide->transform());
    arrowObject->transform().SetPosition({80.f, 0.f, 10.f});
    arrowObject->AddComponent<OffscreenTarget>()->list = list;

    guide->SetActive(true);
    EXPECT_EQ(manager->MarkerOf(&arrowObject->transform()), a);
    h.Step();
    EXPECT_FLOAT_EQ(a->Alpha(), 1.f) << "off to the right";
    guide->SetActive(false);
    EXPECT_EQ(manager->MarkerOf(&arrowObject->transform()), nullptr);
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    guide->SetActive(true);
    EXPECT_EQ(list->Values.size(), 1u) << "listed once however often it is shown";
}

TEST_F(EdgeMarkers, TheDragHintStartsTheGameOnTheFirstFingerDownOnly) {
    auto* input = MakeAsset<InputProvider>("player/Input");
    auto* start = MakeAsset<ScriptableEvent>("events/TutorialStart");
    int starts = 0;
    start->Event.Subscribe([&] { ++starts; });
    engine::GameObject* g = h.Create("Drag Hint");
    auto* hint = g->AddComponent<DragTutorial>();
    hint->input = input;
    hint->gameStart = start;
    h.Step();
    EXPECT_TRUE(g->ActiveSelf());
    input->OnTouch().Invoke(false);  // the lift of a touch begun before the hint
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(g->ActiveSelf());
    input->OnTouch().Invoke(true);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(g->ActiveSelf());
    input->OnTouch().Invoke(true);
    EXPECT_EQ(starts, 1);
}

TEST_F(EdgeMarkers, ThePointerFollowsItsTargetInsideItsAreaAndHidesWhileThePlayerIsNear) {
    auto* player = MakeAsset<ScriptableTransform>("player/Transform");
    engine::GameObject* p = h.Create("Player");
    p->SetActive(false);
    p->AddComponent<ScriptTransformSet>()->target = player;
    p->SetActive(true);
    engine::GameObject* g = h.Create("Pointer Panel", &canvasObject->transform());
    g->SetActive(false);
    auto* rect = g->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetSizeDelta({0.f, 0.f});
    auto* panel = g->AddComponent<PointerPanel>();
    engine::GameObject* content = h.Create("Content", &g->transform());
    content->AddComponent<engine::RectTransform>();
    panel->content = engine::Ref<engine::GameObject>(content);
    auto* zone = h.Create("Area", &g->transform())->AddComponent<engine::RectTransform>();
    zone->SetSizeDelta({800.f, 1600.f});
    auto* pointer = h.Create("Pointer", &g->transform())->AddComponent<engine::RectTransform>();
    pointer->gameObject()->SetActive(false);
    panel->pointerArea = engine::Ref<engine::RectTransform>(zone);
    panel->pointer = engine::Ref<engine::RectTransform>(pointer);
    panel->player = player;
    panel->limitDistance = {2.f, 2.f};
    g->SetActive(true);
    h.Step();

    engine::Transform* far = Target({100.f, 0.f, 10.f});
    PointerPanel::PointerPopUp(far);
    h.Step();
    EXPECT_TRUE(pointer->gameObject()->ActiveSelf());
    EXPECT_NEAR(pointer->anchoredPosition.x, 400.f, 0.01f) << "kept inside its area";
    EXPECT_NEAR(pointer->anchoredPosition.y, 0.f, 0.01f);

    p->transform().SetPosition({99.f, 0.f, 9.f});
    h.Step();
    EXPECT_FALSE(pointer->gameObject()->ActiveSelf()) << "within the distance on both axes";
    EXPECT_TRUE(panel->UpdatePoisition()) << "still following";
    p->transform().SetPosition({99.f, 0.f, 5.f});
    h.Step();
    EXPECT_TRUE(pointer->gameObject()->ActiveSelf()) << "far on one axis is far";
    PointerPanel::PointerPopDown();
    EXPECT_FALSE(pointer->gameObject()->ActiveSelf());
    EXPECT_FALSE(panel->UpdatePoisition());
}

}  // namespace
}  // namespace game::test
