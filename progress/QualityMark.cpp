/*
 * Tints its image by comparing the engine's quality level with its own every frame; awake must
 * save the scene's colour before the first update can overwrite it.
 */
#include "progress/QualityMark.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/ui/Graphic.h"

namespace gk {

void QualityMark::awake() {
    if (auto* image = object().getComponent<Image>()) ownColor_ = image->color;
}

void QualityMark::update() {
    if (auto* image = object().getComponent<Image>())
        image->color = engine().qualityLevel() == level ? chosenColor : ownColor_;
}

void QualityMark::describe(Fields<QualityMark>& f) {
    f.value("level", &QualityMark::level);
    f.value("chosenColor", &QualityMark::chosenColor);
}

} // namespace gk

GK_COMPONENT(QualityMark)
