#pragma once
// The root of an on-screen interface: scales its children from a 1280 × 720 reference to the
// screen, and orders itself against other canvases.
//
// Expanding (the default), the canvas is never smaller than the reference on either side: the
// scale follows whichever of width or height is shorter against it, so a layout written for
// 1280 × 720 keeps every piece anchored to its corner or edge on screen, and pieces anchored
// apart only move apart, at every aspect ratio from 4:3 to 21:9 and in portrait.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <vector>

namespace gk {

class Graphic;
class Scene;

class Canvas : public Component {
public:
    vec2 referenceResolution{1280.0f, 720.0f};  // pixels the layout is written for
    bool expand = true;                          // never smaller than the reference; default true
    float matchWidthOrHeight = 0.5f;             // not expanding: 0 follows the width, 1 the height; default 0.5
    int sortingOrder = 0;                        // higher draws on top; default 0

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
