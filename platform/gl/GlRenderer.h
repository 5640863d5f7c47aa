#pragma once
// The desktop renderer: draws a RenderView with OpenGL 3.3 core or OpenGL ES 3.0 (through
// libepoxy, on the context current when it is created).
//
//   std::string error;
//   auto renderer = gk::GlRenderer::create({}, error);
//   renderer->render(view);                  // then the window swaps
//
// Meshes are the primitives described in Meshes.h, lit by the first directional light (the
// moon), the ambient colour, the point lights that reach each mesh (as many as the quality level
// allows, up to 8) and the spot light nearest to the eye (the torch), with each camera's fog.
// With static batching on, meshes that stay put are merged into batches by cell
// (StaticBatches.h). The quality level sets
// the scene's render scale (drawn offscreen and scaled to the window), the lamps per mesh,
// highlights and per-pixel fog; the interface is always drawn at the window's resolution. Scene colours are linear and encoded for
// the display at the end; UI and overlay colours are display colours, drawn as given. Textures
// by name: see Textures.h; on meshes they tile every 2 m in world space (a quad shows its texture
// once). UI draws in screen pixels, y up, in order; then overlays, the highest depth first.

#include "engine/RenderView.h"

#include <functional>
#include <memory>
#include <string>

namespace gk {

struct GlRendererDef {
    std::string fontPath;                        // TTF for texts; empty: DejaVu Sans from the system
    std::string textureFolder = "data/textures"; // NAME.png for texture names not generated
    std::function<void(const std::string&)> log; // warnings, each once; default: stderr
};

class GlRenderer final : public Renderer {
public:
    // Needs a current GL context, and must be destroyed before that context (the window) goes.
    // Returns nullptr with one line in `error` when the shaders do not build. A missing font is a
    // warning: texts are then skipped.
    static std::unique_ptr<GlRenderer> create(const GlRendererDef& def, std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void render(const RenderView& view) override;

    // Draws interface elements over the frame just rendered, as its UI is drawn (the frame-time
    // overlay, which is no part of the scene).
    void drawOver(const std::vector<UiDraw>& ui);

    // Merges meshes that stay put into per-cell batches (StaticBatches.h). Off by default: on
    // the software rasteriser the batches measured slower than meshes drawn one by one nearest
    // first (bench_render BM_VillageBatched against BM_VillageFrame); a GPU where draw calls
    // are dear is where they pay.
    void setStaticBatching(bool on);

    // Waits until the GPU has finished what was asked of it (for the frame-time overlay).
    void finish();

    // Reads the default framebuffer's back buffer, so call it after render() and before the
    // window swaps (after a swap its content is up to the driver). The PNG is opaque.
    bool screenshot(const std::string& path, std::string& error) override;

    // Added to every camera's own shake: the window's vibration stand-in (PumpResult::shake)
    // reaches the picture without the engine copying it into each camera. In pixels; default none.
    void setScreenShake(glm::vec2 pixels);

    bool hasFont() const;

    struct Stats {
        int cameras = 0;       // cameras drawn
        int drawCalls = 0;     // meshes, batches, UI quads and overlays
        int batchDraws = 0;    // of which draws of baked cells, one per texture in each
        int bakedMeshes = 0;   // meshes drawn by the batches instead of on their own
        int textsRendered = 0; // texts rendered anew (cache misses)
        int textsCached = 0;   // texts kept for later frames
    };
    const Stats& lastFrame() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace gk
