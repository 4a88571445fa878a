/*
 * Drives pointer input against a small button and checks what is hit, what is clicked and which
 * tint shows. The first two tests feed events to Input and advance the runtime with h.Step; the
 * others hand pointer states straight to the UI system, mainly through Tap. SetUp builds a new
 * canvas, image and button for each test and counts clicks in a shared field, so expected totals
 * carry on within a test and start from zero in the next. Pointer positions are in pixels with y
 * upwards, while element sizes are in canvas units, two to a pixel here.
 */
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Counts calls made by name, as authored click bindings do.
class Counter : public Component {
public:
    int total = 0;
    void Bump(int by) { total += by; }
    // The string given here is the name a click binding has to carry to reach Bump.
    static void Operations(OperationTable& ops) { ops.Add("Bump", &Counter::Bump); }
};

// 540 x 960 screen: the button is 200 x 100 canvas units (100 x 50 pixels)
// centred at canvas (0, -400), screen (270, 280).
class ButtonFixture : public UiFixture {
protected:
    void SetUp() override {
        // The canvas comes first because ImageAt parents to it by default, and the layout pass
        // comes last, once the image has its size and position.
        MakeCanvas(540, 960);
        image = ImageAt("Play", {200, 100}, {0.5f, 0.5f}, {0, -400});
        button = image->gameObject()->AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
        ui().UpdateLayout();
    }
    // Plays a whole gesture as three pointer states: pressed at down, still held at up, then
    // released at up. The move is therefore seen while the pointer is held, before the release
    // arrives.
    void Tap(Vector2 down, Vector2 up) {
        ui().ProcessPointer(true, true, false, down);
        ui().ProcessPointer(false, true, false, up);
        ui().ProcessPointer(false, false, true, up);
    }
    static constexpr Vector2 kOn{270, 280};
    // The button is 100 pixels wide, so its right edge is at x = 320 and this point lies 10 pixels
    // past it.
    static constexpr Vector2 kBeside{270 + 60, 280};  // just right of the button
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonFixture, PointerOverTheButtonVetoesATouchAndBesideItDoesNot) {
    Input& in = Input::Current();
    // Injected events are taken up by the next h.Step, so each query follows a step.
    in.InjectPointer(PointerAction::Down, kOn.x, kOn.y);
    h.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));  // the mouse makes no touches
    in.InjectPointer(PointerAction::Up, kOn.x, kOn.y);
    h.Step();
    EXPECT_EQ(clicks, 1);

    in.InjectPointer(PointerAction::Down, kBeside.x, kBeside.y);
    h.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    in.InjectPointer(PointerAction::Up, kBeside.x, kBeside.y);
    h.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, TouchNumberZeroIsTestedWhereTheFingerIs) {
    Input& in = Input::Current();
    // The query takes a place in the list of touches, not a finger id: finger 7 is the only touch
    // and answers to 0, while 1 is past the end and gives false.
    in.Queue({.type = InputEventType::FingerDown, .position = kOn, .fingerId = 7});
    h.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
}

// One way to take the image out of hit testing. The name becomes the test's suffix, so it must be
// unique and use only letters, digits or underscores; apply is a plain function pointer, so its
// lambda cannot capture.
struct Blocker {
    const char* name;
    void (*apply)(Image&, Canvas&);
};

class WhatTakesThePointer : public ButtonFixture, public ::testing::WithParamInterface<Blocker> {};

