/*
 * Places the torch rig at the start and keeps a reference to its light for the two button
 * handlers.
 */
#include "puzzles/LigherComtroller.h"

#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace gk {

void LigherComtroller::start() {
    if (!placeResource(scene(), "Player")) return;
    // The search has to follow the placing, because the light comes with the resource; if none is
    // found, fonarik keeps its earlier value.
    SceneObject* lights = scene().find("lights");
    if (lights) fonarik = lights->ref();
}

void LigherComtroller::LightTurnOn() { fonarik->setActive(true); }

void LigherComtroller::LightTurnOff() { fonarik->setActive(false); }

void LigherComtroller::describe(Fields<LigherComtroller>& f) {
    f.ref("fonarik", &LigherComtroller::fonarik);
    f.findsByName("lights");
    f.handler("LightTurnOn", &LigherComtroller::LightTurnOn);
    f.handler("LightTurnOff", &LigherComtroller::LightTurnOff);
}

} // namespace gk

GK_COMPONENT(LigherComtroller)
