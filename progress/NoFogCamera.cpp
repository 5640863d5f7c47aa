/*
 * Brackets one camera's drawing with a save and a restore of the shared fog switch; the two
 * callbacks work as a pair.
 */
#include "progress/NoFogCamera.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/RenderView.h"

namespace gk {

void NoFogCamera::onPreRender() {
    Fog& fog = engine().renderSettings().fog;
    // Saved before the overwrite, or onPostRender would put back AllowFog instead.
    FogOn = fog.enabled;
    fog.enabled = AllowFog;
}

void NoFogCamera::onPostRender() { engine().renderSettings().fog.enabled = FogOn; }

void NoFogCamera::describe(Fields<NoFogCamera>& f) {
    f.value("AllowFog", &NoFogCamera::AllowFog);
    f.value("FogOn", &NoFogCamera::FogOn);
}

} // namespace gk

GK_COMPONENT(NoFogCamera)
