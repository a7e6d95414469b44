/*
 * Calls each library's registration list in turn and then asks the engine's own command sets and
 * the tracking session for their class info.
 */
#include "engine/engine_classes.h"

#include "audio/music/music_classes.h"
#include "engine/exec.h"
#include "engine/renderer_exec.h"
#include "engine/rtti_system_exec.h"
#include "engine/sound_exec.h"
#include "featurepack/tracking/event_tracking_session.h"
#include "hierarchy/hierarchy_classes.h"
#include "input/input_classes.h"
#include "reflection/reflection_classes.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "tools/tools_classes.h"
#include "widgets/widgets_classes.h"

namespace Velto {

void RegisterEngineClasses() {
    RegisterReflectionClasses();
    RegisterHierarchyClasses();
    RegisterInputClasses();
    RegisterSceneClasses();
    RegisterWidgetsClasses();
    RegisterScriptingClasses();
    RegisterMusicClasses();
    RegisterToolsClasses();
    // These four console command sets are in no library's list, so they are named here one by one.
    // Asking for the class info is enough; the returned reference is dropped.
    exec::StaticClassInfo();
    CRTTISystemExec::StaticClassInfo();
    CSoundExec::StaticClassInfo();
    CRendererExec::StaticClassInfo();
    // The project makes the session object by its class name.
    CEventTrackingSession::StaticClassInfo();
}

} // namespace Velto
