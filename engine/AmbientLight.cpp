/*
 * Lends the engine's render settings an ambient colour and restores the saved one; overlapping
 * instances must be disabled in reverse order of enabling.
 */
#include "engine/AmbientLight.h"

#include "engine/Engine.h"

namespace gk {

void AmbientLight::onEnable() {
    vec3& ambient = engine().renderSettings().ambient;
    replaced_ = ambient;
    ambient = color;
    applied_ = true;
}

void AmbientLight::onDisable() {
    if (!applied_) return;
    applied_ = false;
    engine().renderSettings().ambient = replaced_;
}

void AmbientLight::describe(Fields<AmbientLight>& f) { f.value("color", &AmbientLight::color); }

} // namespace gk
