#include "platform/gl/GlRenderer.h"

#include "platform/gl/Exposure.h"
#include "platform/gl/Frame.h"
#include "platform/gl/FreedMemory.h"
#include "platform/gl/Meshes.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/StaticBatches.h"
#include "platform/gl/TextCache.h"
#include "platform/gl/Textures.h"
#include "platform/gl/Vignette.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace gk {

namespace {

// Frames after the last change of the window's size at which the allocator gives back what the
// old sizes took, once the GL driver has let go of their storage; and the fewest frames between
// two such trims (each takes about 2 ms) while the size keeps changing.
constexpr int kTrimAfterFrames = 120;
constexpr int kTrimEveryFrames = 60;

// Stable insertion sort of 0..count-1: camera and overlay lists are a handful long, and
// std::stable_sort may allocate a buffer every frame.
template <class Less> void sortIndices(std::vector<int>& order, size_t count, Less less) {
    order.resize(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
    for (size_t i = 1; i < count; ++i) {
        int value = order[i];
        size_t j = i;
        for (; j > 0 && less(value, order[j - 1]); --j) order[j] = order[j - 1];
        order[j] = value;
    }
}

void logToStderr(const std::string& message) { std::fprintf(stderr, "gorrak: warning: %s\n", message.c_str()); }

} // namespace

// One batch as the GPU holds it.
struct GpuBatch {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
};

struct GlRenderer::Impl {
    GlRendererDef def;
    RenderLog log;
    bool es = false;
    std::array<MeshProgram, kMeshVariants> programs; // by MeshVariant::index()
    MeshProgram* mesh = nullptr;                     // the one bound for meshes
    // What every mesh program of a camera pass is given when it is first bound in that pass.
    struct CameraUniforms {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f}, ambient{0.0f};
        int fogMode = 0;
        glm::vec3 fogColor{0.0f}, fogParams{0.0f};
        float exposure = 1.0f;
    } cameraUniforms;
    std::uint64_t cameraPass = 0;
    UiProgram ui;
    std::array<SpriteProgram, 2> sprites;       // textured, and the worked-out puff
    const SpriteProgram* spriteBound = nullptr; // the sprite program in use, if one is
    Vignette vignette;
    StaticBatches statics;
    std::unordered_map<std::int64_t, GpuBatch> gpuBatches;
    std::vector<int> loose;
    std::vector<std::pair<float, std::int64_t>> batchOrder;
    DrawLights drawLights;
    glm::vec3 lightEye{0.0f};
    bool batching = false;
    RenderQuality quality;
    // The scene's own target when it is drawn smaller than the window.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    // Bound to the meshes' texture unit for levels without trilinear filtering; 0: the textures' own.
    GLuint bilinearSampler = 0;
    glm::ivec2 sceneTargetSize{0};
    MeshCache meshes;
    TextureCache textures;
    TextCache texts;
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    std::vector<int> cameraOrder;
    std::vector<int> overlayOrder;
    std::vector<int> meshOrder;
    std::vector<float> meshKeys;
    FrameLights lights;
    Stats stats;
    int frame = 0;
    glm::ivec2 lastScreen{0};
    // Changes of the window's size not yet followed by giving back what the old sizes took.
    struct Resizes {
        bool pending = false;
        int last = 0;    // frame of the latest change
        int trimmed = 0; // frame memory was last given back at
    } resizes;
    glm::vec2 screenShake{0.0f};
    // What is bound, so runs of similar meshes change little state.
    int boundMesh = -1;           // kind + kMeshKinds for a coarse cut
    float pixelsPerRadius = 0.0f; // a sphere's radius in pixels at 1 m, this camera pass
    GLuint boundTexture = 0;
    GLenum frontFace = GL_CW;

