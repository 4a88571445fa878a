#include "game/economy/cash_stack.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/vibration.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "game/core/lifecycle.h"
#include "game/core/scriptable_values.h"
#include "game/ui/settings.h"
#include "game/economy/collectible.h"
#include "game/economy/pickup_item_cash.h"
#include "game/economy/ui_collectible_helper.h"
#include "game/items/container.h"
#include "game/items/inventory.h"

namespace game {

namespace {
constexpr int kVibrationMs = 30;
// From this many visible pieces on, a collection ticks at twice the rate.
constexpr float kFastCount = 300.f;
}  // namespace

int CashStack::Capacity() const {
    return std::max(cellsCount.x, 0) * std::max(cellsCount.y, 0) * std::max(cellsCount.z, 0);
}

void CashStack::Created() {
    Space = GridSpace(engine::Vector3(0.f), cellsCount, size, transform().Rotation(), 0.f);
    MaxCount = Capacity();
}

void CashStack::Started() {
    MaxCount = Capacity();
    // A full stack and a batch in flight, pooled at load rather than piece by piece in play.
    if (PickupItem_Cash* templ = cashTemplate.get())
        templ->PreLoad(MaxCount + std::max(templ->InitialPoolSize(), 1));
    if (!currencyInventory)
        engine::Log::Error("CashStack '" + Name() +
                           "': currencyInventory is not set (expected an Inventory); its cash cannot be collected");
    Restore();
    // Subscribed only now: a save before the restore would overwrite the kept amount.
    LevelLoad::OnSaveData().Add(this, &CashStack::Save);
    if (ps) Invoke("Sparkle", engine::Random::Range(0.2f, 1.f));
}

std::string CashStack::StackKey() const {
    SaveKey* k = cashKey.get();
    return k ? LevelLoad::WorldKey.get() + k->GetKey() : std::string();
}

void CashStack::Restore() {
    restored = true;
    // Kept for the saves, which come all through play.
    savedKey = StackKey();
    const std::string& key = savedKey;
    if (key.empty()) {
        engine::Log::Warning("CashStack '" + Name() + "': cashKey is not set; its cash is not kept across restarts");
        return;
    }
    if (!engine::Prefs::HasKey(key)) return;
    int amount = engine::Prefs::GetInt(key, 0);
    if (amount < 0) {
        engine::Log::Warning("CashStack '" + Name() + "': stored amount under \"" + key + "\" is " +
                             std::to_string(amount) + " (expected 0 or more); starting empty");
        amount = 0;
    }
    PickupItem_Cash* templ = cashTemplate.get();
    const int value = templ ? templ->CashValue : 0;
    const int wanted = value > 0 ? std::min(amount / value, MaxCount.Get()) : 0;
    int shown = 0;
    for (; shown < wanted; ++shown) {
        engine::Vector3 p = GetPos();
        PickupItem_Cash* piece = NewPiece(p, p, value);
        if (!piece) break;
        AddCash(piece);
    }
    // What the pieces do not show, the remainder too, is kept as a number.
    const int rest = amount - shown * value;
    if (rest > 0) {
        StoredAmount += rest;
        CashAmount += rest;
    }
    // The key stays: the next save overwrites it, and until then it still
    // holds what this stack holds.
}

void CashStack::Save() {
    if (!restored) return;
    if (!savedKey.empty()) engine::Prefs::SetInt(savedKey, CashAmount);
}

PickupItem_Cash* CashStack::NewPiece(engine::Vector3 from, engine::Vector3 to, int value) {
    PickupItem_Cash* templ = cashTemplate.get();
    if (!templ) return nullptr;
    return dynamic_cast<PickupItem_Cash*>(templ->Create(from, to, value, nullptr, transform().Forward()));
}

engine::Vector3 CashStack::GetPos() {
    engine::Vector3 p = transform().Position() + Space.GetPos(PosIndex);
    PosIndex = std::min(PosIndex + 1, std::max(MaxCount - 1, 0));
    return p;
}

void CashStack::AddCash(PickupItem_Cash* target) {
    if (!target) return;
    const int v = target->Value();
    if (ShownCount() < MaxCount) {
        Cashes.emplace_back(target);
    } else {
        StoredAmount += v;
        target->Deactive();
    }
    CashAmount += v;
    OnStackAdd.Invoke();
}

engine::Vector3 CashStack::CenterPoint() const {
    return transform().Position() + engine::Vector3(1.f, 0.f, 0.f) * (size.x * float(cellsCount.x) * 0.5f) -
           engine::Vector3(0.f, 0.f, 1.f) * (size.z * float(cellsCount.z) * 0.5f);
}

void CashStack::ActivateCollider(bool active) {
    if (engine::Collider* c = col.get()) c->SetEnabled(active);
}

void CashStack::TriggerEntered(engine::Collider& other) {
    TryCollect(other);
}
void CashStack::TriggerStayed(engine::Collider& other) {
    TryCollect(other);
}

void CashStack::TryCollect(engine::Collider& other) {
    // Money kept only as a number (a restored remainder) is collected too.
    if (IsCollecting() || (Cashes.empty() && StoredAmount < 1)) return;
    Container* c = Container::Of(other);
    if (!c || !c->IsPickupAllowed) return;
    // Without somewhere to put it, the money stays on the stack.
    if (!currencyInventory || !cashTemplate || !cashTemplate->ItemType) return;
    // The player's vibration switch silences this pulse too.
    if (Setting::isVibrationOn) engine::Vibration::Vibrate(kVibrationMs);
    CurrentDeplete = StartRoutine(Deplete());
}

engine::Routine CashStack::Deplete() {
    const float count = float(ShownCount());
    const float tick = depleteRate + (0.5f * depleteRate - depleteRate) * std::clamp(count / kFastCount, 0.f, 1.f);
    ItemType* money = cashTemplate->ItemType;
    if (StoredAmount >= 1) {
        currencyInventory->TryAdd(money, StoredAmount);
        CashAmount -= StoredAmount;
        StoredAmount = 0;
    }
    while (true) {
        std::erase_if(Cashes.Get(), [](const engine::Ref<PickupItem_Cash>& r) { return !r; });
        if (Cashes.empty()) break;
        PickupItem_Cash* piece = Cashes.back().get();
        Cashes.pop_back();
        const int v = piece->Value();
        currencyInventory->TryAdd(money, v);
        PosIndex = std::max(PosIndex - 1, 0);
        // Already credited: the icon carries nothing.
        if (cashUICollectible && cashCollectPoint) {
            Collectible* icon = UICollectibleHelper::CollectUIItem(
                cashUICollectible.get(), piece->transform().Position(), cashCollectPoint->position(), 0, nullptr, 0.f,
                0.f);
            // The note's own icon, as the counter shows it.
            if (icon && cashTemplate && cashTemplate->ItemType)
                if (auto* sprite = dynamic_cast<engine::Sprite*>(cashTemplate->ItemType->Icon)) icon->SetIcon(sprite);
        }
        piece->Deactive();
        CashAmount -= v;
        co_await engine::Seconds{tick};
    }
    OnStackDeplete.Invoke();
    CurrentDeplete.Reset();
}

void CashStack::Sparkle() {
    const int n = ShownCount();
    if (n >= 1 && ps)
        ps->Play(transform().Position() + Space.GetPos(engine::Random::Index(n)), -1.f, true);
    const float f = 1.f - 0.5f * float(std::min(n, 60) / 60);
    Invoke("Sparkle", f * engine::Random::Range(0.2f, 1.f));
}

void CashStack::Tick() {
    if (engine::Input::KeyboardPresent() && engine::Input::GetKeyDown(SDLK_c)) AddDevCash();
}

void CashStack::AddDevCash() {
    engine::Vector3 to = GetPos();
    // Added at once, before it lands.
    if (PickupItem_Cash* piece = NewPiece(transform().Position(), to, 1)) AddCash(piece);
}

void CashStack::Fields(engine::FieldVisitor& v) {
    v.Field("cellsCount", cellsCount);
    v.Field("size", size);
    v.Field("depleteRate", depleteRate);
    v.Field("cashTemplate", cashTemplate);
    v.Field("cashUICollectible", cashUICollectible);
    v.Field("cashCollectPoint", cashCollectPoint);
    v.Field("cashKey", cashKey);
    v.Field("currencyInventory", currencyInventory);
    v.Field("hasCapacity", hasCapacity);
    v.Field("col", col);
    v.Field("ps", ps);
}

}  // namespace game
