// The camera and interface passes of a frame, and the picture they leave for the renderer.

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

constexpr float kNoticePixels = 24.0f; // the notice's text, pixels high
constexpr float kNoticePad = 24.0f;    // pixels between the notice's edge and its text

// Copies what a frame needs from the camera; fog alone comes from the scene-wide settings.
CameraView cameraView(const Camera& c, const RenderSettings& settings) {
    CameraView v;
    v.view = c.viewMatrix();
    v.fieldOfView = c.fieldOfView;
    v.nearPlane = c.nearPlane;
    v.farPlane = c.farPlane;
    v.depth = c.depth;
    v.clearColor = c.clearColor;
    v.background = c.background;
    v.viewport = c.viewport;
    v.position = c.transform().position();
    v.fog = settings.fog;
    return v;
}

// Any other text, a misspelt kind included, gives a point light.
LightKind lightKind(const std::string& kind) {
    if (kind == "directional") return LightKind::Directional;
    if (kind == "spot") return LightKind::Spot;
    return LightKind::Point;
}

// Appends one draw for the graphic, so the order of calls is the order of `view.ui`. A graphic
// without a rect adds nothing.
void addGraphic(RenderView& view, Graphic& g) {
    RectTransform* r = g.rect();
    if (!r) return;
    Rect rect = r->screenRect();
    UiDraw d;
    d.rect = vec4(rect.min, rect.size);
    d.pivot = r->pivotNow();
    // Only the graphic's own local turn about z is taken; a parent's turn is not added here.
    d.rotation = g.transform().localEulerAngles().z;
    d.color = g.color;
    if (auto* image = dynamic_cast<Image*>(&g)) {
        d.kind = UiDraw::Rect;
        d.sprite = image->sprite;
        // The pressed look of a button: its image darkens while held.
        if (auto* b = g.object().getComponent<Button>(); b && b->pressed()) d.color *= b->pressedTint;
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
        d.kind = UiDraw::Text;
        d.text = text->lines();
        Canvas* c = r->canvas();
        // The canvas scale turns the size into screen pixels: 20 on a canvas scaled by 1.5 gives
        // 30. The backing's padding below is a share of this final size, so it grows along.
        d.fontSize = text->fontSize * (c ? c->scaleFactor(vec2(view.screen)) : 1.0f);
        d.align = text->alignment;
        d.handwriting = text->font == "handwriting";
        d.backing = text->backing;
        d.backingPad = vec2(Text::kBackingPadX, Text::kBackingPadY) * d.fontSize;
    }
    view.ui.push_back(std::move(d));
}

} // namespace

// Finds where the notice goes this frame, or nothing when there is no text or its time is up. The
// place is searched afresh on each call, so it moves as controls and marks come and go.
std::optional<Rect> Engine::noticeRect() {
    // Unscaled time, so a notice still runs out while the game is paused at time scale 0.
    if (noticeText_.empty() || time_.unscaledTime >= noticeUntil_) return std::nullopt;
    vec2 screen = input_.screenSize();
    // As wide as its text (wrapped to at most nine tenths of the screen), as tall as its lines.
    auto sized = [&](float most) {
        // Width is settled first because the line breaks, and so the height, depend on it. Text
        // 300 wide with `most` at 900 gives 300 + 48 = 348; the height is then measured with lines
        // of 300 times kWrapSlack and is at least 56.
        float wide = std::min(most, textExtent(noticeText_, kNoticePixels, 0).x + 2 * kNoticePad);
        float high =
            std::max(56.0f, textExtent(noticeText_, kNoticePixels, (wide - 2 * kNoticePad) * kWrapSlack).y + 20.0f);
        return vec2(wide, high);
    };
    auto covers = [](const Rect& a, const Rect& b) {
        // Strict comparisons: rectangles that only share an edge do not cover each other.
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
    };
    std::vector<ShownControl> controls = shownControls(*this);
    std::vector<ShownMark> marks = shownMarks(*this);
    auto clear = [&](const Rect& r) {
        // Controls marked `area` do not count, so the notice may lie over them.
        for (const ShownControl& c : controls)
            if (!c.area && covers(r, c.rect)) return false;
        for (const ShownMark& m : marks)
            if (covers(r, m.rect)) return false;
        return true;
    };
    // The lowest place that covers nothing the player reads or presses: centred across the
    // screen, else in a column at the left or the right edge (a full menu leaves room only
    // beside its column of buttons).
    const vec2 across = sized(screen.x * 0.9f), column = sized(screen.x * 0.32f);
    // The y of 0 is a placeholder the search fills in. On a screen 1000 wide the centred try is at
    // most 900 wide, and the columns, at most 320 wide, start at x = 20 or end at x = 980.
    const Rect tries[] = {{vec2((screen.x - across.x) * 0.5f, 0.0f), across},
                          {vec2(screen.x * 0.02f, 0.0f), column},
                          {vec2(screen.x * 0.98f - column.x, 0.0f), column}};
    // Height goes before position: all three tries are made at one y before moving up 8 pixels, so
    // a side column low down wins over a centred place higher up.
    for (float y = screen.y * 0.06f; y < screen.y; y += 8.0f)
        for (Rect r : tries) {
            // `r` is a copy, so the entries in `tries` stay as they were for the next height.
            r.min.y = y;
            if (r.max().y <= screen.y * 0.96f && clear(r)) return r;
        }
    // Nothing was clear: the notice is shown centred near the bottom all the same, over whatever
    // is there.
    return Rect{vec2((screen.x - across.x) * 0.5f, screen.y * 0.08f), across};
}