    ~Impl() {
        for (MeshProgram& p : programs)
            if (p.id) glDeleteProgram(p.id);
        for (auto& [key, b] : gpuBatches) deleteBatch(b);
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        if (bilinearSampler) glDeleteSamplers(1, &bilinearSampler);
        if (ui.id) glDeleteProgram(ui.id);
        for (SpriteProgram& p : sprites)
            if (p.id) glDeleteProgram(p.id);
        if (uiVbo) glDeleteBuffers(1, &uiVbo);
        if (uiVao) glDeleteVertexArrays(1, &uiVao);
    }

    bool init(std::string& error) {
        log = def.log ? def.log : RenderLog(logToStderr);
        es = !epoxy_is_desktop_gl();
        if (!meshProgram(MeshVariant{}, error) || !buildUiProgram(es, ui, error) ||
            !buildSpriteProgram(es, false, sprites[0], error) || !buildSpriteProgram(es, true, sprites[1], error) ||
            !vignette.init(es, error))
            return false;
        glUseProgram(sprites[0].id);
        glUniform1i(sprites[0].texture, 0);
        glUseProgram(ui.id);
        glUniform1i(ui.texture, 0);
        glUseProgram(0);
        meshes.upload();
        textures.init(def.textureFolder, &log);
        makeUiQuad();
        glGenSamplers(1, &bilinearSampler);
        glSamplerParameteri(bilinearSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(bilinearSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(bilinearSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(bilinearSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
        std::string fontError;
        if (!texts.init(def.fontPath, fontError)) log(fontError);
        IMG_Init(IMG_INIT_PNG);
        return true;
    }

    void makeUiQuad() {
        const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        uiVao = makeFlatVertexArray(corners, sizeof corners, uiVbo);
    }

    // The program of a variant, built the first time it is asked for.
    MeshProgram* meshProgram(const MeshVariant& variant, std::string& error) {
        MeshProgram& p = programs[static_cast<size_t>(variant.index())];
        if (p.id) return &p;
        if (!buildMeshProgram(es, variant, p, error)) return nullptr;
        glUseProgram(p.id);
        glUniform1i(p.texture, 0);
        return &p;
    }

    void useQuality(const RenderQuality& q) { quality = q; }

    // Binds the program for a draw with these lights, giving it this camera's uniforms if it has
    // not had them yet. False (the draw is skipped) when it cannot be built, logged once.
    bool bindMeshProgram(int pointLights, int spotLights) {
        MeshVariant variant{quality.specular, quality.fogPerPixel, pointLights, spotLights, quality.relief};
        MeshProgram& p = programs[static_cast<size_t>(variant.index())];
        if (!p.id) {
            std::string error;
            if (!meshProgram(variant, error)) {
                // Cannot happen with shaders that built once.
                log("mesh shader variant: " + error);
                return false;
            }
        }
        if (mesh != &p) {
            glUseProgram(p.id);
            mesh = &p;
            spriteBound = nullptr;
        }
        if (p.cameraPass != cameraPass) setCameraUniforms(p);
        return true;
    }

    static void deleteBatch(GpuBatch& b) {
        if (b.ebo) glDeleteBuffers(1, &b.ebo);
        if (b.vbo) glDeleteBuffers(1, &b.vbo);
        if (b.vao) glDeleteVertexArrays(1, &b.vao);
        b = GpuBatch{};
    }

    void uploadBatches() {
        for (const auto& [key, batch] : statics.batches()) {
            GpuBatch& gpu = gpuBatches[key];
            if (gpu.version == batch.version) continue;
            gpu.version = batch.version;
            if (!gpu.vao) {
                glGenVertexArrays(1, &gpu.vao);
                glGenBuffers(1, &gpu.vbo);
                glGenBuffers(1, &gpu.ebo);
                glBindVertexArray(gpu.vao);
                glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
                pointMeshAttributes(kMeshAttributes, kBatchVertexFloats);
            }
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(float)),
                         batch.vertices.data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)),
                         batch.indices.data(), GL_STATIC_DRAW);
        }
        glBindVertexArray(0);
        boundMesh = -1;
    }

