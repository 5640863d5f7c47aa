/*
 * Looks the flag up in the registry anew on each update and writes whichever of the two strings
 * applies.
 */
#include "engine/FlagText.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace gk {

bool FlagText::holds() const {
    const SharedFlagInfo* f = Registry::get().shared(flag);
    if (!f) return false;
    Value v = f->get();
    return v.type == Value::Bool && v.boolean;
}

void FlagText::update() {
    Text* text = object().getComponent<Text>();
    if (!text) return;
    const std::string& wanted = holds() ? whenTrue : whenFalse;
    // Assigns only on a difference, so a settled notice costs one comparison.
    if (text->text != wanted) text->text = wanted;
}

} // namespace gk
