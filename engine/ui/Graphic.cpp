/*
 * Finds a graphic's rect on its own object and lists the fields of images and texts, the shared
 * ones first through describeGraphic.
 */
#include "engine/ui/Graphic.h"

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace gk {

RectTransform* Graphic::rect() const { return object().getComponent<RectTransform>(); }

void Image::describe(Fields<Image>& f) {
    describeGraphic(f);
    f.value("sprite", &Image::sprite);
}

void Text::describe(Fields<Text>& f) {
    describeGraphic(f);
    f.value("text", &Text::text);
    f.value("fontSize", &Text::fontSize);
    f.value("alignment", &Text::alignment);
    f.value("font", &Text::font);
}

} // namespace gk