    // The offscreen target the scene is drawn into at a render scale below one.
    void bindSceneTarget(glm::ivec2 size) {
        if (size != sceneTargetSize) {
            if (!sceneFbo) {
                glGenFramebuffers(1, &sceneFbo);
                glGenTextures(1, &sceneColor);
                glGenRenderbuffers(1, &sceneDepth);
            }
            glBindTexture(GL_TEXTURE_2D, sceneColor);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            boundTexture = 0;
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
            sceneTargetSize = size;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        // Outside the cameras' viewports the picture is black, as on the window.
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Scaled up by drawing rather than blitted: the software rasteriser spreads a draw over its
    // threads, where a scaled blit may run on the calling one. `vignetteStrength`: the alpha of a
    // full-screen vignette drawn in the same pass (0: none).
    void presentSceneTarget(glm::ivec2 screen, float vignetteStrength) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        vignette.present(sceneColor, vignetteStrength);
        boundTexture = sceneColor;
        ++stats.drawCalls;
    }

    // The strength of a vignette the scene's copy to the window can draw: the interface's first
    // draw, when it is the built-in vignette over the whole screen. 0 when there is none.
    static float foldableVignette(const RenderView& view, glm::ivec2 screen) {
        if (view.ui.empty()) return 0.0f;
        const UiDraw& d = view.ui.front();
        if (d.kind != UiDraw::Rect || d.sprite != "vignette" || d.rotation != 0.0f) return 0.0f;
        glm::vec4 whole(0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y));
        if (glm::any(glm::greaterThan(glm::abs(d.rect - whole), glm::vec4(0.5f)))) return 0.0f;
        return std::clamp(d.color.a, 0.0f, 1.0f);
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
        const bool resizedNow = screen != lastScreen;
        if (resizedNow) resized();
        lastScreen = screen;
        useQuality(view.quality);
        if (batching) {
            statics.update(view.meshes, loose);
            uploadBatches();
        } else {
            loose.resize(view.meshes.size());
            for (size_t i = 0; i < loose.size(); ++i) loose[i] = static_cast<int>(i);
        }
        stats.bakedMeshes = statics.bakedMeshes();
        float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
        glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(screen) * scale)), glm::ivec2(1));
        bool offscreen = sceneSize != screen && !view.cameras.empty();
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
        if (offscreen) bindSceneTarget(sceneSize);
        for (int i : cameraOrder)
            drawCamera(view, view.cameras[static_cast<size_t>(i)], offscreen ? sceneSize : screen);
        // A vignette first in the interface darkens the scene as it is copied to the window.
        float folded = offscreen ? foldableVignette(view, screen) : 0.0f;
        if (offscreen) presentSceneTarget(screen, folded);
        beginUi(screen);
        drawUiList(view.ui, folded > 0.0f ? 1 : 0);
        drawOverlays(view, screen);
        glBindVertexArray(0);
        size_t textsKept = texts.size();
        if (resizedNow) texts.keepOnlyDrawnIn(frame);
        texts.sweep(frame);
        trimWhenSettled(texts.size() < textsKept);
        stats.textsRendered = texts.renderedIn(frame);
        stats.textsCached = static_cast<int>(texts.size());
    }

    void resized() {
        resizes.pending = true;
        resizes.last = frame;
    }

    // What the old sizes' texts and targets took is free once the renderer has let them go, but
    // the allocator keeps it: given back after a change of size when texts were freed, at most
    // every kTrimEveryFrames while a window is dragged through sizes, and once more when the size
    // has settled.
    void trimWhenSettled(bool textsFreed) {
        if (!resizes.pending) return;
        bool settled = frame - resizes.last >= kTrimAfterFrames;
        bool due = textsFreed && frame - resizes.trimmed >= kTrimEveryFrames;
        if (!settled && !due) return;
        giveBackFreedMemory();
        resizes.trimmed = frame;
        resizes.pending = !settled;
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
            glm::vec3 background = toneMapped(glm::vec3(camera.background), exposureFor(view.brightness));
            glClearColor(background.r, background.g, background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        CameraView shaken = camera;
        // Shakes are in window pixels; a smaller scene target moves by fewer of its own.
        shaken.shake = (shaken.shake + screenShake) *
                       (static_cast<float>(screen.x) / static_cast<float>(std::max(lastScreen.x, 1)));
        glm::mat4 viewProjection = cameraProjection(shaken, {vp.z, vp.w}) * camera.view;
        glm::vec3 eye = eyePosition(camera.view);
        lightEye = eye;
        Frustum frustum = frustumOf(viewProjection);
        pixelsPerRadius = static_cast<float>(vp.w) * 0.5f /
                          std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
        gatherCamera(view, camera, viewProjection, eye, frustum);
        mesh = nullptr;
        spriteBound = nullptr;
        size_t solid = orderMeshes(view.meshes, viewProjection, eye, meshOrder, meshKeys, &loose);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        frontFace = GL_CW;
        glFrontFace(frontFace);
        glDisable(GL_BLEND);
        boundMesh = -1;
        // Meshes read surface textures, which repeat and have mip levels (or, white, just one).
        glBindSampler(0, quality.trilinear ? 0 : bilinearSampler);
        drawSolid(view, frustum, eye, solid);
        // See-through materials after the solid ones, reading depth without writing it.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        bool adding = false;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (size_t k = solid; k < meshOrder.size(); ++k) {
            const MeshDraw& draw = view.meshes[static_cast<size_t>(meshOrder[k])];
            if (draw.material.additive != adding) {
                adding = draw.material.additive;
                glBlendFunc(GL_SRC_ALPHA, adding ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            }
            if (drawnAsSprite(draw)) drawSprite3d(draw);
            else drawMesh(draw);
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindSampler(0, 0);
    }

    // A new camera pass: its lights and uniforms, handed to each program as it is first bound.
    void gatherCamera(const RenderView& view, const CameraView& camera, const glm::mat4& viewProjection, glm::vec3 eye,
                      const Frustum& frustum) {
        gatherLights(view.lights, frustum, lights);
        ++cameraPass;
        const Fog& fog = camera.fog;
        cameraUniforms = CameraUniforms{viewProjection,
                                        eye,
                                        view.ambient,
                                        !fog.enabled                  ? 0
                                        : fog.mode == FogMode::Linear ? 1
                                                                      : 2,
                                        fog.color,
                                        glm::vec3(fog.density, fog.start, fog.end),
                                        exposureFor(view.brightness)};
    }

    void setCameraUniforms(MeshProgram& p) {
        const CameraUniforms& c = cameraUniforms;
        p.cameraPass = cameraPass;
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(c.viewProjection));
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(c.eye));
        glUniform3fv(p.ambient, 1, glm::value_ptr(c.ambient));
        glUniform3fv(p.sunDirection, 1, glm::value_ptr(lights.sunDirection));
        glUniform3fv(p.sunColor, 1, glm::value_ptr(lights.sunColor));
        glUniform1i(p.fogMode, c.fogMode);
        glUniform3fv(p.fogColor, 1, glm::value_ptr(c.fogColor));
        glUniform3fv(p.fogParams, 1, glm::value_ptr(c.fogParams));
        glUniform1f(p.exposure, c.exposure);
    }

    // Up to the quality level's number of lamps and spots, those reaching the sphere: binds the
    // program made for just those and passes them. False: skip the draw.
    bool setDrawLights(glm::vec3 centre, float radius) {
        chooseLights(lights, centre, radius, lightEye, quality.pointLightsPerMesh, quality.spotLightsPerMesh,
                     drawLights);
        if (!bindMeshProgram(drawLights.count, drawLights.spotCount)) return false;
        const DrawLights& d = drawLights;
        if (d.count > 0) {
            glUniform4fv(mesh->pointPositionRange, d.count, glm::value_ptr(d.positionRange[0]));
            glUniform3fv(mesh->pointColor, d.count, glm::value_ptr(d.color[0]));
        }
        if (d.spotCount > 0) {
            glUniform4fv(mesh->spotPositionRange, d.spotCount, glm::value_ptr(d.spotPositionRange[0]));
            glUniform4fv(mesh->spotDirectionCos, d.spotCount, glm::value_ptr(d.spotDirectionCos[0]));
            glUniform3fv(mesh->spotColor, d.spotCount, glm::value_ptr(d.spotColor[0]));
            glUniform4fv(mesh->spotShape, d.spotCount, glm::value_ptr(d.spotShape[0]));
        }
        return true;
    }

    // The baked cells in sight and the solid meshes drawn on their own, merged nearest first:
    // near surfaces hide what lies behind before it is shaded, which on a software rasteriser
    // saves more than any batching.
    void drawSolid(const RenderView& view, const Frustum& frustum, glm::vec3 eye, size_t solid) {
        batchOrder.clear();
        for (const auto& [key, batch] : statics.batches()) {
            if (!batching) break;
            if (batch.indices.empty() || !sphereVisible(frustum, batch.centre, batch.radius)) continue;
            batchOrder.emplace_back(std::max(glm::length(batch.centre - eye) - batch.radius, 0.0f), key);
        }
        std::sort(batchOrder.begin(), batchOrder.end());
        size_t b = 0, k = 0;
        while (b < batchOrder.size() || k < solid) {
            bool batchNext = k >= solid || (b < batchOrder.size() &&
                                            batchOrder[b].first <= meshKeys[static_cast<size_t>(meshOrder[k])]);
            if (batchNext) drawBatch(batchOrder[b++].second);
            else drawMesh(view.meshes[static_cast<size_t>(meshOrder[k++])]);
        }
    }

    // One baked cell, one draw per texture in it.
    void drawBatch(std::int64_t key) {
        const StaticBatches::Batch& batch = statics.batches().at(key);
        if (!setDrawLights(batch.centre, batch.radius)) return;
        const glm::mat4 identity(1.0f);
        const glm::mat3 identityNormals(1.0f);
        glUniformMatrix4fv(mesh->model, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix3fv(mesh->normalMatrix, 1, GL_FALSE, glm::value_ptr(identityNormals));
        if (frontFace != GL_CW) {
            glFrontFace(GL_CW);
            frontFace = GL_CW;
        }
        glBindVertexArray(gpuBatches.at(key).vao);
        boundMesh = -1;
        for (const StaticBatches::Range& r : batch.ranges) {
            bindTexture(surfaceTexture(r.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(r.first) * sizeof(std::uint32_t)));
            ++stats.drawCalls;
            ++stats.batchDraws;
        }
    }

    // The coarse cut for a mesh whose bounds are under 20 pixels in radius on the target: its
    // outline then strays by under a pixel from the fine one's.
    MeshDetail detailFor(glm::vec3 centre, float radius) const {
        float distance = glm::length(centre - lightEye);
        if (distance <= radius) return MeshDetail::Fine;
        return radius * pixelsPerRadius < 20.0f * distance ? MeshDetail::Coarse : MeshDetail::Fine;
    }

    void drawMesh(const MeshDraw& draw) {
        int kind = static_cast<int>(draw.mesh);
        if (kind < 0 || kind >= kMeshKinds) return;
        glm::vec3 centre = boundsCentre(draw.world);
        float radius = boundsRadius(draw);
        if (!setDrawLights(centre, radius)) return;
        MeshDetail detail = bindMeshFor(draw, centre, radius);
        glm::mat3 normals = normalMatrix(draw.world);
        glUniformMatrix4fv(mesh->model, 1, GL_FALSE, glm::value_ptr(draw.world));
        glUniformMatrix3fv(mesh->normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        const glm::vec3& e = draw.material.emission;
        glVertexAttrib4fv(kColorAttribute, glm::value_ptr(draw.material.color));
        glVertexAttrib4f(kEmissionAttribute, e.r, e.g, e.b, draw.mesh == MeshKind::Quad ? 0.0f : 1.0f);
        bindTexture(surfaceTexture(draw.material.texture));
        glDrawElements(GL_TRIANGLES, meshes.indexCount(draw.mesh, detail), GL_UNSIGNED_SHORT, nullptr);
        ++stats.drawCalls;
    }

    // Binds the mesh at the detail its size on screen calls for, and the winding its world
    // matrix needs (a mirroring scale turns the triangles over); returns the detail drawn.
    MeshDetail bindMeshFor(const MeshDraw& draw, const glm::vec3& centre, float radius) {
        MeshDetail detail = detailFor(centre, radius);
        int slot = static_cast<int>(draw.mesh) + (detail == MeshDetail::Coarse ? kMeshKinds : 0);
        if (slot != boundMesh) {
            meshes.bind(draw.mesh, detail);
            boundMesh = slot;
        }
        GLenum face = mirrored(draw.world) ? GL_CCW : GL_CW;
        if (face != frontFace) {
            glFrontFace(face);
            frontFace = face;
        }
        return detail;
    }

    GLuint surfaceTexture(const std::string& name) {
        return quality.surfacePatterns ? textures.surface(name) : textures.plainSurface(name);
    }

    // A glowing or see-through sprite, lit once at its centre (SpriteProgram).
    void drawSprite3d(const MeshDraw& draw) {
        int kind = static_cast<int>(draw.mesh);
        if (kind < 0 || kind >= kMeshKinds) return;
        glm::vec3 centre = boundsCentre(draw.world);
        float radius = boundsRadius(draw);
        bool puff = draw.material.texture == "puff";
        SpriteProgram& sprite = sprites[puff ? 1 : 0];
        if (mesh || spriteBound != &sprite) {
            glUseProgram(sprite.id);
            mesh = nullptr;
            spriteBound = &sprite;
        }
        if (sprite.cameraPass != cameraPass) {
            const CameraUniforms& c = cameraUniforms;
            sprite.cameraPass = cameraPass;
            glUniformMatrix4fv(sprite.viewProjection, 1, GL_FALSE, glm::value_ptr(c.viewProjection));
            glUniform3fv(sprite.cameraPosition, 1, glm::value_ptr(c.eye));
            glUniform1i(sprite.fogMode, c.fogMode);
            glUniform3fv(sprite.fogColor, 1, glm::value_ptr(c.fogColor));
            glUniform3fv(sprite.fogParams, 1, glm::value_ptr(c.fogParams));
            glUniform1f(sprite.exposure, c.exposure);
        }
        // Fire gives light rather than takes it: a glow adding its light, or a glowing puff of
        // fire drawn over what lies behind it, shows its own alone.
        glm::vec3 light(0.0f);
        bool glows = draw.material.additive || (puff && draw.material.emission != glm::vec3(0.0f));
        if (!glows) {
            chooseLights(lights, centre, radius, lightEye, quality.pointLightsPerMesh, quality.spotLightsPerMesh,
                         drawLights);
            light = lightAt(drawLights, centre, cameraUniforms.ambient, lights.sunColor);
        }
        glUniform3fv(sprite.light, 1, glm::value_ptr(light));
        MeshDetail detail = bindMeshFor(draw, centre, radius);
        glUniformMatrix4fv(sprite.model, 1, GL_FALSE, glm::value_ptr(draw.world));
        const glm::vec3& e = draw.material.emission;
        glVertexAttrib4fv(kColorAttribute, glm::value_ptr(draw.material.color));
        glVertexAttrib4f(kEmissionAttribute, e.r, e.g, e.b, 0.0f);
        if (!puff) bindTexture(textures.surface(draw.material.texture));
        glDrawElements(GL_TRIANGLES, meshes.indexCount(draw.mesh, detail), GL_UNSIGNED_SHORT, nullptr);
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
        mesh = nullptr;
        spriteBound = nullptr;
        glUniform2f(ui.screen, static_cast<float>(screen.x), static_cast<float>(screen.y));
        glBindVertexArray(uiVao);
    }

    // Images are stored top row first, so by default v = 0 belongs at the top edge.
    void drawQuad(const glm::vec4& rect, glm::vec2 pivot, float degrees, const glm::vec4& color, GLuint texture,
                  const glm::vec4& uvRect = glm::vec4(0.0f, 1.0f, 1.0f, 0.0f)) {
        float radians = glm::radians(degrees);
        glUniform4fv(ui.rect, 1, glm::value_ptr(rect));
        glUniform2f(ui.pivot, pivot.x, pivot.y);
        glUniform2f(ui.rotation, std::cos(radians), std::sin(radians));
        glUniform4fv(ui.uvRect, 1, glm::value_ptr(uvRect));
        glUniform4fv(ui.color, 1, glm::value_ptr(color));
        bindTexture(texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
    }

    static glm::vec2 pivotPoint(const UiDraw& d) {
        return glm::vec2(d.rect.x, d.rect.y) + d.pivot * glm::vec2(d.rect.z, d.rect.w);
    }

    void drawOver(const std::vector<UiDraw>& ui) {
        beginUi(lastScreen);
        drawUiList(ui);
        glBindVertexArray(0);
    }

    void drawUiList(const std::vector<UiDraw>& list, size_t from = 0) {
        for (size_t i = from; i < list.size(); ++i) {
            const UiDraw& d = list[i];
            if (d.kind == UiDraw::Text) {
                drawText(d);
                continue;
            }
            drawSprite(d.rect, pivotPoint(d), d.rotation, d.color, d.sprite);
        }
    }

    // A sprite with no alpha changes no pixel (the look field, a fade at rest), and a full-screen
    // one costs as much as a fifth of the scene: it is not drawn at all.
    void drawSprite(const glm::vec4& rect, glm::vec2 pivot, float degrees, const glm::vec4& color,
                    const std::string& sprite) {
        if (color.a <= 0.0f) return;
        if (sprite == "vignette" && degrees == 0.0f) {
            vignette.draw(rect, color, lastScreen);
            ++stats.drawCalls;
            glUseProgram(ui.id);
            glBindVertexArray(uiVao);
            return;
        }
        drawQuad(rect, pivot, degrees, color, textures.sprite(sprite));
    }

    void drawText(const UiDraw& d) {
        if (!texts.ready() || d.text.empty() || d.color.a <= 0.0f) return;
        int column = std::clamp(d.align, 0, 8) % 3;
        int size = static_cast<int>(std::lround(d.fontSize));
        const TextCache::Entry* entry =
            texts.get(d.text, size, static_cast<int>(d.rect.z), column, frame, d.handwriting);
        if (!entry) return;
        glm::vec4 at = placeText(d.rect, d.align, {entry->width, entry->height});
        if (d.backing.a > 0.0f) {
            glm::vec4 box(at.x - d.backingPad.x, at.y - d.backingPad.y, at.z + 2.0f * d.backingPad.x,
                          at.w + 2.0f * d.backingPad.y);
            drawSprite(box, pivotPoint(d), d.rotation, d.backing, "");
        }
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
            drawSprite(full, glm::vec2(full.z, full.w) * 0.5f, 0.0f, o.color, o.texture);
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
            std::memcpy(row, &pixels[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4],
                        static_cast<size_t>(w) * 4);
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

void GlRenderer::render(const RenderView& view) { impl_->render(view); }

bool GlRenderer::screenshot(const std::string& path, std::string& error) { return impl_->screenshot(path, error); }

void GlRenderer::drawOver(const std::vector<UiDraw>& ui) { impl_->drawOver(ui); }

void GlRenderer::setStaticBatching(bool on) {
    impl_->batching = on;
    if (!on) impl_->statics.clear();
}

void GlRenderer::finish() { glFinish(); }

void GlRenderer::setScreenShake(glm::vec2 pixels) { impl_->screenShake = pixels; }

bool GlRenderer::hasFont() const { return impl_->texts.ready(); }

const GlRenderer::Stats& GlRenderer::lastFrame() const { return impl_->stats; }

} // namespace gk