// Fills `view_` for one frame: cameras with their hooks, then the listener, the scene's draws when
// wanted, and the onGui hooks. The view is emptied first, since the later steps only append;
// without a scene it keeps just the screen size and settings.
void Engine::renderPass() {
    view_.clear();
    view_.screen = glm::ivec2(input_.screenSize());
    view_.ambient = renderSettings_.ambient;
    view_.brightness = renderSettings_.brightness;
    view_.quality = renderQuality(quality_);
    Scene* scene = activeScene();
    if (!scene) return;
    std::vector<Camera*> cameras = cameras_; // hooks may show or hide cameras while they draw
    // Lower depth comes first; the stable sort leaves cameras of equal depth in the order of
    // `cameras_`.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) {
        // An earlier camera's hook may have taken this one off the live list; it is passed over
        // before its pointer is used.
        if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) continue;
        SceneObject& o = camera->object();
        for (const auto& c : o.components())
            if (c->enabled()) call(*c, "onPreRender", [&] { c->onPreRender(); });
        // Asked only after onPreRender, which may switch the object off; it then gets neither a
        // view nor onPostRender. The view is also taken after those hooks, so their changes to the
        // camera count in this frame.
        if (!o.activeInHierarchy()) continue;
        view_.cameras.push_back(cameraView(*camera, renderSettings_));
        for (const auto& c : o.components())
            if (c->enabled()) call(*c, "onPostRender", [&] { c->onPostRender(); });
    }
    // Sound is heard from the main camera.
    if (Camera* main = Camera::main(*scene))
        audio_->backend().setListener(main->transform().position(), main->transform().forward());
    // Only the draw lists hang on `wantView`; the camera hooks, the listener and onGui run either
    // way.
    if (wantView) buildView();
    forEachIn(hookLists().onGui, [&](Component& c) { call(c, "onGui", [&] { c.onGui(); }); });
    // The reverse of the cameras: depths 0, 5, 2 end up as 5, 2, 0, and equal depths keep their
    // order.
    std::stable_sort(view_.overlays.begin(), view_.overlays.end(),
                     [](const OverlayDraw& a, const OverlayDraw& b) { return a.depth > b.depth; });
}

// Needs an active scene, which renderPass has checked, and a `view_` it has just cleared.
void Engine::buildView() {
    Scene* scene = activeScene();
    for (MeshRenderer* m : scene->findObjectsOfType<MeshRenderer>()) {
        if (!m->enabled()) continue;
        view_.meshes.push_back(MeshDraw{m->kind(), m->transform().worldMatrix(),
                                        Material{m->color, m->emission, m->texture}, m->drawId()});
    }
    // Particle quads face the camera the player sees through.
    Camera* main = Camera::main(*scene);
    // With no main camera the quads keep the unturned orientation.
    quat facing = main ? main->transform().rotation() : quat(1, 0, 0, 0);
    for (ParticleEmitter* p : scene->findObjectsOfType<ParticleEmitter>())
        if (p->enabled()) p->addDraws(view_.meshes, facing);
    for (Light* l : scene->findObjectsOfType<Light>()) {
        if (!l->enabled()) continue;
        // Colour and intensity are merged into one value: (1, 0.5, 0) at intensity 2 is passed on
        // as (2, 1, 0).
        view_.lights.push_back(LightView{lightKind(l->kind), l->transform().position(), l->transform().forward(),
                                         l->color * l->intensity, l->range, l->spotAngle, l->innerSpotAngle, l->spill});
    }
    for (Graphic* g : Canvas::graphicsInOrder(*scene)) addGraphic(view_, *g);
    // Added after the scene's own graphics, panel before text, so the notice ends the interface
    // list.
    if (std::optional<Rect> notice = noticeRect()) {
        UiDraw back;
        back.rect = vec4(notice->min, notice->size);
        back.color = vec4(0.1f, 0.1f, 0.1f, 0.85f);
        view_.ui.push_back(back);
        UiDraw text = back;
        text.kind = UiDraw::Text;
        // Takes the padding off both sides again: a panel 348 wide leaves 300 for the text, the
        // width noticeRect measured from.
        text.rect = vec4(notice->min + vec2(kNoticePad, 0.0f), notice->size - vec2(2 * kNoticePad, 0.0f));
        text.text = noticeText_;
        text.color = vec4(1.0f);
        text.fontSize = kNoticePixels;
        view_.ui.push_back(text);
    }
}

} // namespace gk
