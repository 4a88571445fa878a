#include "game/presentation/register_presentation.h"

#include "engine/content/registry.h"
#include "game/presentation/camera/camera_adjuster.h"
#include "game/presentation/camera/camera_adjuster_update.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_cover.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/presentation/camera/camera_frustum_check.h"
#include "game/presentation/camera/camera_manager.h"
#include "game/presentation/camera/camera_shake.h"
#include "game/presentation/camera/cover_screen_call.h"
#include "game/presentation/camera/screen_cover.h"
#include "game/presentation/camera/shaker.h"
#include "engine/anim/state_behaviour.h"
#include "game/presentation/components/animation_player.h"
#include "game/presentation/components/alpha_setter.h"
#include "game/presentation/components/anim_callback.h"
#include "game/presentation/components/anim_param_randomiser.h"
#include "game/presentation/components/auto_trigger.h"
#include "game/presentation/components/bool_deactivator.h"
#include "game/presentation/components/collision_call.h"
#include "game/presentation/components/fps_display.h"
#include "game/presentation/components/int_based_activator.h"
#include "game/presentation/components/look_at_transform.h"
#include "game/presentation/components/material_tiling.h"
#include "game/presentation/components/particle_rotator.h"
#include "game/presentation/components/proximity_movement.h"
#include "game/presentation/components/proximity_scaler.h"
#include "game/presentation/components/random_pos_generator.h"
#include "game/presentation/components/skin_setter.h"
#include "game/presentation/components/sprite_fill.h"
#include "game/presentation/components/sprite_fill_bar.h"
#include "game/presentation/components/sprite_fill_location.h"
#include "game/presentation/components/target_follower.h"
#include "game/presentation/components/test_ride.h"
#include "game/presentation/components/text_popup.h"
#include "game/presentation/components/text_set_int.h"
#include "game/presentation/components/trigger_call.h"
#include "game/presentation/components/object_activator.h"
#include "game/presentation/components/smooth_parenting.h"
#include "game/presentation/effects/glow_line.h"
#include "game/presentation/effects/glow_manager.h"
#include "game/presentation/effects/mask_maker.h"
#include "game/presentation/effects/post_process_blur.h"
#include "game/presentation/effects/post_process_color.h"
#include "game/presentation/effects/post_process_depth_blur.h"
#include "game/presentation/effects/post_process_depth_color.h"
#include "game/presentation/effects/post_process_sobel.h"
#include "game/presentation/splash/splasher.h"
#include "game/presentation/splash/unlock_pop.h"

namespace game {

void RegisterPresentationTypes() {
    using engine::TypeRegistry;
    // The camera rig and its companions.
    TypeRegistry::RegisterComponent<CameraController>();
    TypeRegistry::RegisterComponent<CameraFocusManager>();
    TypeRegistry::RegisterComponent<CameraManager>();
    TypeRegistry::RegisterComponent<CameraFrustumCheck>();
    TypeRegistry::RegisterComponent<CameraAdjuster>();
    TypeRegistry::RegisterComponent<CameraAdjuster_Update>();
    TypeRegistry::RegisterComponent<CameraCover>();
    TypeRegistry::RegisterComponent<ScreenCover>();
    TypeRegistry::RegisterComponent<CoverScreenCall>();
    TypeRegistry::RegisterComponent<Shaker>();
    TypeRegistry::RegisterComponent<CameraShake>();
    TypeRegistry::RegisterComponent<AnimationPlayer>();
    TypeRegistry::RegisterComponent<ObjectActivator>();
    TypeRegistry::RegisterComponent<SmoothParenting>();
    // Presentation components.
    TypeRegistry::RegisterComponent<ProximityScaler>();
    TypeRegistry::RegisterComponent<ProximityMovement>();
    TypeRegistry::RegisterComponent<spriteFill>();
    TypeRegistry::RegisterComponent<SpriteFillBar>();
    TypeRegistry::RegisterComponent<SpriteFill_Location>();
    TypeRegistry::RegisterComponent<TextPopup>();
    TypeRegistry::RegisterComponent<AlphaSetter>();
    TypeRegistry::RegisterComponent<ParticleRotator>();
    TypeRegistry::RegisterComponent<MaterialTiling>();
    TypeRegistry::RegisterComponent<SkinSetter>();
    TypeRegistry::RegisterComponent<TargetFollower>();
    TypeRegistry::RegisterComponent<LookAtTransform>();
    TypeRegistry::RegisterComponent<TextSet_int>();
    TypeRegistry::RegisterComponent<FPSDisplay>();
    TypeRegistry::RegisterComponent<TestRide>();
    // Scene utilities.
    TypeRegistry::RegisterComponent<BoolDeactivator>();
    TypeRegistry::RegisterComponent<IntBasedActivator>();
    TypeRegistry::RegisterComponent<AnimParamRandomiser>();
    TypeRegistry::RegisterComponent<AnimCallback>();
    TypeRegistry::RegisterComponent<CollisionCall>();
    TypeRegistry::RegisterComponent<TriggerCall>();
    TypeRegistry::RegisterComponent<RandomPosGenerator>();
    engine::StateBehaviours::Register<AutoTrigger>("AutoTrigger");
    // Glow and screen effects.
    TypeRegistry::RegisterComponent<GlowLine>();
    TypeRegistry::RegisterComponent<GlowManager>();
    TypeRegistry::RegisterComponent<MaskMaker>();
    TypeRegistry::RegisterComponent<PostProcess_Blur>();
    TypeRegistry::RegisterComponent<PostProcess_Color>();
    TypeRegistry::RegisterComponent<PostProcess_DepthBlur>();
    TypeRegistry::RegisterComponent<PostProcess_DepthColor>();
    TypeRegistry::RegisterComponent<PostProcess_Sobel>();
    // Tweens.
    TypeRegistry::RegisterComponent<Splasher>();
    TypeRegistry::RegisterComponent<UnlockPop>();
}

}  // namespace game
