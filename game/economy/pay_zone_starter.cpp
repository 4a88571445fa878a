#include "game/economy/pay_zone_starter.h"

#include "engine/core/log.h"
#include "engine/math/bounds.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "game/core/lifecycle.h"
#include "game/items/item_type.h"

namespace game {

std::string PayZoneStarter::Key() const {
    const SaveKey* key = GetComponent<SaveKey>();
    if (!key) return {};
    const std::string& world = LevelLoad::WorldKey;
    return world + key->GetKey();
}

void PayZoneStarter::Created() {
    if (!collector)
        collector = engine::Ref<ResourceCollector>(GetComponentInChildren<ResourceCollector>(true));
    std::string k = Key();
    if (k.empty()) {
        engine::Log::Error("PayZoneStarter on '" + Name() +
                           "': no SaveKey on its object (expected one, so progress can be kept)");
    }
    // Restored only when the first line's key is there; otherwise the authored price stands.
    if (!k.empty() && !resource.empty() && resource[0].type &&
        engine::Prefs::HasKey(k + resource[0].type->Name)) {
        bool allPaid = true;
        for (UnlockResource& r : resource) {
            if (!r.type) continue;
            r.Count = engine::Prefs::GetInt(k + r.type->Name, r.Count);
            if (r.Count > 0) allPaid = false;
        }
        finished = allPaid;
    }
    if (!finished) LevelLoad::OnSaveData().Add(this, &PayZoneStarter::Save);
}

void PayZoneStarter::Started() {
    ResourceCollector* zone = collector.get();
    if (finished) {
        SwitchTargets(true);
        if (zone) zone->gameObject()->SetActive(false);
        return;
    }
    SwitchTargets(false);
    if (!zone) {
        engine::Log::Error("PayZoneStarter on '" + Name() +
                           "': no ResourceCollector to open (expected one under it)");
        return;
    }
    zone->gameObject()->SetActive(true);
    engine::Ref<PayZoneStarter> self(this);
    zone->Initiate(resource, [self] {
        if (PayZoneStarter* s = self.get()) s->OnFinish();
    });
}

int PayZoneStarter::Owed(ItemType* type) const {
    if (finished) return 0;
    if (const ResourceCollector* zone = collector.get(); zone && zone->HasRequirement())
        return zone->LeftAmount(type);
    for (const UnlockResource& r : resource)
        if (r.type == type) return r.Count;
    return 0;
}

void PayZoneStarter::Save() {
    std::string k = Key();
    if (k.empty()) return;
    for (const UnlockResource& r : resource)
        if (r.type) engine::Prefs::SetInt(k + r.type->Name, Owed(r.type));
}

void PayZoneStarter::OnFinish() {
    finished = true;
    // Kept at once: a purchase must not wait for the next save signal.
    Save();
    LevelLoad::OnSaveData().Remove(this, &PayZoneStarter::Save);
    if (ResourceCollector* zone = collector.get()) zone->gameObject()->SetActive(false);
    SwitchTargets(true);
}

void PayZoneStarter::SwitchTargets(bool on) {
    engine::Bounds area;
    bool any = false;
    for (auto& t : targets) {
        engine::GameObject* g = t.get();
        if (!g) continue;
        g->SetActive(on);
        std::vector<engine::Collider*> colliders;
        g->GetComponentsInChildren(colliders, true);
        for (engine::Collider* c : colliders) {
            if (!any) {
                area = c->Bounds();
                any = true;
            } else {
                area.Encapsulate(c->Bounds());
            }
        }
    }
    // What was switched on may stand in the walkers' way now.
    if (any && on)
        if (auto* nav = engine::Runtime::Get().GetSubsystem<engine::NavSystem>()) nav->RequestRebuild(area);
}

void PayZoneStarter::Fields(engine::FieldVisitor& v) {
    v.Field("collector", collector);
    v.Field("resource", resource);
    v.Field("targets", targets);
}

}  // namespace game
