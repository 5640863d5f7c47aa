#pragma once
// Layout of a UI element inside its parent's rectangle: anchors, pivot, position and size in
// canvas units. The object's transform scale scales the rectangle about its pivot; its z
// rotation turns what is drawn (hit tests ignore it).

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace gk {

class Canvas;

struct Rect {
    vec2 min{0.0f}; // bottom left
    vec2 size{0.0f};
    vec2 max() const { return min + size; }
    vec2 center() const { return min + size * 0.5f; }
    bool contains(vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
public:
    vec2 anchorMin{0.5f};           // in the parent's rectangle, 0..1; default centre
    vec2 anchorMax{0.5f};           // default centre
    vec2 pivot{0.5f};               // in this rectangle, 0..1; default centre
    vec2 anchoredPosition{0.0f};    // pivot offset from the anchors' reference point, canvas units
    vec2 sizeDelta{100.0f, 100.0f}; // size beyond the anchors' span, canvas units; default 100 × 100
    // The placement on a screen taller than wide, where the canvas is 720 units across; each
    // left unset (the default) keeps the value above.
    vec2 portraitAnchorMin{kUnset};
    vec2 portraitAnchorMax{kUnset};
    vec2 portraitPivot{kUnset};
    vec2 portraitAnchoredPosition{kUnset};
    vec2 portraitSizeDelta{kUnset};
    static constexpr float kUnset = -1e9f;

    // The placement in force on the screen as it is now.
    vec2 anchorMinNow() const { return pick(anchorMin, portraitAnchorMin); }
    vec2 anchorMaxNow() const { return pick(anchorMax, portraitAnchorMax); }
    vec2 pivotNow() const { return pick(pivot, portraitPivot); }
    vec2 anchoredPositionNow() const { return pick(anchoredPosition, portraitAnchoredPosition); }
    vec2 sizeDeltaNow() const { return pick(sizeDelta, portraitSizeDelta); }
    // The mirror image about the parent's vertical centre line, in both placements (a
    // left-handed layout).
    void mirrorX();

    // Size in canvas units before scaling.
    vec2 size() const;
    // The rectangle in screen pixels (origin bottom left, y up), scale applied.
    Rect screenRect() const;
    vec2 pivotScreen() const;
    // The screen point relative to the pivot, in this rectangle's own units; false off-canvas.
    bool screenPointToLocal(vec2 screen, vec2& local) const;
    Canvas* canvas() const;

    static void describe(Fields<RectTransform>& f);

private:
    vec2 pick(vec2 landscape, vec2 upright) const;
    Rect parentLocalRect() const;    // the parent's rectangle relative to its pivot
    vec2 pivotInParent() const;      // this pivot relative to the parent's pivot
    vec2 toCanvas(vec2 local) const; // own-units point to canvas units
    vec2 scale() const;
    vec2 screenSize() const;
};

} // namespace gk
