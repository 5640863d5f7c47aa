#include "platform/gl/GlRenderer.h"

#include "platform/gl/Frame.h"
#include "platform/gl/Meshes.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/TextCache.h"
#include "platform/gl/Textures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstdio>
#include <cstring>

namespace gk {

namespace {

// Stable insertion sort of 0..count-1: camera and overlay lists are a handful long, and
// std::stable_sort may allocate a buffer every frame.
template <class Less>
void sortIndices(std::vector<int>& order, size_t count, Less less) {
    order.resize(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
    for (size_t i = 1; i < count; ++i) {
        int value = order[i];
        size_t j = i;
        for (; j > 0 && less(value, order[j - 1]); --j) order[j] = order[j - 1];
        order[j] = value;
    }
}

// Normals through the cofactor matrix: equal to the inverse transpose up to scale, and still
// defined when a scale of zero flattens the object.
glm::mat3 normalMatrix(const glm::mat4& world) {
    glm::vec3 c0(world[0]), c1(world[1]), c2(world[2]);
    glm::mat3 cofactor(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
    return glm::dot(c0, glm::cross(c1, c2)) < 0.0f ? -cofactor : cofactor;
}

bool mirrored(const glm::mat4& world) {
    return glm::determinant(glm::mat3(world)) < 0.0f;
}

void logToStderr(const std::string& message) {
    std::fprintf(stderr, "gorrak: warning: %s\n", message.c_str());
}

} // namespace

struct GlRenderer::Impl {
    GlRendererDef def;
    RenderLog log;
    bool es = false;
    MeshProgram mesh;
    UiProgram ui;
    MeshCache meshes;
    TextureCache textures;
    TextCache texts;
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    std::vector<int> cameraOrder;
    std::vector<int> overlayOrder;
    std::vector<int> lightScratch;
    std::vector<int> meshOrder;
    std::vector<float> meshKeys;
    FrameLights lights;
    Stats stats;
    int frame = 0;
    glm::ivec2 lastScreen{0};
    glm::vec2 screenShake{0.0f};
    // What is bound, so runs of similar meshes change little state.
    int boundMesh = -1;
    GLuint boundTexture = 0;
    GLenum frontFace = GL_CW;

    ~Impl() {
        if (mesh.id) glDeleteProgram(mesh.id);
        if (ui.id) glDeleteProgram(ui.id);
        if (uiVbo) glDeleteBuffers(1, &uiVbo);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
    }

    bool init(std::string& error) {
        log = def.log ? def.log : RenderLog(logToStderr);
        es = !epoxy_is_desktop_gl();
        if (!buildMeshProgram(es, mesh, error) || !buildUiProgram(es, ui, error)) return false;
        glUseProgram(mesh.id);
        glUniform1i(mesh.texture, 0);
        glUseProgram(ui.id);
        glUniform1i(ui.texture, 0);
        glUseProgram(0);
        meshes.upload();
        textures.init(def.textureFolder, &log);
        makeUiQuad();
        std::string fontError;
        if (!texts.init(def.fontPath, fontError)) log(fontError);
        IMG_Init(IMG_INIT_PNG);
        return true;
    }

    void makeUiQuad() {
        const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }

    void bindTexture(GLuint texture) {
        if (texture == boundTexture) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture = texture;
    }

    void render(const RenderView& view) {
        ++frame;
        stats = Stats{};
        glm::ivec2 screen = glm::max(view.screen, glm::ivec2(1));
        lastScreen = screen;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glActiveTexture(GL_TEXTURE0);
        boundTexture = 0;
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, screen.x, screen.y);
        glDepthMask(GL_TRUE);
        if (view.cameras.empty()) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        sortIndices(cameraOrder, view.cameras.size(), [&](int a, int b) {
            return view.cameras[static_cast<size_t>(a)].depth < view.cameras[static_cast<size_t>(b)].depth;
        });
        for (int i : cameraOrder) drawCamera(view, view.cameras[static_cast<size_t>(i)], screen);
        beginUi(screen);
        drawUi(view);
        drawOverlays(view, screen);
        glBindVertexArray(0);
        texts.sweep(frame);
        stats.textsRendered = texts.renderedIn(frame);
        stats.textsCached = static_cast<int>(texts.size());
    }

    // Cameras -------------------------------------------------------------------------------

    void drawCamera(const RenderView& view, const CameraView& camera, glm::ivec2 screen) {
        glm::ivec4 vp = viewportPixels(camera.viewport, screen);
        if (vp.z <= 0 || vp.w <= 0) return;
        ++stats.cameras;
        glViewport(vp.x, vp.y, vp.z, vp.w);
        // Clears honour the scissor, not the viewport: a side camera must not wipe the main one.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        glDepthMask(GL_TRUE);
        if (camera.clearColor) {
            glm::vec3 background = encodeForDisplay(glm::vec3(camera.background));
            glClearColor(background.r, background.g, background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        CameraView shaken = camera;
        shaken.shake += screenShake;
        glm::mat4 viewProjection = cameraProjection(shaken, {vp.z, vp.w}) * camera.view;
        glm::vec3 eye = eyePosition(camera.view);
        setCameraUniforms(view, camera, viewProjection, eye);
        size_t solid = orderMeshes(view.meshes, viewProjection, eye, meshOrder, meshKeys);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        frontFace = GL_CW;
        glFrontFace(frontFace);
        glDisable(GL_BLEND);
        boundMesh = -1;
        for (size_t k = 0; k < solid; ++k) drawMesh(view.meshes[static_cast<size_t>(meshOrder[k])]);
        // See-through materials after the solid ones, reading depth without writing it.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (size_t k = solid; k < meshOrder.size(); ++k) drawMesh(view.meshes[static_cast<size_t>(meshOrder[k])]);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void setCameraUniforms(const RenderView& view, const CameraView& camera, const glm::mat4& viewProjection, glm::vec3 eye) {
        gatherLights(view.lights, eye, lightScratch, lights);
        glUseProgram(mesh.id);
        glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(mesh.cameraPosition, 1, glm::value_ptr(eye));
        glUniform3fv(mesh.ambient, 1, glm::value_ptr(view.ambient));
        glUniform3fv(mesh.sunDirection, 1, glm::value_ptr(lights.sunDirection));
        glUniform3fv(mesh.sunColor, 1, glm::value_ptr(lights.sunColor));
        glUniform1i(mesh.pointCount, lights.pointCount);
        glUniform4fv(mesh.pointPositionRange, kMaxPointLights, glm::value_ptr(lights.pointPositionRange[0]));
        glUniform3fv(mesh.pointColor, kMaxPointLights, glm::value_ptr(lights.pointColor[0]));
        glUniform4fv(mesh.spotPositionRange, 1, glm::value_ptr(lights.spotPositionRange));
        glUniform4fv(mesh.spotDirectionCos, 1, glm::value_ptr(lights.spotDirectionCos));
        glUniform3fv(mesh.spotColor, 1, glm::value_ptr(lights.spotColor));
        const Fog& fog = camera.fog;
        glUniform1i(mesh.fogMode, !fog.enabled ? 0 : fog.mode == FogMode::Linear ? 1 : 2);
        glUniform3fv(mesh.fogColor, 1, glm::value_ptr(fog.color));
        glUniform3f(mesh.fogParams, fog.density, fog.start, fog.end);
    }

    void drawMesh(const MeshDraw& draw) {
        int kind = static_cast<int>(draw.mesh);
        if (kind < 0 || kind >= kMeshKinds) return;
        if (kind != boundMesh) {
            meshes.bind(draw.mesh);
            boundMesh = kind;
        }
        // A mirroring scale turns the triangles over.
        GLenum face = mirrored(draw.world) ? GL_CCW : GL_CW;
        if (face != frontFace) {
            glFrontFace(face);
            frontFace = face;
        }
        glm::mat3 normals = normalMatrix(draw.world);
        glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(draw.world));
        glUniformMatrix3fv(mesh.normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4fv(mesh.color, 1, glm::value_ptr(draw.material.color));
        glUniform3fv(mesh.emission, 1, glm::value_ptr(draw.material.emission));
        glUniform1i(mesh.worldUv, draw.mesh == MeshKind::Quad ? 0 : 1);
        glUniform1i(mesh.pointMask, pointLightMask(lights, boundsCentre(draw.world), boundsRadius(draw)));
        bindTexture(textures.surface(draw.material.texture));
        glDrawElements(GL_TRIANGLES, meshes.indexCount(draw.mesh), GL_UNSIGNED_SHORT, nullptr);
        ++stats.drawCalls;
    }

    // UI and overlays ------------------------------------------------------------------------

    void beginUi(glm::ivec2 screen) {
        glViewport(0, 0, screen.x, screen.y);
        glDisable(GL_DEPTH_TEST);
        // Rotated or mirrored rects may arrive wound either way.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui.id);
        glUniform2f(ui.screen, static_cast<float>(screen.x), static_cast<float>(screen.y));
        glBindVertexArray(uiVao);
    }

    void drawQuad(const glm::vec4& rect, glm::vec2 pivot, float degrees, const glm::vec4& color, GLuint texture) {
        float radians = glm::radians(degrees);
        glUniform4fv(ui.rect, 1, glm::value_ptr(rect));
        glUniform2f(ui.pivot, pivot.x, pivot.y);
        glUniform2f(ui.rotation, std::cos(radians), std::sin(radians));
        // Images are stored top row first: v = 0 belongs at the top edge.
        glUniform4f(ui.uvRect, 0.0f, 1.0f, 1.0f, 0.0f);
        glUniform4fv(ui.color, 1, glm::value_ptr(color));
        bindTexture(texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
    }

    static glm::vec2 pivotPoint(const UiDraw& d) {
        return glm::vec2(d.rect.x, d.rect.y) + d.pivot * glm::vec2(d.rect.z, d.rect.w);
    }

    void drawUi(const RenderView& view) {
        for (const UiDraw& d : view.ui) {
            if (d.kind == UiDraw::Text) {
                drawText(d);
                continue;
            }
            drawQuad(d.rect, pivotPoint(d), d.rotation, d.color, textures.sprite(d.sprite));
        }
    }

    void drawText(const UiDraw& d) {
        if (!texts.ready() || d.text.empty()) return;
        int column = std::clamp(d.align, 0, 8) % 3;
        int size = static_cast<int>(std::lround(d.fontSize));
        const TextCache::Entry* entry = texts.get(d.text, size, static_cast<int>(d.rect.z), column, frame, d.handwriting);
        if (!entry) return;
        glm::vec4 at = placeText(d.rect, d.align, {entry->width, entry->height});
        drawQuad(at, pivotPoint(d), d.rotation, d.color, entry->texture);
    }

    void drawOverlays(const RenderView& view, glm::ivec2 screen) {
        // Higher depth is further back, so it goes first.
        sortIndices(overlayOrder, view.overlays.size(), [&](int a, int b) {
            return view.overlays[static_cast<size_t>(a)].depth > view.overlays[static_cast<size_t>(b)].depth;
        });
        glm::vec4 full(0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y));
        for (int i : overlayOrder) {
            const OverlayDraw& o = view.overlays[static_cast<size_t>(i)];
            drawQuad(full, glm::vec2(full.z, full.w) * 0.5f, 0.0f, o.color, textures.sprite(o.texture));
        }
    }

    // Screenshot -----------------------------------------------------------------------------

    bool screenshot(const std::string& path, std::string& error) {
        if (lastScreen.x <= 0 || lastScreen.y <= 0) {
            error = "no frame has been drawn yet";
            return false;
        }
        const int w = lastScreen.x, h = lastScreen.y;
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!image) {
            error = std::string("cannot make the screenshot image: ") + SDL_GetError();
            return false;
        }
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows run bottom up, an image's top down; blending leaves alpha meaningless here.
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<uint8_t*>(image->pixels) + y * image->pitch;
            std::memcpy(row, &pixels[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4], static_cast<size_t>(w) * 4);
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        bool saved = IMG_SavePNG(image, path.c_str()) == 0;
        if (!saved) error = "cannot write screenshot " + path + ": " + IMG_GetError();
        SDL_FreeSurface(image);
        return saved;
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(const GlRendererDef& def, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->def = def;
    if (!impl->init(error)) return nullptr;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

void GlRenderer::render(const RenderView& view) {
    impl_->render(view);
}

bool GlRenderer::screenshot(const std::string& path, std::string& error) {
    return impl_->screenshot(path, error);
}

void GlRenderer::setScreenShake(glm::vec2 pixels) {
    impl_->screenShake = pixels;
}

bool GlRenderer::hasFont() const {
    return impl_->texts.ready();
}

const GlRenderer::Stats& GlRenderer::lastFrame() const {
    return impl_->stats;
}

} // namespace gk
