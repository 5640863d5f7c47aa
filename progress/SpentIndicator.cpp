#include "progress/SpentIndicator.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"

namespace gk {

namespace {

void enableGraphics(SceneObject& o, bool enabled) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->setEnabled(enabled);
    for (Transform* child : o.transform().children()) enableGraphics(child->object(), enabled);
}

} // namespace

void SpentIndicator::lateUpdate() {
    bool drawn = store().getText(key) != "true";
    if (drawn == drawn_) return;
    drawn_ = drawn;
    enableGraphics(object(), drawn);
}

} // namespace gk

GK_COMPONENT(SpentIndicator)
