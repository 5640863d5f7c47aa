/*
 * Writes `usual` over the Text on its own object each time the component is disabled; without a
 * Text nothing happens.
 */
#include "player/CaptureWords.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace gk {

void CaptureWords::onDisable() {
    if (Text* title = object().getComponent<Text>()) title->text = usual;
}

void CaptureWords::describe(Fields<CaptureWords>& f) { f.value("usual", &CaptureWords::usual); }

} // namespace gk

GK_COMPONENT(CaptureWords)
