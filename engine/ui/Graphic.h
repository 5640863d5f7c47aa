#pragma once
// Things drawn on a canvas: images and texts. A graphic with `raycastTarget` takes presses for
// its object (or the nearest parent that handles them).

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <string>

namespace gk {

class RectTransform;

class Graphic : public Component {
public:
    vec4 color{1.0f};            // RGBA 0..1; default opaque white
    bool raycastTarget = true;   // receives presses; default true

    RectTransform* rect() const;

protected:
    template <class T> static void describeGraphic(Fields<T>& f) {
        f.value("color", &T::color);
        f.value("raycastTarget", &T::raycastTarget);
    }
};

class Image : public Graphic {
public:
    std::string sprite;          // texture name; default none (a plain rectangle)
    static void describe(Fields<Image>& f);
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;            // what is shown
    float fontSize = 28.0f;      // canvas units; default 28
    int alignment = 4;           // 0..8, a 3 × 3 grid read from the top left; default 4 (centre)
    std::string font;            // "" the game's print (default), "handwriting" its handwriting
    static void describe(Fields<Text>& f);
};

} // namespace gk
