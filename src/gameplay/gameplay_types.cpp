/*
 * Makes the gameplay components known to the scene system's type registry, in one function that
 * the program calls with the registry to fill. Each class is paired with a text name, and the
 * template call needs the full class definition, which is why every component's header is included
 * here.
 */
#include "gameplay/gameplay_types.h"

#include "gameplay/arrow_carrier.h"
#include "gameplay/balance_display.h"
#include "gameplay/camera_mount.h"
#include "gameplay/career_mode.h"
#include "gameplay/check_point_collect.h"
#include "gameplay/checkpoint.h"
#include "gameplay/checkpoint_controller.h"
#include "gameplay/convert_button_look.h"
#include "gameplay/deduction_count.h"
#include "gameplay/free_mode.h"
#include "gameplay/game_manager.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/ignore.h"
#include "gameplay/look_at_target_controller.h"
#include "gameplay/missed_ring_hint.h"
#include "gameplay/my_look_at.h"
#include "gameplay/offscreen_marker.h"
#include "gameplay/ring_fade.h"
#include "gameplay/speed_readout.h"
#include "gameplay/stunts_count.h"
#include "gameplay/tutorial_mode.h"
#include "gameplay/waypoint_follower.h"
#include "gameplay/world_boundary.h"
#include "platform/scene/type_registry.h"

namespace sky {

// A new gameplay component needs its include above and a line here. Each name repeats its class
// name letter for letter, including the small first letter of myLookAt. CheckPointCollect and
// Checkpoint differ in the case of the P and are separate types, so a name must be copied exactly.
void registerGameplayTypes(TypeRegistry& types) {
    types.add<GameManager>("GameManager");
    types.add<CheckPointCollect>("CheckPointCollect");
    types.add<Ignore>("Ignore");
    types.add<GamePlayManager>("GamePlayManager");
    types.add<myLookAt>("myLookAt");
    types.add<Checkpoint>("Checkpoint");
    types.add<CheckpointController>("CheckpointController");
    types.add<LookAtTargetController>("LookAtTargetController");
    types.add<CareerMode>("CareerMode");
    types.add<FreeMode>("FreeMode");
    types.add<TutorialMode>("TutorialMode");
    types.add<CameraMount>("CameraMount");
    types.add<BalanceDisplay>("BalanceDisplay");
    types.add<SpeedReadout>("SpeedReadout");
    types.add<ConvertButtonLook>("ConvertButtonLook");
    types.add<RingFade>("RingFade");
    types.add<OffscreenMarker>("OffscreenMarker");
    types.add<StuntsCount>("StuntsCount");
    types.add<DeductionCount>("DeductionCount");
    types.add<WaypointFollower>("WaypointFollower");
    types.add<WorldBoundary>("WorldBoundary");
    types.add<ArrowCarrier>("ArrowCarrier");
    types.add<MissedRingHint>("MissedRingHint");
}

}  // namespace sky
