/*
 * Hides the loading panel at start and loads "NewScene" when the StartGame handler is called.
 */
#include "progress/OnCanvasCreatedScript.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"

namespace gk {

void OnCanvasCreatedScript::start() { loadingScreen->setActive(false); }

void OnCanvasCreatedScript::StartGame() { engine().loadScene("NewScene"); }

void OnCanvasCreatedScript::describe(Fields<OnCanvasCreatedScript>& f) {
    f.ref("loadingScreen", &OnCanvasCreatedScript::loadingScreen);
    f.handler("StartGame", &OnCanvasCreatedScript::StartGame);
}

} // namespace gk

// Registered under a name that starts with a lower-case o, unlike the class.
GK_COMPONENT_AS(OnCanvasCreatedScript, "onCanvasCreatedScript")
