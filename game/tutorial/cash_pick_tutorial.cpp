#include "game/tutorial/cash_pick_tutorial.h"

#include "game/economy/cash_stack.h"

namespace game {

void CashPickTutorial::OnTutorialTargeted() {
    State& s = st;
    s.picked = false;
    // Added to a copy of a template that holds the stack, the step takes the stack under it.
    if (!targetStack) targetStack = engine::Ref<CashStack>(GetComponentInChildren<CashStack>(true));
    CashStack* stack = targetStack.get();
    if (!stack) return;
    s.stackPos = stack->CenterPoint();
    s.stackPos.y = 0.f;
    s.watching = true;
    stack->OnStackAdd.Add(this, &CashPickTutorial::CheckCash);
    stack->ActivateCollider(false);
    CheckCash();
}

void CashPickTutorial::CheckCash() {
    State& s = st;
    CashStack* stack = targetStack.get();
    if (!s.watching || !stack || stack->CashAmount < targetCashAmount) return;
    s.watching = false;
    stack->OnStackAdd.Remove(this, &CashPickTutorial::CheckCash);
    RaiseStart();
    PointerActivation(true);
    stack->ActivateCollider(true);
    s.waitingForPickup = true;
    stack->OnStackDeplete.Add(this, &CashPickTutorial::OnDeplete);
}

void CashPickTutorial::OnDeplete() {
    State& s = st;
    if (!s.waitingForPickup) return;
    s.waitingForPickup = false;
    if (CashStack* stack = targetStack.get()) stack->OnStackDeplete.Remove(this, &CashPickTutorial::OnDeplete);
    s.picked = true;
    RaiseProgress();
    RaiseComplete();
}

void CashPickTutorial::Fields(engine::FieldVisitor& v) {
    v.Field("targetStack", targetStack);
    v.Field("TutIcon", TutIcon);
    v.Field("targetCashAmount", targetCashAmount);
}

}  // namespace game
