#pragma once
// Eating at a seat: takes the wanted food off the table one item at a time
// onto a stack in front of the customer, then eats it item by item, leaving
// trash on the plate (a VIP leaves none).
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/customers/customer_pick_data.h"
#include "game/items/item_hoarder.h"

namespace game {

class ItemHoarder;
class ItemTransfer;
class SitPoint;

class CustomerEat : public engine::Component {
public:
    using Callback = std::function<void()>;
    static constexpr float kGlideTime = 0.25f;
    // A VIP stops taking food once none has come for this long.
    static constexpr float kVipStopDelay = 2.f;
    // A customer whose line has held nothing this long, while another line has
    // food, eats what it got and moves on instead of holding the seat for good.
    static constexpr float kDryLinePatience = 30.f;
    static constexpr float kLineCheckRate = 1.f;

    engine::Ref<engine::Transform> foodHoldPoint;
    float eatRate = 1.5f;
    float pickRate = 0.25f;
    engine::Ref<engine::GameObject> foodUI;
    engine::Ref<engine::GameObject> thoughUI_go;
    engine::Ref<engine::Text> count_txt;
    engine::Ref<engine::Image> icon_img;
    int minPick = 4;

    engine::Event<int> PickPriceCallback;

    int PickedCount() const { return st.pickedCount; }
    int FoodsHeld() const { return static_cast<int>(st.foods.size()); }
    bool IsEating() const { return st.eating; }
    float EatDurationMultiplier() const { return st.eatdurationMultuplier; }

    void Eat(CustomerPickData pickData, SitPoint* sit, bool isVIP, Callback finishCallBack);
    void ActivateUI(const CustomerPickData& data);
    void SetAnim(engine::Animator* a) { anim = engine::Ref<engine::Animator>(a); }
    void SetFastEat() { st.eatdurationMultuplier = 0.5f; }

    void Created() override;
    void Enabled() override;
    void Disabled() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override;

private:
    void PickFood();
    void PickFoodVIP();
    void StopPickVIP();
    void StartEating();
    void CheckLine();
    void EatOne();
    void onItemDrop(ItemTransfer* item);
    bool TakeOne();
    void UpdateText();
    void ShowBubbles(bool show);
    void Unsubscribe();
    engine::Routine PickRoutine();
    engine::Routine PickRoutineVIP();
    engine::Routine GlideWorld(engine::Vector3 target);
    engine::Routine GlideLocal(engine::Vector3 target);
    void Glide(engine::Routine r);

    struct State {
        std::vector<engine::Ref<ItemTransfer>> foods;
        engine::RoutineHandle currentPosSet;
        engine::RoutineHandle currentPick;
        Callback finishCallBack;
        engine::Ref<SitPoint> currentSit;
        CustomerPickData currentTable;
        engine::Vector3 foodHoldBasePos{0.f};
        float eatdurationMultuplier = 1.f;
        int pickedCount = 0;
        float dryFor = 0.f;
        bool isVIP = false;
        bool eating = false;
        bool stopped = false;
        engine::Vector3 foodCurrentOffset{0.f};
        int subscription = 0;
        engine::Ref<ItemHoarder> subscribedTo;
    };
    engine::RuntimeOnly<State> st;
    engine::RuntimeOnly<engine::Ref<engine::Animator>> anim;
};

}  // namespace game
