#include "game/customers/customer_eat.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "engine/render/texture.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/customer_data.h"
#include "game/customers/customer_guider.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"

namespace game {

void CustomerEat::Created() {
    if (engine::Transform* hold = foodHoldPoint.get()) st.foodHoldBasePos = hold->LocalPosition();
    // Room for the most a customer ever takes, so a pooled one never grows its hands.
    st.foods.reserve(static_cast<size_t>(std::max(CustomerData::MAXFOODPERSHELF, Behaviour_Sit::kVipWanted)));
}

void CustomerEat::Enabled() {
    st.eatdurationMultuplier = 1.f;
}

void CustomerEat::Disabled() {
    // Back in the pool: whatever the customer held goes home too.
    Unsubscribe();
    CancelInvoke();
    for (auto& f : st.foods)
        if (f) f->DeactivateObject();
    st.foods.clear();
    st.eating = false;
    if (engine::Transform* hold = foodHoldPoint.get()) hold->SetLocalPosition(st.foodHoldBasePos);
}

void CustomerEat::Eat(CustomerPickData pickData, SitPoint* sit, bool isVIP, Callback finishCallBack) {
    st.pickedCount = 0;
    st.foods.clear();
    st.currentTable = pickData;
    st.finishCallBack = std::move(finishCallBack);
    st.eating = false;
    st.stopped = false;
    if (sit) Glide(GlideWorld(sit->PlatePos()));
    st.currentSit = engine::Ref<SitPoint>(sit);
    ActivateUI(st.currentTable);
    st.isVIP = isVIP;
    st.foodCurrentOffset = engine::Vector3(0.f);
    Unsubscribe();
    ItemHoarder* food = sit ? sit->TableFood.get() : nullptr;
    if (food) {
        st.subscribedTo = engine::Ref<ItemHoarder>(food);
        st.subscription = food->ItemAddEvent.Subscribe(
            [this] {
                if (st.isVIP)
                    PickFoodVIP();
                else
                    PickFood();
            },
            this);
    }
    st.dryFor = 0.f;
    CancelInvoke("CheckLine");
    if (isVIP) {
        PickFoodVIP();
    } else {
        PickFood();
        InvokeRepeating("CheckLine", kLineCheckRate, kLineCheckRate);
    }
    UpdateText();
}

void CustomerEat::CheckLine() {
    if (st.eating) {
        CancelInvoke("CheckLine");
        return;
    }
    Table* table = st.currentTable.table.get();
    const bool dry = !table || (table->FoodInLine() == 0 && CustomerGuider::OthersHaveFood(table));
    st.dryFor = dry ? st.dryFor + kLineCheckRate : 0.f;
    // Nothing may be left in the air: a late landing would be carried off uneaten.
    if (st.dryFor < kDryLinePatience || FoodsHeld() != st.pickedCount) return;
    CancelInvoke("CheckLine");
    if (st.currentPick.IsRunning()) StopRoutine(st.currentPick);
    Unsubscribe();
    StartEating();
}

void CustomerEat::Unsubscribe() {
    if (ItemHoarder* h = st.subscribedTo.get(); h && st.subscription) h->ItemAddEvent.Unsubscribe(st.subscription);
    st.subscription = 0;
    st.subscribedTo = engine::Ref<ItemHoarder>();
}

void CustomerEat::ActivateUI(const CustomerPickData& data) {
    ShowBubbles(true);
    Table* table = data.table.get();
    ItemType* type = table ? table->Type() : nullptr;
    if (engine::Image* img = icon_img.get(); img && type)
        if (auto* sprite = dynamic_cast<engine::Sprite*>(type->Icon)) img->SetSprite(sprite);
}

void CustomerEat::ShowBubbles(bool show) {
    if (engine::GameObject* g = thoughUI_go.get()) g->SetActive(show);
    if (engine::GameObject* g = foodUI.get()) g->SetActive(show);
}

void CustomerEat::UpdateText() {
    if (engine::Text* t = count_txt.get())
        t->SetText(std::to_string(st.pickedCount) + "/" + std::to_string(st.currentTable.count));
}

bool CustomerEat::TakeOne() {
    SitPoint* sit = st.currentSit.get();
    ItemHoarder* food = sit ? sit->TableFood.get() : nullptr;
    engine::Transform* hold = foodHoldPoint.get();
    if (!food || food->ItemCount() < 1) return false;
    ItemTransfer* item = food->GetItem();
    if (!item) return false;
    const engine::Vector3 base = hold ? hold->Position() : transform().Position();
    const engine::Vector3 target = base + st.foodCurrentOffset;
    const engine::Vector3 facing = hold ? hold->Forward() : engine::kForward;
    engine::Ref<CustomerEat> self(this);
    item->Goto([target] { return target; },
               [self](ItemTransfer* landed) {
                   if (self && self->gameObject()->ActiveInHierarchy())
                       self->onItemDrop(landed);
                   else
                       landed->DeactivateObject();
               },
               facing, 1.f);
    st.pickedCount += 1;
    st.foodCurrentOffset += engine::kUp * item->height;
    return true;
}

void CustomerEat::PickFood() {
    if (st.eating || st.currentPick.IsRunning()) return;
    st.currentPick = StartRoutine(PickRoutine());
}

engine::Routine CustomerEat::PickRoutine() {
    co_await engine::Seconds{pickRate};
    while (st.pickedCount < st.currentTable.count) {
        if (!TakeOne()) co_return;  // the next item added starts a new round
        UpdateText();
        if (st.pickedCount >= st.currentTable.count) break;
        co_await engine::Seconds{pickRate};
    }
    Unsubscribe();
}

void CustomerEat::PickFoodVIP() {
    if (st.stopped) return;
    // Only the pending stop is called off; the bites must go on.
    CancelInvoke("StopPickVIP");
    if (st.currentPick.IsRunning()) return;
    st.currentPick = StartRoutine(PickRoutineVIP());
}

engine::Routine CustomerEat::PickRoutineVIP() {
    co_await engine::Seconds{pickRate};
    while (true) {
        SitPoint* sit = st.currentSit.get();
        ItemHoarder* food = sit ? sit->TableFood.get() : nullptr;
        if (!food || food->ItemCount() < 1 || st.pickedCount >= st.currentTable.count) {
            if (st.pickedCount >= minPick) Invoke("StopPickVIP", kVipStopDelay);
            co_return;
        }
        TakeOne();
        co_await engine::Seconds{pickRate};
    }
}

void CustomerEat::StopPickVIP() {
    if (st.stopped) return;
    st.stopped = true;
    CancelInvoke("StopPickVIP");
    if (st.currentPick.IsRunning()) StopRoutine(st.currentPick);
    Unsubscribe();
    Table* table = st.currentTable.table.get();
    ItemType* type = table ? table->Type() : nullptr;
    const int price = type ? type->Price : 0;
    PickPriceCallback.Invoke(st.pickedCount * price);
    StartEating();
}

void CustomerEat::onItemDrop(ItemTransfer* item) {
    st.foods.emplace_back(item);
    if (engine::Transform* hold = foodHoldPoint.get()) item->transform().SetParent(hold, true);
    if (static_cast<int>(st.foods.size()) < st.currentTable.count) return;
    if (st.isVIP) {
        // The last wanted item is in: stop taking food, report and eat, once.
        StopPickVIP();
        return;
    }
    if (st.currentPick.IsRunning()) StopRoutine(st.currentPick);
    StartEating();
}

void CustomerEat::StartEating() {
    if (st.eating) return;
    st.eating = true;
    if (engine::Animator* a = anim.Get().get()) a->SetBool("Eat", true);
    ShowBubbles(false);
    if (st.foods.empty()) {
        // Nothing reached the stack (a VIP whose food was all taken): done.
        Invoke("Eat", 0.f);
        return;
    }
    const float p = eatRate * st.eatdurationMultuplier;
    InvokeRepeating("Eat", p, p);
}

void CustomerEat::EatOne() {
    if (!st.eating) return;
    while (!st.foods.empty() && !st.foods.back()) st.foods.pop_back();
    if (!st.foods.empty()) {
        ItemTransfer* item = st.foods.back().get();
        st.foods.pop_back();
        if (!st.isVIP)
            if (SitPoint* sit = st.currentSit.get()) sit->SpawnTrash(item->position());
        item->DeactivateObject();
        if (!st.foods.empty()) return;
    }
    if (engine::Animator* a = anim.Get().get()) a->SetBool("Eat", false);
    CancelInvoke("Eat");
    st.eating = false;
    st.eatdurationMultuplier = 1.f;
    Callback done = std::move(st.finishCallBack);
    st.finishCallBack = nullptr;
    Glide(GlideLocal(st.foodHoldBasePos));
    if (done) done();
}

void CustomerEat::Glide(engine::Routine r) {
    if (st.currentPosSet.IsRunning()) StopRoutine(st.currentPosSet);
    st.currentPosSet = StartRoutine(std::move(r));
}

engine::Routine CustomerEat::GlideWorld(engine::Vector3 target) {
    engine::Transform* hold = foodHoldPoint.get();
    if (!hold) co_return;
    const engine::Vector3 from = hold->Position();
    float elapsed = 0.f;
    while (elapsed < kGlideTime) {
        co_await engine::EndOfFrame{};
        elapsed += engine::Time::DeltaTime();
        if (engine::Transform* h = foodHoldPoint.get()) h->SetPosition(engine::math::Lerp(from, target, elapsed / kGlideTime));
    }
    if (engine::Transform* h = foodHoldPoint.get()) h->SetPosition(target);
}

engine::Routine CustomerEat::GlideLocal(engine::Vector3 target) {
    engine::Transform* hold = foodHoldPoint.get();
    if (!hold) co_return;
    const engine::Vector3 from = hold->LocalPosition();
    float elapsed = 0.f;
    while (elapsed < kGlideTime) {
        co_await engine::EndOfFrame{};
        elapsed += engine::Time::DeltaTime();
        if (engine::Transform* h = foodHoldPoint.get())
            h->SetLocalPosition(engine::math::Lerp(from, target, elapsed / kGlideTime));
    }
    if (engine::Transform* h = foodHoldPoint.get()) h->SetLocalPosition(target);
}

void CustomerEat::Operations(engine::OperationTable& ops) {
    ops.Add("Eat", &CustomerEat::EatOne);
    ops.Add("CheckLine", &CustomerEat::CheckLine);
    ops.Add("StopPickVIP", &CustomerEat::StopPickVIP);
    ops.Add("SetFastEat", &CustomerEat::SetFastEat);
}

void CustomerEat::Fields(engine::FieldVisitor& v) {
    v.Field("foodHoldPoint", foodHoldPoint);
    v.Field("eatRate", eatRate);
    v.Field("pickRate", pickRate);
    v.Field("foodUI", foodUI);
    v.Field("thoughUI_go", thoughUI_go);
    v.Field("count_txt", count_txt);
    v.Field("icon_img", icon_img);
    v.Field("minPick", minPick);
}

}  // namespace game
