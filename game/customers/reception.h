#pragma once
// A desk with a ticketed line on a curved row of slots. It serves the head
// of the line while someone works it, and takes payments as cash.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

class AITask_Reception;
class CashStack;
class PickupItem_Cash;

class Reception : public engine::Component {
public:
    using Callback = engine::InlineFunction<void()>;
    // The bill is thrown in pieces of this value when no piece is authored.
    static constexpr int kPieceValue = 5;

    engine::Ref<CashStack> Stack;
    engine::Ref<engine::Transform> receptionPoint;
    engine::Ref<engine::Transform> workerStandPoint;
    engine::Ref<engine::Transform> queenPoint;
    float lineEndX = 0.f;
    float lineEndZ = 0.f;
    float curveAmount = 2.f;
    float startDistance = 1.f;
    bool TutorialMode = false;
    float CoinMultiplier = 1.f;
    // The pieces a payment is thrown in, seconds between two, and where they start from.
    engine::Ref<PickupItem_Cash> cashTemplate;
    float cashDropRate = 0.08f;
    engine::Ref<engine::Transform> coinDropPoint;

    engine::Event<> UpdatePositionEvent;
    engine::Event<int> NumberReceptionFinished;
    engine::Event<> CustomerEnterEvent;
    // Raised with the value of each piece of a payment as it is thrown.
    engine::Event<int> CashThrowEvent;

    // Cash that reached the desks' stacks (or was thrown, at a desk without
    // one), and customers who paid and left.
    static inline engine::PerWorld<int> PaidTotal{0};
    static inline engine::PerWorld<int> ServedTotal{0};
    // Those served since the scene that is loaded now came: a world loaded
    // again in the run counts afresh.
    static inline engine::PerScene<int> ServedInScene{0};

    virtual int maximum() const { return 7; }
    virtual bool ReceptExtraCondition() { return true; }
    virtual void ReceptionFinished(int number);
    virtual void SendCustomer();

    bool IsCustomerStanding() const { return st.maxNum - st.currentNum > 0; }
    bool hasSpace() const { return st.maxNum - st.currentNum < maximum(); }
    int CurrentNum() const { return st.currentNum; }
    int MaxNum() const { return st.maxNum; }
    bool CanRecept() const { return st.canRecept; }
    bool IsBlocked() const { return st.isBlocked; }
    bool IsThrowing() const { return st.throwing > 0; }
    engine::Vector3 WorkerStandPos() const;
    engine::Vector3 QueenStandPos() const;
    const std::vector<engine::Vector3>& StandPoints();

    // A ticket for the customer on `owner`; one who goes away while in line
    // is skipped when its turn comes.
    int GetNumber(engine::Component* owner = nullptr);
    // The slot of a ticket; tickets past the last slot wait at the last one.
    engine::Vector3 GetPosition(int number);
    void OnPlayerEnter(bool enter);
    // A hired receptionist takes the desk: it is worked from now on and throws the payments.
    void ActivateReceptionist(AITask_Reception* r);
    // The receptionist, while its worker is still there.
    AITask_Reception* Receptionist() const;
    void ThrowCoin(int value, Callback finishCallback);
    // One piece of a payment, from `piece`'s pool, thrown from `start` into the stack.
    void ThrowPiece(int value, PickupItem_Cash* piece, engine::Vector3 start);
    void SetTutorialMode(bool mode) { TutorialMode = mode; }
    void SetCoinMultiplier(float m) { CoinMultiplier = m; }
    // The amount a payment of `value` brings at this desk.
    int CoinsFor(int value) const;
    static void CustomerLeft() {
        ServedTotal = ServedTotal.get() + 1;
        ServedInScene = ServedInScene.get() + 1;
    }

    void Started() override;
    void Tick() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override;

protected:
    static void AddOperations(engine::OperationTable& ops);

private:
    void BuildStandPoints();
    bool HeadGone();
    engine::Routine Throw(int amount, Callback done);

    struct State {
        int currentNum = 0;
        int maxNum = 0;
        bool canRecept = false;
        bool isBlocked = false;
        int throwing = 0;
        std::vector<engine::Vector3> standPoints;
        // Ticket and holder; a short list that keeps its capacity.
        std::vector<std::pair<int, engine::Ref<engine::Component>>> owners;
        engine::Ref<AITask_Reception> receptionist;
        bool playerIn = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
