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

LightKind lightKind(const std::string& kind) {
    if (kind == "directional") return LightKind::Directional;
    if (kind == "spot") return LightKind::Spot;
    return LightKind::Point;
}

void addGraphic(RenderView& view, Graphic& g) {
    RectTransform* r = g.rect();
    if (!r) return;
    Rect rect = r->screenRect();
    UiDraw d;
    d.rect = vec4(rect.min, rect.size);
    d.pivot = r->pivotNow();
    d.rotation = g.transform().localEulerAngles().z;
    d.color = g.color;
    if (auto* image = dynamic_cast<Image*>(&g)) {
        d.kind = UiDraw::Rect;
        d.sprite = image->sprite;
        // The pressed look of a button: its image darkens while held.
        if (auto* b = g.object().getComponent<Button>(); b && b->pressed()) d.color *= b->pressedTint;
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
        d.kind = UiDraw::Text;
        d.text = text->text;
        Canvas* c = r->canvas();
        d.fontSize = text->fontSize * (c ? c->scaleFactor(vec2(view.screen)) : 1.0f);
        d.align = text->alignment;
        d.handwriting = text->font == "handwriting";
        d.backing = text->backing;
        d.backingPad = vec2(Text::kBackingPadX, Text::kBackingPadY) * d.fontSize;
    }
    view.ui.push_back(std::move(d));
}

} // namespace

std::optional<Rect> Engine::noticeRect() {
    if (noticeText_.empty() || time_.unscaledTime >= noticeUntil_) return std::nullopt;
    static constexpr float kBands[] = {0.08f, 0.2f, 0.32f, 0.5f, 0.62f, 0.74f, 0.86f};  // of the height
    static constexpr float kLineHeight = 28.0f;  // pixels, of the notice's 24-pixel text
    static constexpr float kCharWidth = 13.5f;   // pixels, a generous average of DejaVu Sans at 24
    vec2 screen = input_.screenSize();
    // Two lines at least, more when the text wraps to more, so a long notice stays in its box.
    const float width = screen.x * 0.6f;
    const float perLine = std::max(1.0f, std::floor(width / kCharWidth));
    const float lines = std::clamp(std::ceil(static_cast<float>(noticeText_.size()) / perLine), 2.0f, 5.0f);
    const float height = lines * kLineHeight;
    auto band = [&](float at) { return Rect{vec2(screen.x * 0.2f, screen.y * at), vec2(width, height)}; };
    auto covers = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
    };
    std::vector<ShownControl> controls = shownControls(*this);
    std::vector<ShownMark> marks = shownMarks(*this);
    for (float at : kBands) {
        Rect r = band(at);
        auto coversOne = [&](const ShownControl& c) { return !c.area && covers(r, c.rect); };
        auto coversMark = [&](const ShownMark& m) { return covers(r, m.rect); };
        if (std::none_of(controls.begin(), controls.end(), coversOne) && std::none_of(marks.begin(), marks.end(), coversMark))
            return r;
    }
    return band(kBands[0]);
}

void Engine::renderPass() {
    view_.clear();
    view_.screen = glm::ivec2(input_.screenSize());
    view_.ambient = renderSettings_.ambient;
    view_.brightness = renderSettings_.brightness;
    view_.quality = renderQuality(quality_);
    Scene* scene = activeScene();
    if (!scene) return;
    std::vector<Camera*> cameras = cameras_;  // hooks may show or hide cameras while they draw
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) {
        if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) continue;
        SceneObject& o = camera->object();
        for (const auto& c : o.components())
            if (c->enabled()) call(*c, "onPreRender", [&] { c->onPreRender(); });
        if (!o.activeInHierarchy()) continue;
        view_.cameras.push_back(cameraView(*camera, renderSettings_));
        for (const auto& c : o.components())
            if (c->enabled()) call(*c, "onPostRender", [&] { c->onPostRender(); });
    }
    // Sound is heard from the main camera.
    if (Camera* main = Camera::main(*scene))
        audio_->backend().setListener(main->transform().position(), main->transform().forward());
    if (wantView) buildView();
    forEachIn(hookLists().onGui, [&](Component& c) {
        call(c, "onGui", [&] { c.onGui(); });
    });
    std::stable_sort(view_.overlays.begin(), view_.overlays.end(),
                     [](const OverlayDraw& a, const OverlayDraw& b) { return a.depth > b.depth; });
}

void Engine::buildView() {
    Scene* scene = activeScene();
    for (MeshRenderer* m : scene->findObjectsOfType<MeshRenderer>()) {
        if (!m->enabled()) continue;
        view_.meshes.push_back(MeshDraw{m->kind(), m->transform().worldMatrix(),
                                        Material{m->color, m->emission, m->texture}, m->drawId()});
    }
    // Particle quads face the camera the player sees through.
    Camera* main = Camera::main(*scene);
    quat facing = main ? main->transform().rotation() : quat(1, 0, 0, 0);
    for (ParticleEmitter* p : scene->findObjectsOfType<ParticleEmitter>())
        if (p->enabled()) p->addDraws(view_.meshes, facing);
    for (Light* l : scene->findObjectsOfType<Light>()) {
        if (!l->enabled()) continue;
        view_.lights.push_back(LightView{lightKind(l->kind), l->transform().position(), l->transform().forward(),
                                         l->color * l->intensity, l->range, l->spotAngle, l->innerSpotAngle, l->spill});
    }
    for (Graphic* g : Canvas::graphicsInOrder(*scene)) addGraphic(view_, *g);
    if (std::optional<Rect> notice = noticeRect()) {
        UiDraw back;
        back.rect = vec4(notice->min, notice->size);
        back.color = vec4(0.1f, 0.1f, 0.1f, 0.85f);
        view_.ui.push_back(back);
        UiDraw text = back;
        text.kind = UiDraw::Text;
        text.text = noticeText_;
        text.color = vec4(1.0f);
        text.fontSize = 24.0f;
        view_.ui.push_back(text);
    }
}

} // namespace gk
