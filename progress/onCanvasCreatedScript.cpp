/*
 * Hides the loading screen when the scene starts and loads the game scene on request;
 * loadingScreen is used unchecked, so the scene must fill it.
 */
#include "progress/onCanvasCreatedScript.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void onCanvasCreatedScript::start() { loadingScreen->setActive(false); }

void onCanvasCreatedScript::StartGame() { engine().loadScene("NewScene"); }

void onCanvasCreatedScript::describe(Fields<onCanvasCreatedScript>& f) {
    f.ref("loadingScreen", &onCanvasCreatedScript::loadingScreen);
    f.handler("StartGame", &onCanvasCreatedScript::StartGame);
}

} // namespace gk

GK_COMPONENT(onCanvasCreatedScript)
