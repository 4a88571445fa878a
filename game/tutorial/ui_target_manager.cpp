#include "game/tutorial/ui_target_manager.h"

#include "engine/core/log.h"
#include "game/core/scriptable_values.h"
#include "game/tutorial/ui_targeter.h"

namespace game {

void UITargetManager::Created() {
    if (!targets) return;
    targets->OnValueAdd.Add(this, &UITargetManager::OnTargetAdd);
    targets->OnValueRemoved.Add(this, &UITargetManager::OnTargetRemove);
}

void UITargetManager::Destroyed() {
    if (!targets) return;
    targets->OnValueAdd.Remove(this, &UITargetManager::OnTargetAdd);
    targets->OnValueRemoved.Remove(this, &UITargetManager::OnTargetRemove);
}

UITargeter* UITargetManager::MarkerOf(const engine::Transform* t) const {
    for (const auto& [target, marker] : targeters_dic.Get())
        if (target.get() == t) return marker.get();
    return nullptr;
}

void UITargetManager::OnTargetAdd(engine::Transform* newTarget) {
    if (!newTarget || MarkerOf(newTarget)) return;
    std::erase_if(targetersList, [](const engine::Ref<UITargeter>& r) { return !r; });
    if (targetersList.empty()) {
        engine::Log::Error("UITargetManager '" + Name() + "': no free marker for '" + newTarget->gameObject()->Name() +
                           "'; the pool needs one more");
        return;
    }
    engine::Ref<UITargeter> marker = targetersList.front();
    targetersList.erase(targetersList.begin());
    marker->Activate(newTarget);
    targeters_dic.Get().emplace_back(engine::Ref<engine::Transform>(newTarget), marker);
}

void UITargetManager::OnTargetRemove(engine::Transform* target) {
    auto& dic = targeters_dic.Get();
    for (auto it = dic.begin(); it != dic.end(); ++it) {
        if (it->first.get() != target) continue;
        engine::Ref<UITargeter> marker = it->second;
        dic.erase(it);
        if (marker) {
            marker->Deactive();
            targetersList.push_back(marker);
        }
        return;
    }
}

void UITargetManager::Fields(engine::FieldVisitor& v) {
    v.Field("targets", targets);
    v.Field("targetersList", targetersList);
}

}  // namespace game
