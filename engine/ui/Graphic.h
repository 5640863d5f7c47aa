#pragma once
// Things drawn on a canvas: images and texts. A graphic with `raycastTarget` takes presses for
// its object (or the nearest parent that handles them).

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace gk {

class RectTransform;

class Graphic : public Component {
public:
    vec4 color{1.0f};          // RGBA 0..1; default opaque white
    bool raycastTarget = true; // receives presses; default true

    RectTransform* rect() const;

protected:
    template <class T> static void describeGraphic(Fields<T>& f) {
        f.value("color", &T::color);
        f.value("raycastTarget", &T::raycastTarget);
    }
};

class Image : public Graphic {
public:
    std::string sprite; // texture name; default none (a plain rectangle)
    static void describe(Fields<Image>& f);
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;       // what is shown
    float fontSize = 28.0f; // canvas units; default 28
    int alignment = 4;      // 0..8, a 3 × 3 grid read from the top left; default 4 (centre)
    std::string font;       // "" the game's print (default), "handwriting" its handwriting
    // A box drawn behind the glyphs, so the text reads on whatever the scene shows behind it;
    // RGBA 0..1, default none (alpha 0).
    vec4 backing{0.0f};

    // Screen pixels per canvas unit of the canvas the text is on (1 without one).
    float pixelsPerUnit() const;
    // The text's size on the screen, in pixels.
    float pixelSize() const { return fontSize * pixelsPerUnit(); }
    // Where the glyphs fall on the screen (pixels, origin bottom left), from the rect, the
    // alignment and the text's measured extent.
    Rect glyphRect() const;
    // The backing's box: the glyphs' with kBackingPad em each way, as wide as the text's box when
    // the text runs to several lines (the font renderer draws those as wide as the box).
    Rect backingRect() const;
    // Whether the text is drawn on several lines: it has a line break or is wider than its box.
    bool wraps() const;
    // The text as it is drawn: a paragraph wider than the box broken into lines of about one
    // width (see balancedLines), so no line is left with a word or two.
    std::string lines() const;
    static constexpr float kBackingPadX = 0.4f;  // em
    static constexpr float kBackingPadY = 0.15f; // em

    static void describe(Fields<Text>& f);
};

// The extent of a text drawn at `pixels` in the game's print, wrapped at `wrapWidth` pixels (0:
// never), in pixels: measured from the face's advances (DejaVu Sans), so a headless run lays
// out what a window draws to within a few per cent.
vec2 textExtent(const std::string& text, float pixels, float wrapWidth);
// The lines `text` is drawn on in a box `wrapWidth` pixels wide (0: never wrapped): its own
// line breaks, and each paragraph broken at spaces as the font renderer breaks it.
std::vector<std::string> wrappedLines(const std::string& text, float pixels, float wrapWidth);
// `text` with each paragraph wider than `wrapWidth` pixels broken by hand into as many lines as
// the font renderer would need, but of about one width: "A hammer lies on the shed roof: the
// ladder / in the south-west corner", not "... the ladder in the south-west / corner". A
// paragraph that fits, or whose greedy breaks are as good, is left to the renderer.
std::string balancedLines(const std::string& text, float pixels, float wrapWidth);
// The share of a box's width a box sized to its text counts on the text wrapping within: the
// measure is a few per cent off the font renderer's, which may break a line a word earlier.
constexpr float kWrapSlack = 0.95f;
// Where a block of `extent` pixels sits in `rect` for `alignment` (0..8 from the top left).
Rect alignIn(const Rect& rect, vec2 extent, int alignment);

// Enables or disables every graphic of `o` and of its children, leaving the objects active, so
// their owners go on running while nothing of them is drawn.
void enableGraphics(SceneObject& o, bool enabled);

} // namespace gk
