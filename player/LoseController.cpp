/*
 * Gives the panel's buttons three handlers that hand straight over to the engine, registered in
 * describe by name; two load a scene and one quits.
 */
#include "player/LoseController.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"

namespace gk {

void LoseController::restart() { engine().loadScene("SampleScene"); }

void LoseController::Menu() { engine().loadScene("Menu"); }

void LoseController::Quitt() { engine().quit(); }

void LoseController::describe(Fields<LoseController>& f) {
    f.handler("restart", &LoseController::restart);
    f.handler("Menu", &LoseController::Menu);
    f.handler("Quitt", &LoseController::Quitt);
}

} // namespace gk

GK_COMPONENT(LoseController)