TEST_P(WhatTakesThePointer, HiddenOrPassiveElementsLetTouchesThrough) {
    // Hitting the button first ties the later miss to the change alone. No layout pass is
    // requested in between, so the change has to count at once.
    EXPECT_TRUE(ui().IsPointerOver(kOn));
    GetParam().apply(*image, *canvas);
    EXPECT_FALSE(ui().IsPointerOver(kOn));
    Tap(kOn, kOn);
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhatTakesThePointer,
    ::testing::Values(Blocker{"NotARaycastTarget", [](Image& i, Canvas&) { i.raycastTarget = false; }},
                      Blocker{"ImageDisabled", [](Image& i, Canvas&) { i.SetEnabled(false); }},
                      Blocker{"ObjectInactive", [](Image& i, Canvas&) { i.gameObject()->SetActive(false); }},
                      Blocker{"CanvasDisabled", [](Image&, Canvas& c) { c.SetEnabled(false); }},
                      Blocker{"GroupDoesNotBlock",
                              [](Image&, Canvas& c) {
                                  c.gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                              }},
                      Blocker{"GroupFullyTransparent",
                              [](Image& i, Canvas&) {
                                  // Alpha 0 on a group lets touches through, whereas a clear
                                  // colour on the image itself still blocks them.
                                  i.gameObject()->AddComponent<CanvasGroup>()->alpha = 0.f;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonFixture, TheCanvasWithTheHigherSortingOrderIsHitFirst) {
    GameObject* popupObject = h.Create("Popup");
    auto* popup = popupObject->AddComponent<Canvas>();
    Image* sheet = ImageAt("Sheet", {1080, 1920}, {0.5f, 0.5f}, {0, 0}, popupObject);
    EXPECT_EQ(ui().RaycastAt(kOn), sheet);  // same order: the later canvas is on top
    // Sorting order outranks creation order, so -1 puts the whole popup canvas under the button's
    // canvas at order 0.
    popup->sortingOrder = -1;
    EXPECT_EQ(ui().RaycastAt(kOn), image);
    Tap(kOn, kOn);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, InvisibleImageStillBlocks) {
    image->color = Colour::Clear();
    EXPECT_TRUE(ui().IsPointerOver(kOn));
}

TEST_F(ButtonFixture, ClickNeedsPressAndReleaseOverTheSameButton) {
    Tap(kOn, kOn);
    EXPECT_EQ(clicks, 1);
    Tap(kOn, kBeside);  // dragged off
    Tap(kBeside, kOn);  // pressed elsewhere
    EXPECT_EQ(clicks, 1);

    // A panel drawn over the button takes the press.
    Image* cover = ImageAt("Cover", {400, 400}, {0.5f, 0.5f}, {0, -400});
    // The cover has no Button, so the press ends there and is not passed down to the button
    // beneath.
    Tap(kOn, kOn);
    EXPECT_EQ(clicks, 1);
    // The cover is centred on the button and would go on taking every later press at kOn.
    cover->gameObject()->SetActive(false);

    // Another button: pressing one and releasing on the other clicks neither.
    Image* other = ImageAt("Other", {200, 100}, {0.5f, 0.5f}, {0, 0});
    int otherClicks = 0;
    other->gameObject()->AddComponent<Button>()->onClick.Subscribe([&] { ++otherClicks; });
    // Canvas (0, 0) is screen (270, 480). The second button spans y 455 to 505 and the first 255
    // to 305, so the two do not overlap.
    Tap(kOn, {270, 480});
    Tap({270, 480}, kOn);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(ButtonFixture, PressedLookWhileHeldOverTheButton) {
    ui().ProcessPointer(true, true, false, kOn);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->tint, button->pressedColor);
    // Sliding off restores the normal tint but does not forget the press, so sliding back shows
    // the pressed tint again without a new press.
    ui().ProcessPointer(false, true, false, kBeside);
    EXPECT_EQ(image->tint, button->normalColor);
    ui().ProcessPointer(false, true, false, kOn);
    EXPECT_EQ(image->tint, button->pressedColor);
    ui().ProcessPointer(false, false, true, kOn);
    EXPECT_EQ(image->tint, button->normalColor);
    EXPECT_FALSE(button->IsPressed());

    button->interactable = false;
    // No pointer state is sent after interactable changes, so a layout pass is run before the
    // disabled tint is checked.
    ui().UpdateLayout();
    EXPECT_EQ(image->tint, button->disabledColor);
    Tap(kOn, kOn);
    EXPECT_EQ(clicks, 1);  // the release over the button above clicked; the disabled tap did not
}

TEST_F(ButtonFixture, ListenersAddedAndRemovedAtRunTime) {
    int extra = 0;
    const int id = button->onClick.Subscribe([&] { ++extra; });
    Tap(kOn, kOn);
    EXPECT_EQ(extra, 1);
    // The id removes this one listener; the one from SetUp stays, which is why clicks reaches 2
    // while extra stays at 1.
    button->onClick.Unsubscribe(id);
    Tap(kOn, kOn);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, NotInteractableInAGroupDoesNotClick) {
    canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_TRUE(ui().IsPointerOver(kOn));  // still covers the game
    Tap(kOn, kOn);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, AuthoredBindingsCallOperationsByName) {
    auto* counter = h.Create("Counter")->AddComponent<Counter>();
    button->clickBindings.push_back({Ref<Component>(counter), "Bump", OpArg(3)});
    // The two broken bindings are logged and skipped. They stop neither the first binding, which
    // adds 3, nor the onClick listener.
    button->clickBindings.push_back({Ref<Component>(counter), "Missing", {}});
    button->clickBindings.push_back({Ref<Component>(), "Bump", OpArg(1)});
    LogCapture log;
    Tap(kOn, kOn);
    EXPECT_EQ(counter->total, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains("no operation 'Missing'"));
    EXPECT_TRUE(log.Contains("has no target"));
}

TEST_F(ButtonFixture, AClickThatDestroysTheButtonIsSafe) {
    // The counter sits on its own object, so it can still be read after the button is destroyed.
    auto* counter = h.Create("Counter")->AddComponent<Counter>();
    button->onClick.Subscribe([this] { Runtime::Get().Destroy(button->gameObject()); });
    button->clickBindings.push_back({Ref<Component>(counter), "Bump", OpArg(1)});
    Tap(kOn, kOn);
    EXPECT_EQ(counter->total, 1);  // bindings run before the listener that destroys
    h.Step();
    EXPECT_FALSE(ui().IsPointerOver(kOn));
    EXPECT_EQ(ui().PressedButton(), nullptr);
}

}  // namespace
}  // namespace engine::test
