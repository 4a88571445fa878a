#include "game/economy/ui_collectible_helper.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/economy/collectible.h"

namespace game {

void UICollectibleHelper::Created() {
    Instance.Set(this);
}

void UICollectibleHelper::Started() {
    Refresh();
}

void UICollectibleHelper::Destroyed() {
    Instance.Release(this);
}

bool UICollectibleHelper::Refresh() {
    UICollectibleHelper* self = Instance;
    if (!self) return false;
    engine::Camera* camera = self->Targetcam.get();
    if (!camera) camera = engine::Camera::Main();
    cam = engine::Ref<engine::Camera>(camera);
    engine::Canvas* canvas = self->GetComponent<engine::Canvas>();
    if (!canvas) canvas = self->GetComponentInParent<engine::Canvas>();
    engine::Transform& t = canvas ? canvas->transform() : self->transform();
    _transform = engine::Ref<engine::Transform>(&t);
    canvasPos = t.Position();
    canvasSize = t.LossyScale();
    if (canvas) canvasRect = canvas->CanvasRect();
    return camera && canvas;
}

engine::Vector3 UICollectibleHelper::ProjectOnScreen(engine::Vector3 Worldpos) {
    engine::Camera* camera = cam.get().get();
    if (!camera) return engine::Vector3(0.f);
    engine::Vector3 v = camera->WorldToViewportPoint(Worldpos);
    const engine::Rect& r = canvasRect;
    return {v.x * r.width - r.width / 2.f, v.y * r.height - r.height / 2.f, v.z};
}

engine::Vector3 UICollectibleHelper::TransformToCanvas(engine::Vector3 WorldPos) {
    engine::Vector3 p = canvasPos, s = canvasSize;
    return {s.x != 0.f ? (WorldPos.x - p.x) / s.x : 0.f, s.y != 0.f ? (WorldPos.y - p.y) / s.y : 0.f, 0.f};
}

Collectible* UICollectibleHelper::CollectUIItem(Collectible* uiItem, engine::Vector3 worldPos,
                                                engine::Vector3 targetpos, int amount,
                                                std::function<void(int)> callBack, float startDelay,
                                                float delay) {
    engine::Transform* parent = Refresh() ? _transform.get().get() : nullptr;
    Collectible* icon = nullptr;
    if (uiItem && parent) {
        engine::Vector3 start = ProjectOnScreen(worldPos);
        engine::Vector3 end = TransformToCanvas(targetpos);
        icon = uiItem->Create(parent, start, {end.x, end.y, 0.f}, amount, std::move(callBack), startDelay,
                              delay);
    } else if (callBack) {
        // Nothing can fly: what the icon would have carried arrives now.
        callBack(amount);
    }
    return icon;
}

}  // namespace game
