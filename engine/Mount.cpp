/*
 * Looks for its new parent on showing and in each update until the path resolves; the mounted flag
 * then ends the search for good.
 */
#include "engine/Mount.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace gk {

namespace {

bool isWithin(const Transform* t, const Transform* ancestor) {
    // Starts at t itself, so an object counts as within itself.
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

} // namespace

void Mount::onEnable() { tryMount(); }

void Mount::update() {
    if (tryMount() || warned_) return;
    warned_ = true;
    log().warning(object().path() + ": Mount: no object at \"" + path + "\" yet; still looking");
}

bool Mount::tryMount() {
    if (mounted_) return true;
    SceneObject* target = scene().findByPath(path);
    if (!target) return false;
    // Set before the check below, so a path into its own subtree logs its error once and is not
    // tried again.
    mounted_ = true;
    // Under itself or one of its own children it would hang from nothing.
    if (isWithin(&target->transform(), &transform())) {
        log().error(object().path() + ": Mount: \"" + path + "\" is this object or inside it; left where it is");
        return true;
    }
    transform().setParent(&target->transform());
    return true;
}

} // namespace gk
