#include "game/stations/factory.h"

#include "engine/core/time.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"
#include "game/stations/table.h"

namespace game {

bool Factory::canProduce() const {
    ItemHoarder* product = product_hoarder.get();
    ItemHoarder* material = material_hoarder.get();
    return product && material && product->HasSpace() && material->HasItem(resourcePerItem);
}

int Factory::CurrentProductCount() const {
    ItemHoarder* product = product_hoarder.get();
    return product ? product->ItemCount() : 0;
}

int Factory::TotalFreeSpace() const {
    ItemHoarder* product = product_hoarder.get();
    ItemHoarder* material = material_hoarder.get();
    if (!product || !material) return 0;
    return material->Max() + resourcePerItem * (product->Max() - product->ItemCount()) - material->ItemCount();
}

void Factory::Unlock(bool unlock) {
    if (engine::GameObject* g = graphic.get()) g->SetActive(unlock);
    if (unlock) Initiate();
    if (unlockBool) unlockBool->SetValue(unlock);
}

void Factory::Initiate() {
    // A second unlock must not register the stockpiles or the table twice.
    if (initiated) {
        CheckForProduction();
        return;
    }
    initiated = true;
    ItemHoarder* product = product_hoarder.get();
    ItemHoarder* material = material_hoarder.get();
    if (product) {
        product->Initiate();
        product->ItemUseEvent.Add(this, &Factory::CheckForProduction);
    }
    if (material) {
        material->Initiate();
        material->ItemAddEvent.Add(this, &Factory::CheckForProduction);
    }
    if (Table* table = connectedTable.get()) table->SetAsReady();
    OnWork(false);
    CheckForProduction();
}

void Factory::CheckForProduction() {
    if (canProduce() && !isProducing()) startProduction();
}

void Factory::startProduction() {
    ItemHoarder* material = material_hoarder.get();
    ItemTransfer* last = nullptr;
    for (int i = 0; i < resourcePerItem; ++i) {
        ItemTransfer* item = material->GetItem();
        if (!item) continue;
        if (last) last->DeactivateObject();
        last = item;
    }
    if (!last) return;
    currentItem = engine::Ref<ItemTransfer>(last);
    timer = 0.f;
    engine::Ref<engine::Transform> point = producePoint;
    engine::Vector3 fallback = transform().Position();
    engine::Vector3 forward = point ? point->Forward() : transform().Forward();
    engine::Ref<Factory> self(this);
    last->Goto([point, fallback] { return point ? point->Position() : fallback; },
               [self](ItemTransfer* landed) {
                   if (self && self->CurrentItem() == landed) self->OnWork(true);
               },
               forward, 1.f);
}

void Factory::Tick() {
    if (!isProducing()) return;
    timer = timer + engine::Time::DeltaTime() * speedMultiplier;
    if (timer >= produceDuration.Value()) produce();
}

void Factory::produce() {
    made = made + 1;
    ItemProduceEvent.Invoke();
    ItemTransfer* item = currentItem.Get().get();
    engine::Vector3 at = item ? item->position() : transform().Position();
    if (item) item->DeactivateObject();
    currentItem = engine::Ref<ItemTransfer>();
    OnWork(false);
    ItemHoarder* product = product_hoarder.get();
    if (ItemTransfer* templ = product ? ItemTransfer::DropOf(product->Type()) : nullptr) {
        ItemTransfer* made = templ->Create(at, engine::kForward);
        // Someone else may have filled the stockpile meanwhile: the product goes home.
        if (made && !product->AddItem(made, true, 0.5f)) made->DeactivateObject();
    }
    Invoke("CheckForProduction", kRestartDelay);
}

void Factory::OnWork(bool work) {
    for (auto& a : anim)
        if (engine::Animator* animator = a.get()) animator->SetBool("Working", work);
    for (auto& p : workPs) {
        engine::ParticleSystem* ps = p.get();
        if (!ps) continue;
        if (work)
            ps->Play(true);
        else
            ps->Stop(true);
    }
}

void Factory::Operations(engine::OperationTable& ops) {
    ops.Add("Unlock", &Factory::Unlock);
    ops.Add("JustUnlocked", &Factory::JustUnlocked);
    ops.Add("SetSpeedMulitplier", &Factory::SetSpeedMulitplier);
    ops.Add("CheckForProduction", &Factory::CheckForProduction);
}

void Factory::Fields(engine::FieldVisitor& v) {
    v.Field("resourcePerItem", resourcePerItem);
    v.Field("producePoint", producePoint);
    v.Field("product_hoarder", product_hoarder);
    v.Field("material_hoarder", material_hoarder);
    v.Field("produceDuration", produceDuration);
    v.Field("unlockBool", unlockBool);
    v.Field("anim", anim);
    v.Field("workPs", workPs);
    v.Field("graphic", graphic);
    v.Field("connectedTable", connectedTable);
    v.Field("speedMultiplier", speedMultiplier);
}

}  // namespace game
