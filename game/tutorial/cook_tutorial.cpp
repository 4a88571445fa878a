#include "game/tutorial/cook_tutorial.h"

#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"
#include "game/stations/factory.h"

namespace game {

engine::Vector3 CookTutorial::BasePoint() const {
    const Factory* f = targetFactory.get();
    const ItemHoarder* in = f ? f->Material() : nullptr;
    return in ? in->transform().Position() : transform().Position();
}

std::string CookTutorial::EventName() const {
    const Factory* f = targetFactory.get();
    const ItemHoarder* out = f ? f->Product() : nullptr;
    const ItemType* type = out ? out->Type() : nullptr;
    return "Cook" + (type ? type->Name : std::string());
}

void CookTutorial::OnTutorialTargeted() {
    State& s = st;
    Factory* f = targetFactory.get();
    if (!f) {
        RaiseStart();
        RaiseComplete();
        return;
    }
    f->SetSpeedMulitplier(kFastSpeed);
    f->ItemProduceEvent.Add(this, &CookTutorial::onProduce);
    s.producing = true;
    if (ItemHoarder* in = f->Material()) {
        in->ItemAddEvent.Add(this, &CookTutorial::onDropMaterial);
        s.dropping = true;
    }
    s.produceCount = f->CurrentProductCount();
    RaiseStart();
    // Products already waiting may be enough.
    if (s.produceCount >= requiredCount) {
        s.producing = false;
        f->ItemProduceEvent.Remove(this, &CookTutorial::onProduce);
        RaiseComplete();
    }
}

void CookTutorial::onProduce() {
    State& s = st;
    if (!s.producing) return;
    s.produceCount += 1;
    if (s.produceCount >= requiredCount) {
        s.producing = false;
        if (Factory* f = targetFactory.get()) f->ItemProduceEvent.Remove(this, &CookTutorial::onProduce);
        RaiseComplete();
    } else if (HasProgressListeners()) {
        RaiseProgress();
    }
}

void CookTutorial::onDropMaterial() {
    State& s = st;
    if (!s.dropping) return;
    s.dropedCount += 1;
    if (s.dropedCount < requiredCount) return;
    s.dropping = false;
    if (Factory* f = targetFactory.get()) {
        f->SetSpeedMulitplier(1.f);
        if (ItemHoarder* in = f->Material()) in->ItemAddEvent.Remove(this, &CookTutorial::onDropMaterial);
    }
    PointerActivation(false);
}

void CookTutorial::Fields(engine::FieldVisitor& v) {
    v.Field("targetFactory", targetFactory);
    v.Field("requiredCount", requiredCount);
    v.Field("description", description);
    v.Field("tutIcon", tutIcon);
}

}  // namespace game
