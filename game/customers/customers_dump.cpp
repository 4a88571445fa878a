#include "game/customers/customers_dump.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/runtime.h"
#include "game/customers/behaviour.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/navigation_movement.h"
#include "game/customers/reception.h"

namespace game {

void DumpCustomers(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json list = nlohmann::json::array();
    int active = 0, vip = 0;
    double longestVisit = 0;
    for (BehaviourManager* m : runtime.FindObjectsOfType<BehaviourManager>()) {
        if (!m->gameObject()->ActiveInHierarchy()) continue;
        Behaviour_Sit* sit = m->Step<Behaviour_Sit>();
        const bool isVip = sit && sit->isVIP;
        (isVip ? vip : active) += 1;
        Behaviour* step = m->CurrentBehaviour();
        const engine::Vector3 p = m->transform().Position();
        longestVisit = std::max(longestVisit, m->VisitAge());
        list.push_back({{"step", step ? step->ClassInfo().name : std::string()},
                        {"position", {p.x, p.y, p.z}},
                        {"vip", isVip},
                        {"age", m->VisitAge()},
                        {"stalled", m->GetComponent<NavigationMovement>() ? m->GetComponent<NavigationMovement>()->Stalled() : 0.f}});
    }
    dump["customers"] = {{"active", active},
                         {"vip", vip},
                         {"served", Reception::ServedTotal.get()},
                         {"servedInScene", Reception::ServedInScene.get()},
                         {"paid", Reception::PaidTotal.get()},
                         {"longestStall", NavigationMovement::LongestStall.get()},
                         {"longestVisit", longestVisit},
                         {"list", list}};
}

}  // namespace game
