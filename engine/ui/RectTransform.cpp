/*
 * Works out where a UI element lies by walking up its parents: each size and pivot is computed in
 * the parent's rectangle until the canvas, or the bare screen, ends the chain. Nothing is cached,
 * so a change of screen size or of a parent shows in the next call. Lengths stay in canvas units
 * until the canvas's scale factor turns them into pixels as the last step, and
 * screenPointToLocal() runs the same path backwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace gk {

namespace {

RectTransform* parentRect(const RectTransform& r) {
    SceneObject* p = r.object().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

} // namespace

vec2 RectTransform::screenSize() const { return engine().input().screenSize(); }

vec2 RectTransform::pick(vec2 landscape, vec2 upright) const {
    // Only x is tested against kUnset, so a portrait pair counts as set or unset as a whole.
    return upright.x != kUnset && Canvas::portrait(screenSize()) ? upright : landscape;
}

// Must run before the landscape anchors are mirrored below, since a missing portrait half is read
// from them unmirrored. Unset values are skipped because arithmetic on kUnset would make them look
// set.
void RectTransform::mirrorX() {
    // Portrait anchors come as a pair: one set alone takes the other from the landscape pair.
    if (portraitAnchorMin.x != kUnset || portraitAnchorMax.x != kUnset) {
        vec2 lo = portraitAnchorMin.x != kUnset ? portraitAnchorMin : anchorMin;
        vec2 hi = portraitAnchorMax.x != kUnset ? portraitAnchorMax : anchorMax;
        // Low and high swap roles so that min stays below max: a span of 0 to 0.3 becomes 0.7 to
        // 1.
        portraitAnchorMin = vec2(1.0f - hi.x, lo.y);
        portraitAnchorMax = vec2(1.0f - lo.x, hi.y);
    }
    if (portraitPivot.x != kUnset) portraitPivot.x = 1.0f - portraitPivot.x;
    if (portraitAnchoredPosition.x != kUnset) portraitAnchoredPosition.x = -portraitAnchoredPosition.x;
    float minX = anchorMin.x;
    anchorMin.x = 1.0f - anchorMax.x;
    anchorMax.x = 1.0f - minX;
    pivot.x = 1.0f - pivot.x;
    anchoredPosition.x = -anchoredPosition.x;
}

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

Rect RectTransform::parentLocalRect() const {
    if (RectTransform* p = parentRect(*this)) {
        vec2 s = p->size();
        // The origin is the parent's pivot: a parent 200 wide with pivot 0.5 starts at -100.
        return Rect{-p->pivotNow() * s, s};
    }
    // Directly under a canvas (or nothing): the whole screen in canvas units, origin bottom left.
    Canvas* c = canvas();
    vec2 s = c ? c->size(screenSize()) : screenSize();
    return Rect{vec2(0.0f), s};
}

vec2 RectTransform::size() const {
    Rect p = parentLocalRect();
    // With a parent 400 wide, anchors 0.25 and 0.75 and a sizeDelta of 20, the width is 400 * 0.5
    // + 20 = 220.
    return p.size * (anchorMaxNow() - anchorMinNow()) + sizeDeltaNow();
}

vec2 RectTransform::pivotInParent() const {
    Rect p = parentLocalRect();
    vec2 lo = p.min + p.size * anchorMinNow();
    vec2 hi = p.min + p.size * anchorMaxNow();
    return lo + (hi - lo) * pivotNow() + anchoredPositionNow();
}

vec2 RectTransform::scale() const { return vec2(transform().localScale); }

vec2 RectTransform::toCanvas(vec2 local) const {
    // The result is relative to the parent's pivot, which is the local space the parent's own
    // toCanvas() expects.
    vec2 inParent = pivotInParent() + scale() * local;
    RectTransform* p = parentRect(*this);
    return p ? p->toCanvas(inParent) : inParent;
}

Rect RectTransform::screenRect() const {
    vec2 s = size();
    vec2 a = toCanvas(-pivotNow() * s);
    vec2 b = toCanvas((vec2(1.0f) - pivotNow()) * s);
    Canvas* c = canvas();
    float k = c ? c->scaleFactor(screenSize()) : 1.0f;
    // A negative scale swaps the corners, so they are sorted to keep the size from going negative.
    vec2 lo = glm::min(a, b) * k;
    vec2 hi = glm::max(a, b) * k;
    return Rect{lo, hi - lo};
}

vec2 RectTransform::pivotScreen() const {
    Canvas* c = canvas();
    float k = c ? c->scaleFactor(screenSize()) : 1.0f;
    return toCanvas(vec2(0.0f)) * k;
}

bool RectTransform::screenPointToLocal(vec2 screen, vec2& local) const {
    Canvas* c = canvas();
    float k = c ? c->scaleFactor(screenSize()) : 1.0f;
    // Undo the chain of scales from the canvas down to this element.
    vec2 total(1.0f);
    for (const RectTransform* r = this; r; r = parentRect(*r)) total *= r->scale();
    if (k <= 0 || total.x == 0 || total.y == 0) return false;
    // With k = 2, no scaling and the pivot at (100, 50) in canvas units, screen point (220, 120)
    // gives (10, 10).
    local = (screen / k - toCanvas(vec2(0.0f))) / total;
    return true;
}

void RectTransform::describe(Fields<RectTransform>& f) {
    f.value("anchorMin", &RectTransform::anchorMin);
    f.value("anchorMax", &RectTransform::anchorMax);
    f.value("pivot", &RectTransform::pivot);
    f.value("anchoredPosition", &RectTransform::anchoredPosition);
    f.value("sizeDelta", &RectTransform::sizeDelta);
    f.value("portraitAnchorMin", &RectTransform::portraitAnchorMin);
    f.value("portraitAnchorMax", &RectTransform::portraitAnchorMax);
    f.value("portraitPivot", &RectTransform::portraitPivot);
    f.value("portraitAnchoredPosition", &RectTransform::portraitAnchoredPosition);
    f.value("portraitSizeDelta", &RectTransform::portraitSizeDelta);
}

} // namespace gk
