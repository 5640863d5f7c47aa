#pragma once
// The root of an on-screen interface: scales its children from a 1280 × 720 reference to the
// screen, and orders itself against other canvases.
//
// Expanding (the default), the canvas is never smaller than the reference on either side: the
// scale follows whichever of width or height is shorter against it, so a layout written for
// 1280 × 720 keeps every piece anchored to its corner or edge on screen, and pieces anchored
// apart only move apart, at every aspect ratio from 4:3 to 21:9. On a screen taller than wide
// the canvas lays out from the turned reference (720 x 1280), so a text is as large on a phone
// held upright as on one held sideways; elements that need it carry a portrait placement.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <vector>

namespace gk {

class Graphic;
class Scene;

class Canvas : public Component {
public:
    vec2 referenceResolution{1280.0f, 720.0f}; // pixels the layout is written for
    // Pixels the layout is written for on a screen taller than wide, expanding: a phone held
    // upright lays the interface out 720 units wide, so its texts keep their size; elements
    // take their portrait placement there (RectTransform). Default 720 x 1280.
    vec2 portraitReference{720.0f, 1280.0f};
    bool expand = true;              // never smaller than the reference; default true
    float matchWidthOrHeight = 0.5f; // not expanding: 0 follows the width, 1 the height; default 0.5
    int sortingOrder = 0;            // higher draws on top; default 0

    // Whether a screen of `screen` pixels is held upright: taller than wide.
    static bool portrait(vec2 screen) { return screen.y > screen.x; }
    // Screen pixels per canvas unit for a screen of `screen` pixels.
    float scaleFactor(vec2 screen) const;
    // Canvas units of the whole screen.
    vec2 size(vec2 screen) const { return screen / scaleFactor(screen); }

    // Every visible graphic of the scene, bottom first: canvases by sorting order, then
    // depth-first in hierarchy order. Raycasts read it backwards.
    static std::vector<Graphic*> graphicsInOrder(Scene& scene);

    static void describe(Fields<Canvas>& f);
};

} // namespace gk
