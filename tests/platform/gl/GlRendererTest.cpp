/*
 * Draws small hand-built views through a real renderer, in a window on an X server the fixture
 * starts, and judges the pixels read back from the GL back buffer. The helpers build a view, a
 * test renders it, and the pixel readers must run after that render and before the next one, which
 * draws over the same buffer. Expected scene colours come from the tone curve in code, while
 * interface colours are compared as plain 0..255 values. Window, renderer and collected warnings
 * are static and shared by a whole suite, so a test that changes a setting on the renderer itself
 * has to put it back.
 */
#include "platform/gl/Exposure.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/Textures.h"

#include "platform/sdl/SdlWindow.h"
#include "tests/platform/sdl/XvfbServer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>

// Counts heap allocations so a test can see that a steady frame makes none.
namespace {
// Atomic because the operators below replace the global ones for the whole process, whichever
// thread allocates. It counts up and is never reset, so a reader compares two loads.
std::atomic<long> allocations{0};
}

// The default array form of new forwards here, so vectors and arrays are counted too. Memory a C
// library takes straight from malloc is not.
void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null without having failed. Asking for one byte instead leaves null
    // with a single meaning, out of memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Has to be replaced together with operator new: memory from malloc must go back through free. The
// sized form below is what the compiler may call when it knows the object's size, so both are
// needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace gk {
namespace {

// Linear scene light as the display shows it: exposed for `brightness`, tone mapped, encoded.
glm::ivec3 shown(glm::vec3 linear, float brightness = 1.0f) {
    // Rounds to the nearest of the 256 steps an 8-bit frame can hold, which is why many checks get
    // by with a tolerance of 1 to 3. Any mixing of light has to happen before this call, on linear
    // values, since the curve is not a straight line.
    return glm::ivec3(glm::round(toneMapped(linear, exposureFor(brightness)) * 255.0f));
}

const glm::vec4 kSky{0.01f, 0.015f, 0.03f, 1.0f};
// Computed at start-up from kSky, so it has to stay below it: namespace constants in one file are
// initialised from top to bottom.
const glm::ivec3 kSkyPixel = shown(glm::vec3(kSky));
const glm::ivec3 kGlowPixel = shown(glm::vec3(1.0f)); // an unlit white glow of 1
const glm::vec3 kEye{0.0f, 1.7f, -10.0f};

// Looks level along +z. With the left-handed view +x falls on the right of the screen and +y at
// the top, so a point at eye height straight ahead lands on pixel (640, 360) of the 1280 x 720
// window.
CameraView cameraAt(glm::vec3 eye) {
    CameraView c;
    c.view = glm::lookAtLH(eye, eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    c.position = eye;
    c.background = kSky;
    return c;
}

MeshDraw mesh(MeshKind kind, glm::vec3 at, glm::vec3 size, glm::vec3 colour, glm::vec3 emission = glm::vec3(0.0f)) {
    MeshDraw d;
    d.mesh = kind;
    // The scale is applied first, about the mesh's own origin, and the move after it, so `at` is
    // not scaled. A box of size 2 placed at y = 1 spans 0 to 2 and stands on the ground.
    d.world = glm::scale(glm::translate(glm::mat4(1.0f), at), size);
    d.material.color = glm::vec4(colour, 1.0f);
    d.material.emission = emission;
    return d;
}

LightView pointLight(glm::vec3 at, float range, glm::vec3 colour) {
    LightView l;
    l.kind = LightKind::Point;
    l.position = at;
    l.range = range;
    l.color = colour;
    return l;
}

// The rect is x, y, width, height in window pixels from the bottom left corner: {0, 620, 100, 100}
// touches the top of a 720 pixel high window.
UiDraw uiRect(glm::vec4 rect, glm::vec4 colour) {
    UiDraw d;
    d.kind = UiDraw::Rect;
    d.rect = rect;
    d.color = colour;
    return d;
}

UiDraw uiText(glm::vec4 rect, const std::string& text, float size, glm::vec4 colour) {
    UiDraw d;
    d.kind = UiDraw::Text;
    d.rect = rect;
    d.text = text;
    // The size is in pixels of the window and is independent of the rect's height. A text too wide
    // for its rect is expected to wrap, not to shrink.
    d.fontSize = size;
    d.color = colour;
    return d;
}

// Ground, three boxes, a lamp, fog, a UI rect and a text.
RenderView scene() {
    RenderView v;
    v.ambient = {0.05f, 0.05f, 0.06f};
    CameraView camera = cameraAt(kEye);
    camera.fog.enabled = true;
    camera.fog.mode = FogMode::Exponential;
    camera.fog.density = 0.02f;
    v.cameras.push_back(camera);
    v.meshes.push_back(mesh(MeshKind::Plane, {0, 0, 0}, {10, 1, 10}, {0.4f, 0.4f, 0.4f}));
    v.meshes.push_back(mesh(MeshKind::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f}));
    v.meshes.push_back(mesh(MeshKind::Box, {-4, 1, 5}, {2, 2, 2}, {0.8f, 0.8f, 0.8f}));
    v.meshes.push_back(mesh(MeshKind::Box, {4, 1, 5}, {2, 2, 2}, {0.8f, 0.8f, 0.8f}));
    // Hangs between the eye at z = -10 and the boxes, so the faces turned to the camera are the
    // lit ones. The red box's front face is at z = -1, 4 m behind the lamp.
    v.lights.push_back(pointLight({0, 3, -5}, 15.0f, {3, 3, 3}));
    v.ui.push_back(uiRect({50, 50, 200, 100}, {0.2f, 0.8f, 0.3f, 1.0f}));
    v.ui.push_back(uiText({700, 600, 500, 80}, "Gorrak 123", 40, {1, 1, 1, 1}));
    return v;
}

// Compares each channel on its own, so a tolerance of 2 lets red, green and blue all be off by 2
// at once. The parts are signed ints, so a darker minus a brighter value cannot wrap round.
bool near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
    glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { openAll(false); }
    static void TearDownTestSuite() { closeAll(); }

    // Each step needs the one before it: the window needs the server, the renderer the window's GL
    // context. A failing step returns early with its reason in error_ and renderer_ still null,
    // which SetUp turns into a failure of the test.
    static void openAll(bool gles) {
        if (!server_.start(error_)) return;
        WindowDef def;
        def.preferGles = gles;
        def.swapInterval = 0;
        window_ = SdlWindow::open(def, error_);
        if (!window_) return;
        GlRendererDef rd;
        // Captures nothing, since warnings_ is static. The callback therefore stays valid for as
        // long as the renderer keeps it, although gtest makes a new fixture object for each test.
        rd.log = [](const std::string& m) { warnings_.push_back(m); };
        renderer_ = GlRenderer::create(rd, error_);
    }

    // Runs in the reverse order of openAll: the renderer goes while the GL context its objects
    // live in still exists, and the window closes before the server it is connected to stops.
    static void closeAll() {
        renderer_.reset();
        window_.reset();
        server_.stop();
    }

    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // renderer_ without checking it.
        ASSERT_TRUE(renderer_) << error_;
        // Drops what earlier tests and the renderer's creation logged, so a count of warnings in a
        // test speaks of that test alone.
        warnings_.clear();
    }

    // Reads the frame just drawn (before a swap); y up from the bottom edge.
    static glm::ivec3 pixel(int x, int y) {
        unsigned char p[4] = {};
        // The read buffer and the pack alignment are state of the context the renderer draws with,
        // so they are set at each read and not assumed. glReadPixels waits for the drawing before
        // it, so no glFinish is needed.
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    // The area is x, y, width, height with y up, like a UI rect, and has to lie inside the window,
    // because GL leaves pixels from outside it undefined. An area of 300 x 10 reads 12000 bytes,
    // four to a pixel.
    static int countPixels(glm::ivec4 area, glm::ivec3 colour, int tolerance) {
        std::vector<unsigned char> p(static_cast<size_t>(area.z * area.w * 4));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(area.x, area.y, area.z, area.w, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        int count = 0;
        for (size_t i = 0; i < p.size(); i += 4) count += near({p[i], p[i + 1], p[i + 2]}, colour, tolerance);
        return count;
    }

    static std::string tempPng(const char* name) {
        // The process id keeps test processes running side by side from overwriting each other's
        // pictures. Removing the file is left to the caller.
        return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".png"))
            .string();
    }

    static inline test::XvfbServer server_;
    static inline std::unique_ptr<SdlWindow> window_;
    static inline std::unique_ptr<GlRenderer> renderer_;
    // Written by openAll and shown by SetUp, which runs later and for each test, so one failed
    // start explains every failure that follows from it.
    static inline std::string error_;
    static inline std::vector<std::string> warnings_;
};

// The box straight ahead covers the screen's centre a little below the horizon.
constexpr int kBoxX = 640, kBoxY = 316;

TEST_F(GlRendererTest, DrawsTheSceneAndTheUiOverTheClearColourInTheScreenshot) {
    renderer_->render(scene());
    std::string path = tempPng("gorrak-scene");
    std::string error;
    ASSERT_TRUE(renderer_->screenshot(path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load returns whatever layout the PNG decodes to. RGBA32 means the bytes R, G, B, A in
    // that order on any machine, which the byte indexing below relies on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    ASSERT_EQ(image->w, 1280);
    ASSERT_EQ(image->h, 720);
    // Image rows run top down.
    auto at = [&](int x, int yUp) {
        // Turns a height counted from the bottom into an image row: yUp 0 is row 719, yUp 700 is
        // row 19. It steps by the surface's pitch because SDL may pad its rows.
        const auto* p = static_cast<const unsigned char*>(image->pixels) + (719 - yUp) * image->pitch + x * 4;
        return glm::ivec3(p[0], p[1], p[2]);
    };
    EXPECT_TRUE(near(at(640, 700), kSkyPixel, 2)) << "sky";
    // With a vertical view of 60 degrees one metre at one metre's distance covers about 623
    // pixels. The box's face is 9 m away, so 44 pixels under the horizon is 0.64 m under the eye's
    // 1.7 m, about the middle of the 2 m face.
    glm::ivec3 box = at(kBoxX, kBoxY);
    EXPECT_GT(box.r, 120) << "lit red box";
    EXPECT_GT(box.r, 2 * box.g);
    glm::ivec3 ground = at(640, 40);
    EXPECT_FALSE(near(ground, kSkyPixel, 6)) << "ground";
    // The interface bypasses exposure and tone curve: 0.2, 0.8 and 0.3 times 255 give 51, 204 and
    // 77 directly.
    EXPECT_TRUE(near(at(150, 100), {51, 204, 77}, 2)) << "UI rect";
    // White glyphs inside the text's rect, none in its empty corner.
    int white = 0;
    for (int y = 600; y < 680; ++y) {
        for (int x = 700; x < 1200; ++x) white += near(at(x, y), {255, 255, 255}, 10);
    }
    EXPECT_GT(white, 300);
    // This point is inside the text's rect but clear of its letters. A text drawn with an opaque
    // background would cover the sky here.
    EXPECT_TRUE(near(at(705, 605), kSkyPixel, 2));
    SDL_FreeSurface(image);
}

TEST_F(GlRendererTest, LightsTheSideOfASphereThatFacesTheLight) {
    RenderView v;
    v.ambient = glm::vec3(0.01f);
    v.cameras.push_back(cameraAt(kEye));
    v.meshes.push_back(mesh(MeshKind::Sphere, kEye + glm::vec3(0, 0, 5), glm::vec3(2.0f), glm::vec3(1.0f)));
    v.lights.push_back(pointLight(kEye + glm::vec3(0, 0, 2), 20.0f, glm::vec3(2.0f)));
    renderer_->render(v);
    int front = pixel(640, 360).r;
    // Still well inside the lamp's range of 20 m, so what darkens the near side is that it faces
    // away from the lamp, not the distance.
    v.lights[0].position = kEye + glm::vec3(0, 0, 9); // behind the sphere
    renderer_->render(v);
    int back = pixel(640, 360).r;
    EXPECT_GT(front, 150);
    EXPECT_LT(back, 60);
}

TEST_F(GlRendererTest, KeepsMirroredObjectsFacingOut) {
    RenderView v;
    v.ambient = glm::vec3(0.01f);
    v.cameras.push_back(cameraAt(kEye));
    v.meshes.push_back(mesh(MeshKind::Box, kEye + glm::vec3(0, 0, 5), glm::vec3(2.0f), glm::vec3(1.0f)));
    v.lights.push_back(pointLight(kEye + glm::vec3(0, 0, 2), 20.0f, glm::vec3(2.0f)));
    renderer_->render(v);
    glm::ivec3 plain = pixel(640, 360);
    // A negative scale on one axis reverses the winding of the triangles. If the renderer did not
    // allow for it, the near faces would count as back faces. The box is symmetric, so its mirror
    // image fills the same place and must give the same pixel.
    v.meshes[0].world = glm::scale(v.meshes[0].world, glm::vec3(-1, 1, 1));
    renderer_->render(v);
    EXPECT_TRUE(near(pixel(640, 360), plain, 2));
    // Without this the comparison above would also pass if both boxes came out equally dark.
    EXPECT_GT(plain.r, 150);
}

TEST_F(GlRendererTest, FadesObjectsIntoTheFogByDistance) {
    const glm::vec3 fogColour{0.2f, 0.1f, 0.05f};
    const glm::ivec3 fogPixel = shown(fogColour);
    struct Case {
        const char* name;
        bool enabled;
        FogMode mode;
        float distance;
        glm::ivec3 expected;
        int tolerance;
    };
    // The linear fog runs from 10 to 30 m, so at 20 m it is half way, and white mixed with the
    // fog's colour gives (0.6, 0.55, 0.525) before the tone curve. Mixing the two finished pixel
    // colours instead would give a different value.
    const Case cases[] = {
        {"off, far", false, FogMode::Exponential, 60.0f, kGlowPixel, 1},
        {"linear, before start", true, FogMode::Linear, 6.0f, kGlowPixel, 1},
        {"linear, past end", true, FogMode::Linear, 40.0f, fogPixel, 2},
        {"linear, half way", true, FogMode::Linear, 20.0f, shown(glm::mix(fogColour, glm::vec3(1.0f), 0.5f)), 3},
        {"exponential, far", true, FogMode::Exponential, 80.0f, fogPixel, 6},
    };
    for (const Case& c : cases) {
        RenderView v;
        CameraView camera = cameraAt(kEye);
        // Filled by position: after the colour come the density, used by the exponential mode, and
        // the start and end, used by the linear one. Swapping the last three would still compile.
        camera.fog = Fog{c.enabled, c.mode, fogColour, 0.1f, 10.0f, 30.0f};
        v.cameras.push_back(camera);
        // Unlit and glowing white: what reaches the eye is the fog's doing alone. The front face
        // is `distance` metres away.
        v.meshes.push_back(mesh(MeshKind::Box, kEye + glm::vec3(0, 0, c.distance + 2.0f), glm::vec3(4.0f),
                                glm::vec3(0.0f), glm::vec3(1.0f)));
        renderer_->render(v);
        EXPECT_TRUE(near(pixel(640, 360), c.expected, c.tolerance))
            << c.name << ": " << pixel(640, 360).r << "," << pixel(640, 360).g << "," << pixel(640, 360).b;
    }
}

TEST_F(GlRendererTest, BrightnessMovesTheExposureOfTheSceneButNotTheInterface) {
    // A dim grey glow, shown brighter or darker through the tone curve.
    const std::pair<float, glm::ivec3> cases[] = {
        {1.0f, shown(glm::vec3(0.1f))}, {2.0f, shown(glm::vec3(0.1f), 2.0f)}, {0.5f, shown(glm::vec3(0.1f), 0.5f)}};
    // Checks the expected values against each other first. If the exposure ignored brightness,
    // both expectation and picture would stay put and the comparisons in the loop would prove
    // nothing.
    EXPECT_GT(cases[1].second.r, cases[0].second.r + 20);
    EXPECT_LT(cases[2].second.r, cases[0].second.r - 15);
    for (const auto& [brightness, expected] : cases) {
        RenderView v;
        v.brightness = brightness;
        v.cameras.push_back(cameraAt(kEye));
        v.meshes.push_back(
            mesh(MeshKind::Box, kEye + glm::vec3(0, 0, 6.0f), glm::vec3(4.0f), glm::vec3(0.0f), glm::vec3(0.1f)));
        UiDraw d;
        d.rect = glm::vec4(0, 0, 100, 100);
        d.color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
        v.ui.push_back(d);
        renderer_->render(v);
        EXPECT_TRUE(near(pixel(640, 360), expected, 3)) << brightness << ": " << pixel(640, 360).r;
        // 0.5 of 255 is 128 at each brightness, as the interface is not exposed. The rect ends at
        // pixel 100, well away from the glow measured in the middle.
        EXPECT_TRUE(near(pixel(50, 50), {128, 128, 128}, 2)) << brightness << ": " << pixel(50, 50).r;
    }
}

TEST_F(GlRendererTest, DrawsCamerasInDepthOrderEachInItsViewport) {
    RenderView v;
    CameraView side = cameraAt(kEye);
    side.depth = 1.0f;
    // The viewport is in fractions of the window, x, y, width, height: this one covers pixels 640
    // to 1279. Its own centre is at x = 960, so that is where this camera shows the box.
    side.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    side.background = {0, 0, 1, 1};
    CameraView main = cameraAt(kEye);
    main.background = {1, 0, 0, 1};
    CameraView overlayCamera = cameraAt(kEye);
    overlayCamera.depth = 2.0f;
    // Drawn last and without clearing. Pixel (640, 360) is the leftmost column of the side
    // camera's view, which painted its blue over the main camera's box there, so green at that
    // pixel has to come from this camera.
    overlayCamera.clearColor = false;
    v.cameras = {side, main, overlayCamera}; // not in depth order
    v.meshes.push_back(
        mesh(MeshKind::Box, kEye + glm::vec3(0, 0, 5), glm::vec3(0.5f), glm::vec3(0.0f), glm::vec3(0, 1, 0)));
    renderer_->render(v);
    EXPECT_TRUE(near(pixel(100, 600), shown({1, 0, 0}), 1));
    EXPECT_TRUE(near(pixel(1200, 600), shown({0, 0, 1}), 1));
    // The last camera keeps what the others drew and adds the box again in the middle.
    EXPECT_TRUE(near(pixel(640, 360), shown({0, 1, 0}), 1));
    EXPECT_EQ(renderer_->lastFrame().cameras, 3);
}

TEST_F(GlRendererTest, ShakesTheImageByTheCameraShake) {
    RenderView v;
    v.cameras.push_back(cameraAt(kEye));
    v.meshes.push_back(
        mesh(MeshKind::Box, kEye + glm::vec3(0, 0, 5), glm::vec3(0.2f), glm::vec3(0.0f), glm::vec3(1.0f)));
    renderer_->render(v);
    EXPECT_TRUE(near(pixel(640, 360), kGlowPixel, 1));
    // Shake is in window pixels, x to the right and y up. The box is about 25 pixels wide on
    // screen, so a move of 100 takes it clear of the middle.
    v.cameras[0].shake = {100.0f, 0.0f};
    renderer_->render(v);
    EXPECT_TRUE(near(pixel(640, 360), kSkyPixel, 1));
    EXPECT_TRUE(near(pixel(740, 360), kGlowPixel, 1));
    // The window's shake adds to the camera's own.
    renderer_->setScreenShake({0.0f, 50.0f});
    renderer_->render(v);
    // The screen shake is a setting of the shared renderer, not of the view, so left in place it
    // would move the picture of every later test. The frame already drawn keeps it for the two
    // checks below.
    renderer_->setScreenShake({0.0f, 0.0f});
    EXPECT_TRUE(near(pixel(740, 360), kSkyPixel, 1));
    EXPECT_TRUE(near(pixel(740, 410), kGlowPixel, 1));
}

TEST_F(GlRendererTest, DrawsOverlaysWithTheHighestDepthFirst) {
    RenderView v;
    v.cameras.push_back(cameraAt(kEye));
    // The depths 1, 5 and 0 are listed out of order on purpose of the check: red at 5 goes first,
    // green at 1 covers it, and the half-clear black at 0 comes last, leaving no red and green at
    // 255 x 0.5, about 128.
    v.overlays.push_back(OverlayDraw{1, {0, 1, 0, 1}, ""});
    v.overlays.push_back(OverlayDraw{5, {1, 0, 0, 1}, ""});
    v.overlays.push_back(OverlayDraw{0, {0, 0, 0, 0.5f}, ""}); // a half fade on top
    renderer_->render(v);
    glm::ivec3 p = pixel(10, 10);
    EXPECT_EQ(p.r, 0);
    EXPECT_NEAR(p.g, 128, 2);
}

TEST_F(GlRendererTest, TurnsRectsCounterClockwiseAboutTheirPivot) {
    RenderView v;
    UiDraw bar = uiRect({600, 350, 200, 20}, {1, 1, 1, 1});
    // The pivot is a fraction of the rect, here the window point (600, 360). Turned by 90 degrees
    // about it the bar stands from y = 360 up to 560. Turned the other way it would hang down to
    // 160, which the last check rules out.
    bar.pivot = {0.0f, 0.5f}; // the bar's left end
    bar.rotation = 90.0f;
    v.ui.push_back(bar);
    renderer_->render(v);
    EXPECT_TRUE(near(pixel(600, 500), {255, 255, 255}, 1)) << "swung up about the left end";
    EXPECT_TRUE(near(pixel(700, 360), {0, 0, 0}, 1)) << "no longer lying flat";
    EXPECT_TRUE(near(pixel(600, 200), {0, 0, 0}, 1)) << "not clockwise";
}

TEST_F(GlRendererTest, DrawsSpritesByNameWithTheirTransparency) {
    RenderView v;
    UiDraw knob = uiRect({500, 200, 200, 200}, {1, 1, 0, 1});
    knob.sprite = "circle";
    v.ui.push_back(knob);
    renderer_->render(v);
    EXPECT_TRUE(near(pixel(600, 300), {255, 255, 0}, 1));
    // Three pixels in from the rect's corner is about 137 pixels from its centre, outside the
    // circle's radius of 100. Yellow here would mean the sprite's transparency was ignored.
    EXPECT_TRUE(near(pixel(503, 203), {0, 0, 0}, 1));
}

TEST_F(GlRendererTest, DrawsAnUnknownTextureUntexturedAndWarnsOnce) {
    RenderView v = scene();
    v.meshes[1].material.texture = "marble";
    renderer_->render(v);
    renderer_->render(v);
    glm::ivec3 box = pixel(kBoxX, kBoxY);
    EXPECT_GT(box.r, 120);
    // Two frames, one warning. The renderer lives on between tests, so this texture name has to
    // stay unique to this test: had an earlier one drawn it, the single warning would be spent
    // already and cleared by SetUp.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("marble"), std::string::npos);
}

TEST_F(GlRendererTest, RendersASteadyTextOnce) {
    RenderView v;
    v.ui.push_back(uiText({100, 100, 400, 60}, "Hold your breath", 32, {1, 1, 1, 1}));
    renderer_->render(v);
    // Counts the texts whose picture was made in this frame, not those drawn. No other test here
    // uses these words, so the first frame cannot find them ready.
    EXPECT_EQ(renderer_->lastFrame().textsRendered, 1);
    renderer_->render(v);
    EXPECT_EQ(renderer_->lastFrame().textsRendered, 0);
    v.ui[0].color = {1, 0, 0, 1}; // a colour change is a tint, not a new text
    renderer_->render(v);
    EXPECT_EQ(renderer_->lastFrame().textsRendered, 0);
    EXPECT_GT(countPixels({100, 100, 400, 60}, {255, 0, 0}, 10), 100);
    v.ui[0].text = "Hold your breath!";
    renderer_->render(v);
    EXPECT_EQ(renderer_->lastFrame().textsRendered, 1);
}

TEST_F(GlRendererTest, DrawsAHandwrittenTextInAFaceOfItsOwn) {
    // The same digits in print and in handwriting: a different text each, and different ink.
    auto inkRows = [&](bool handwriting) {
        RenderView v;
        UiDraw d = uiText({100, 100, 400, 120}, "4821", 80, {1, 1, 1, 1});
        d.handwriting = handwriting;
        v.ui.push_back(d);
        renderer_->render(v);
        std::vector<int> rows;
        // Sums up the shape of the text as the white pixels in each of 30 bands, 4 pixels high.
        // Two faces can then be told apart without a stored reference picture.
        for (int y = 100; y < 220; y += 4) rows.push_back(countPixels({100, y, 400, 4}, {255, 255, 255}, 60));
        return rows;
    };
    std::vector<int> print = inkRows(false);
    std::vector<int> hand = inkRows(true);
    // lastFrame tells of the latest render, which is the handwritten one, so the order of the two
    // calls above matters.
    EXPECT_EQ(renderer_->lastFrame().textsRendered, 1) << "the handwritten text is a text of its own";
    int ink = 0;
    for (int row : hand) ink += row;
    EXPECT_GT(ink, 100);
    EXPECT_TRUE(print != hand) << "the handwriting draws other shapes than the print";
}

TEST_F(GlRendererTest, WrapsTextsLongerThanTheirRect) {
    RenderView v;
    v.ui.push_back(uiText({100, 100, 300, 300}, "The car key is in the house with the red door", 30, {1, 1, 1, 1}));
    renderer_->render(v);
    // Nothing spills past the rect's right edge, and the text takes several lines.
    EXPECT_EQ(countPixels({400, 100, 300, 300}, {255, 255, 255}, 60), 0);
    int rowsWithInk = 0;
    // Counts bands of 10 pixels that hold any ink. One line of 30 pixel letters touches about four
    // of them, so six or more takes at least two lines.
    for (int y = 100; y < 400; y += 10) rowsWithInk += countPixels({100, y, 300, 10}, {255, 255, 255}, 60) > 0;
    EXPECT_GE(rowsWithInk, 6);
}

TEST_F(GlRendererTest, SkipsTextsWithOneWarningWhenTheFontIsMissing) {
    GlRendererDef def;
    def.fontPath = "/nowhere/NoSuchFont.ttf";
    def.log = [](const std::string& m) { warnings_.push_back(m); };
    std::string error;
    // A second renderer in the same window and context, beside the shared one. A missing font must
    // not make its creation fail, so the reason arrives as a warning and error stays for real
    // failures.
    auto plain = GlRenderer::create(def, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->hasFont());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("/nowhere/NoSuchFont.ttf"), std::string::npos);
    RenderView v;
    v.ui.push_back(uiText({100, 100, 400, 60}, "Hello", 32, {1, 1, 1, 1}));
    plain->render(v);
    EXPECT_EQ(countPixels({100, 100, 400, 60}, {255, 255, 255}, 60), 0);
    // Still the one warning from creation: drawing a text without a font adds none, or a running
    // program would log one each frame.
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(GlRendererTest, WritesScreenshotsUprightOrReportsWhyNot) {
    RenderView v;
    v.ui.push_back(uiRect({0, 620, 100, 100}, {1, 0, 0, 1})); // top left corner
    renderer_->render(v);
    std::string path = tempPng("gorrak-upright");
    std::string error;
    ASSERT_TRUE(renderer_->screenshot(path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    const auto* top = static_cast<const unsigned char*>(image->pixels);
    // Row 719 is the last of the 720. The rect fills the top 100 rows, so a picture saved upside
    // down would have red here and none in the first row.
    const auto* bottom = top + 719 * image->pitch;
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(top[3], 255); // opaque
    SDL_FreeSurface(image);

    EXPECT_FALSE(renderer_->screenshot("/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

std::vector<unsigned char> readFrame() {
    // Room for a window of exactly 1280 x 720, the size the screenshot test also expects. Row 0 is
    // the bottom one, so pixel (x, y) starts at byte (y * 1280 + x) * 4, in the same coordinates
    // as pixel().
    std::vector<unsigned char> p(1280u * 720u * 4u);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

// A brick house front on earth at night, five lamps along it: what the quality levels trade.
RenderView houseFront() {
    RenderView v;
    v.ambient = {0.05f, 0.06f, 0.09f};
    v.cameras.push_back(cameraAt(kEye));
    MeshDraw ground = mesh(MeshKind::Plane, {0, 0, 0}, {20, 1, 20}, {0.7f, 0.7f, 0.7f});
    ground.material.texture = "earth";
    MeshDraw wall = mesh(MeshKind::Box, {0, 3, 0}, {14, 6, 0.4f}, {0.9f, 0.9f, 0.9f});
    wall.material.texture = "brick";
    v.meshes.push_back(ground);
    v.meshes.push_back(wall);
    // The lamps hang 3 m apart, 1.3 m before the wall's face, and reach 5 m. Behind the middle one
    // its two neighbours still arrive, from about 3.3 m away, so a level that takes fewer lamps
    // for each mesh changes the picture.
    for (int i = 0; i < 5; ++i)
        v.lights.push_back(pointLight({-6.0f + 3.0f * static_cast<float>(i), 2.5f, -1.5f}, 5.0f, {1.2f, 1.0f, 0.8f}));
    return v;
}

// The mean step over red, green and blue, leaving out alpha: 0 for equal frames, 255 for black
// against white. Both frames must have the same size and not be empty. The bytes become ints
// before the subtraction, so the sign does not matter.
double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) sum += std::abs(a[i + c] - b[i + c]);
    return sum / static_cast<double>(a.size() / 4 * 3);
}

// How much the red channel steps from a pixel to its right and upper neighbours over a patch of
// the frame, 0..255: a pattern steps at its joints, a flat wall only by the lamp's slow falloff.
double roughness(const std::vector<unsigned char>& frame, int x0, int y0, int side) {
    // The sums below read one pixel past the patch to the right and above, so x0 + side may be at
    // most 1279 and y0 + side at most 719. One upright joint with a step of 10 through a patch of
    // side 80 adds 800, or 0.125 of roughness.
    auto red = [&](int x, int y) { return static_cast<int>(frame[static_cast<size_t>((y * 1280 + x) * 4)]); };
    double sum = 0.0;
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x)
            sum += std::abs(red(x + 1, y) - red(x, y)) + std::abs(red(x, y + 1) - red(x, y));
    return sum / static_cast<double>(side * side);
}

TEST_F(GlRendererTest, TheLowestAndHighestLevelsLookClearlyApart) {
    auto frameAt = [&](const RenderQuality& q) {
        RenderView v = houseFront();
        v.quality = q;
        renderer_->render(v);
        return readFrame();
    };
    // Each frame is copied out of GL before the next render draws over it, so both can be compared
    // afterwards.
    std::vector<unsigned char> lowest = frameAt(renderQuality(0));
    std::vector<unsigned char> highest = frameAt(renderQuality(kQualityLevels - 1));
    // The wall before the eye, where the middle lamp shines (rows counted from the bottom).
    const int patchX = 600, patchY = 380, side = 80;
    double patterned = roughness(highest, patchX, patchY, side), flat = roughness(lowest, patchX, patchY, side);
    EXPECT_GT(patterned, 1.0) << "bricks and mortar";
    EXPECT_LT(flat * 4.0, patterned) << "one flat colour";
    std::printf("roughness of the wall: %.2f flat, %.2f patterned\n", flat, patterned);
    // On a dark night frame a level that only trims the lamps and the scale differs by well
    // under 1/255 on the whole; the patterns, the highlights and every lamp together make more
    // than 3/255: a plain wall beside a brick one, lamps and highlights beside none.
    double difference = meanDifference(lowest, highest);
    EXPECT_GT(difference, 3.0);
    std::printf("mean difference, lowest to highest: %.2f / 255\n", difference);

    // The default level keeps its picture: the patterns, no highlights, two lamps, half size.
    RenderQuality shipped{0.5f, 2, false, true, false, 2, true, false};
    // Exactly 0, not nearly: the same view with the same settings has to give the same bytes. A
    // change to the default level's settings that shows in the picture therefore fails here and
    // has to be made in both places.
    EXPECT_EQ(meanDifference(frameAt(renderQuality(kDefaultQualityLevel)), frameAt(shipped)), 0.0);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(GlRendererTest, DrawsBatchedMeshesAsItDrawsThemOnTheirOwn) {
    RenderView loose = scene();
    renderer_->render(loose);
    EXPECT_EQ(renderer_->lastFrame().bakedMeshes, 0);
    std::vector<unsigned char> expected = readFrame();

    RenderView baked = scene();
    // Each mesh gets an id of its own. These run from 1000 and those in
    // LightsOnlyWhatTheLampReaches from 2000, so the two tests share none on the renderer they
    // both use.
    for (size_t i = 0; i < baked.meshes.size(); ++i) baked.meshes[i].id = static_cast<std::uint32_t>(1000 + i);
    renderer_->setStaticBatching(true);
    renderer_->render(baked);
    // Batching is a setting of the shared renderer as well, so it is turned off again right after
    // the one frame that needs it. Reading the frame and its counts afterwards is unaffected.
    renderer_->setStaticBatching(false);
    // All four meshes of scene(): the ground and three boxes.
    EXPECT_EQ(renderer_->lastFrame().bakedMeshes, 4);
    EXPECT_GT(renderer_->lastFrame().batchDraws, 0);
    std::vector<unsigned char> got = readFrame();
    int worst = 0;
    // Takes the largest difference of any byte, alpha included. A mean would hide one mesh shifted
    // by a pixel or lit differently along an edge.
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - expected[i]));
    EXPECT_LE(worst, 2);
}

TEST_F(GlRendererTest, DrawsTheSceneSmallerAndTheInterfaceAtFullResolution) {
    RenderView v = scene();
    v.quality = renderQuality(0);
    ASSERT_LT(v.quality.renderScale, 1.0f);
    v.ui.push_back(uiRect({301, 400, 1, 40}, {1, 1, 0, 1})); // one pixel wide
    renderer_->render(v);
    EXPECT_GT(pixel(kBoxX, kBoxY).r, 120);
    EXPECT_TRUE(near(pixel(640, 700), kSkyPixel, 2));
    // Tolerance 0: drawn along with the smaller scene and stretched, a line one pixel wide would
    // be blurred into its neighbours or lost. The pixel to its right must not have taken on its
    // yellow.
    EXPECT_TRUE(near(pixel(301, 420), {255, 255, 0}, 0));
    EXPECT_FALSE(near(pixel(302, 420), {255, 255, 0}, 60));
}

TEST_F(GlRendererTest, DrawsTheNightSceneAtEveryQualityLevel) {
    for (int level = 0; level < kQualityLevels; ++level) {
        RenderView v = scene();
        v.quality = renderQuality(level);
        renderer_->render(v);
        EXPECT_GT(pixel(kBoxX, kBoxY).r, 120) << "level " << level;
        EXPECT_FALSE(near(pixel(640, 40), kSkyPixel, 6)) << "level " << level;
    }
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(GlRendererTest, LightsOnlyWhatTheLampReaches) {
    // A lamp beside the far right box: the left box, out of its reach, keeps the ambient look.
    RenderView v = scene();
    v.lights.clear();
    // One metre before the right box's face at z = 4 and 7 m from the nearest edge of the left
    // box, with a reach of 4 m.
    v.lights.push_back(pointLight({4, 1, 3}, 4.0f, {6, 6, 6}));
    for (size_t i = 0; i < v.meshes.size(); ++i) v.meshes[i].id = static_cast<std::uint32_t>(2000 + i);
    renderer_->render(v);
    // Both faces are 14 m from the eye, so 4 m to the side is about 178 pixels: x near 818 and
    // 462. The boxes are alike in size and colour, so the difference is the lamp's.
    glm::ivec3 lit = pixel(820, 330), dark = pixel(460, 330);
    EXPECT_GT(lit.r, dark.r + 40);
}

TEST_F(GlRendererTest, EachLampUpToTheLevelsCapAddsItsLight) {
    // Dim lamps in a row before the red box, each reaching it: every lamp count has a program of
    // its own, and each must read all the lamps it was given and no more than the cap.
    RenderQuality everyLamp;
    everyLamp.pointLightsPerMesh = kMaxPointLights;
    int previous = -1;
    // Goes two past the cap, so the scene offers more lamps than a mesh may take. Starting at none
    // with previous at -1 also asks that the ambient light alone is not black.
    for (int lamps = 0; lamps <= kMaxPointLights + 2; ++lamps) {
        RenderView v = scene();
        v.quality = everyLamp;
        v.lights.clear();
        for (int i = 0; i < lamps; ++i)
            v.lights.push_back(
                pointLight({-1.6f + 0.4f * static_cast<float>(i), 1.2f, -2.0f}, 6.0f, {0.15f, 0.15f, 0.15f}));
        renderer_->render(v);
        int red = pixel(kBoxX, kBoxY).r;
        // Up to the cap each lamp has to lift the pixel by at least 2 steps. The lamps are dim so
        // that the tone curve still leaves room for that when many add up.
        if (lamps <= v.quality.pointLightsPerMesh) EXPECT_GT(red, previous + 1) << lamps << " lamps";
        else EXPECT_NEAR(red, previous, 1) << lamps << " lamps: beyond the cap";
        previous = red;
    }
    EXPECT_TRUE(warnings_.empty());
}

// The vignette is drawn three ways: in the scaled scene's copy to the window when it comes first,
// as a grid over a scaled scene when it does not, and over a scene drawn at full size. Each must
// darken the picture as the painted sprite would.
TEST_F(GlRendererTest, DarkensByTheVignetteSpriteHoweverItIsDrawn) {
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    const int greyPixel = shown(glm::vec3(grey)).g;
    struct Case {
        const char* name;
        int level;
        bool first;
    } cases[] = {{"first over a scaled scene", 2, true},
                 {"after a rect over a scaled scene", 2, false},
                 {"over a full-size scene", 4, true}};
    for (const Case& c : cases) {
        RenderView v;
        v.quality = renderQuality(c.level);
        v.cameras.push_back(cameraAt(kEye));
        v.cameras.back().background = grey;
        // A tiny rect in the corner takes the first place in the interface, so the vignette is no
        // longer first. None of the points measured below falls inside its 4 x 4 pixels.
        if (!c.first) v.ui.push_back(uiRect({0, 0, 4, 4}, {1, 1, 1, 1}));
        UiDraw vignette = uiRect({0, 0, 1280, 720}, {1, 1, 1, 1});
        vignette.sprite = "vignette";
        v.ui.push_back(vignette);
        renderer_->render(v);
        for (glm::ivec2 at : {glm::ivec2(640, 360), glm::ivec2(320, 540), glm::ivec2(100, 80), glm::ivec2(1270, 710),
                              glm::ivec2(1100, 360)}) {
            // The half moves the sample to the pixel's centre, where the GPU evaluates it: x = 640
            // gives 640.5 / 1280, about 0.5004.
            float u = (static_cast<float>(at.x) + 0.5f) / 1280.0f, w = (static_cast<float>(at.y) + 0.5f) / 720.0f;
            // The darkening is applied to the finished display value, not to the linear light: a
            // pixel of 200 under an alpha of 0.25 becomes 150.
            int expected = static_cast<int>(std::lround(greyPixel * (1.0f - vignetteAlpha(u, w))));
            EXPECT_NEAR(pixel(at.x, at.y).g, expected, 3) << c.name << " at " << at.x << ", " << at.y;
        }
    }
}

TEST_F(GlRendererTest, DrawsNothingForAnInvisibleRectOrOverlay) {
    RenderView v = scene();
    renderer_->render(v);
    // The same scene without the extras sets the mark, so the test need not know how many draws a
    // scene takes.
    int draws = renderer_->lastFrame().drawCalls;
    glm::ivec3 before = pixel(kBoxX, kBoxY);
    v.ui.push_back(uiRect({0, 0, 1280, 720}, {1, 1, 1, 0}));
    v.ui.push_back(uiText({0, 0, 1280, 720}, "clear", 40, {1, 1, 1, 0}));
    v.overlays.push_back(OverlayDraw{-2, {0, 0, 0, 0}, "white"});
    renderer_->render(v);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, draws);
    EXPECT_EQ(pixel(kBoxX, kBoxY), before);
    v.overlays.back().color.a = 0.5f;
    renderer_->render(v);
    // With some alpha the overlay costs exactly one more draw, which shows that the equal count
    // above came from skipping it and not from a counter that misses overlays.
    EXPECT_EQ(renderer_->lastFrame().drawCalls, draws + 1);
    EXPECT_LT(pixel(kBoxX, kBoxY).r, before.r);
}

TEST_F(GlRendererTest, AllocatesNothingInASteadyFrame) {
    RenderView v = scene();
    // With the lamp of scene() this makes 13, so choosing lamps for a mesh has some work to do,
    // and the second camera below makes that happen twice in a frame.
    for (int i = 0; i < 12; ++i) v.lights.push_back(pointLight({static_cast<float>(i), 2, 0}, 5, {1, 1, 1}));
    v.overlays.push_back(OverlayDraw{0, {0, 0, 0, 0.2f}, "vignette"});
    v.cameras.push_back(cameraAt(kEye));
    v.cameras.back().depth = 1;
    v.cameras.back().clearColor = false;
    // The first frames may allocate while lists grow to their working size and the text is made.
    // Nothing that allocates may come between the two readings of the counter below, as it would
    // be blamed on the renderer.
    for (int i = 0; i < 3; ++i) renderer_->render(v);
    long before = allocations.load();
    renderer_->render(v);
    EXPECT_EQ(allocations.load() - before, 0);
}

// Light and darkness -----------------------------------------------------------------------

LightView torch(glm::vec3 at, glm::vec3 direction, float intensity) {
    LightView l;
    l.kind = LightKind::Spot;
    l.position = at;
    l.direction = direction;
    // The colour carries the strength: at an intensity of 15 red is 15 and blue 9.3. The warm tint
    // checked in the torch's pool comes from this ratio together with the wall's own colour.
    l.color = glm::vec3(1.0f, 0.85f, 0.62f) * intensity;
    l.range = 22.0f;
    l.spotAngle = 50.0f;
    l.innerSpotAngle = 22.0f;
    l.spill = 0.06f;
    return l;
}

// A room at night, 3 m high, seen from its door: plaster walls, a floor, a table with a lamp on
// it, the moon's light through nothing (indoors), a dim ambient.
RenderView nightRoom() {
    RenderView v;
    v.ambient = {0.012f, 0.013f, 0.018f};
    v.cameras.push_back(cameraAt({0, 1.6f, -3.5f}));
    v.cameras.back().background = {0.005f, 0.006f, 0.01f, 1};
    // The sizes meet at the room's inner faces: the floor's top is at 0, the side walls at x = -4
    // and 4, the far wall at z = 4 and the ceiling's underside at 3.15 - 0.15 = 3 m.
    v.meshes.push_back(mesh(MeshKind::Box, {0, -0.25f, 0}, {8, 0.5f, 8}, {0.42f, 0.3f, 0.2f}));
    v.meshes.push_back(mesh(MeshKind::Box, {0, 1.5f, 4.1f}, {8, 3, 0.2f}, {0.6f, 0.55f, 0.45f}));
    v.meshes.push_back(mesh(MeshKind::Box, {-4.1f, 1.5f, 0}, {0.2f, 3, 8}, {0.6f, 0.55f, 0.45f}));
    v.meshes.push_back(mesh(MeshKind::Box, {4.1f, 1.5f, 0}, {0.2f, 3, 8}, {0.6f, 0.55f, 0.45f}));
    v.meshes.push_back(mesh(MeshKind::Box, {0, 3.15f, 0}, {8, 0.3f, 8}, {0.55f, 0.53f, 0.5f}));
    v.meshes.push_back(mesh(MeshKind::Box, {1.5f, 0.4f, 2.5f}, {1.2f, 0.8f, 0.8f}, {0.35f, 0.22f, 0.12f}));
    // The point light sits in the centre of this sphere, so it meets the outer surface from
    // behind. The emission is what makes the lamp itself look bright.
    v.meshes.push_back(mesh(MeshKind::Sphere, {1.5f, 1.05f, 2.5f}, glm::vec3(0.25f), {1, 0.8f, 0.5f}, {3, 2.1f, 1.1f}));
    v.lights.push_back(pointLight({1.5f, 1.05f, 2.5f}, 6.0f, {1.1f, 0.75f, 0.4f}));
    return v;
}

TEST_F(GlRendererTest, ShowsANightRoomDarkButReadableAndNothingAtWhite) {
    struct Case {
        const char* name;
        float brightness;
        bool torchOn;
        double maxWhite, minMean, maxMean;
    };
    // Each case is bounded from both sides: the lower mean fails a room too black to find one's
    // way in, the upper one a night that looks like day, and the first limit caps the share of
    // white pixels.
    const Case cases[] = {
        {"default, lamp only", 1.0f, false, 0.01, 0.02, 0.25},
        {"default, torch on", 1.0f, true, 0.01, 0.03, 0.25},
        {"highest brightness, torch on", 2.0f, true, 0.03, 0.05, 0.45},
    };
    for (const Case& c : cases) {
        RenderView v = nightRoom();
        v.brightness = c.brightness;
        if (c.torchOn) v.lights.push_back(torch({0.2f, 1.4f, -3.4f}, {0, -0.15f, 1}, 15.0f));
        renderer_->render(v);
        std::vector<unsigned char> frame = readFrame();
        PictureLight light = pictureLight(frame.data(), 1280, 720, 1280 * 4);
        EXPECT_LE(light.whiteShare, c.maxWhite) << c.name;
        EXPECT_GE(light.meanLuminance, c.minMean) << c.name;
        EXPECT_LE(light.meanLuminance, c.maxMean) << c.name;
    }
}

TEST_F(GlRendererTest, ABrightLightRollsOffTowardsWhiteInsteadOfClipping) {
    // Glows of 1, 2 and 4 times a lit wall's light: each brighter than the last, none clipped.
    int last = 0;
    for (float glow : {1.0f, 2.0f, 4.0f}) {
        RenderView v;
        v.cameras.push_back(cameraAt(kEye));
        v.meshes.push_back(
            mesh(MeshKind::Box, kEye + glm::vec3(0, 0, 6.0f), glm::vec3(4.0f), glm::vec3(0.0f), glm::vec3(glow)));
        renderer_->render(v);
        // Plain clipping would show all three glows as the same 255. The curve has to keep them
        // apart by more than 5 steps and still under 250.
        int g = pixel(640, 360).g;
        EXPECT_GT(g, last + 5) << glow;
        EXPECT_LT(g, 250) << glow;
        last = g;
    }
}

TEST_F(GlRendererTest, TheTorchCloseToAWallMakesAWarmSoftPoolNotAWhiteDisc) {
    for (float distance : {0.4f, 1.0f, 2.5f}) {
        RenderView v;
        v.ambient = glm::vec3(0.01f);
        glm::vec3 eye{0, 1.6f, 0};
        v.cameras.push_back(cameraAt(eye));
        v.meshes.push_back(
            mesh(MeshKind::Box, eye + glm::vec3(0, 0, distance + 0.1f), {10, 6, 0.2f}, {0.6f, 0.55f, 0.45f}));
        // Held 0.2 m to the right of and below the eye and 0.1 m ahead of it, so at the nearest
        // distance the lamp is just 0.3 m from the wall, where its light is strongest.
        v.lights.push_back(torch(eye + glm::vec3(0.2f, -0.2f, 0.1f), {0, 0, 1}, 15.0f));
        renderer_->render(v);
        std::vector<unsigned char> frame = readFrame();
        PictureLight light = pictureLight(frame.data(), 1280, 720, 1280 * 4);
        EXPECT_EQ(light.whiteShare, 0.0) << distance;
        // Find the pool's brightest point (below and right of the middle: the torch is held
        // there); warm, and fading towards the edge of the screen through shades, not a step.
        int bestX = 0, bestY = 0, best = -1;
        // Looks at every third pixel, 12 bytes on, which is close enough to find a soft pool. i /
        // 4 is the pixel's number, its remainder by 1280 the column and its quotient the row from
        // the bottom, as pixel() expects.
        for (size_t i = 0; i < frame.size(); i += 4 * 3) {
            if (frame[i + 1] <= best) continue;
            best = frame[i + 1];
            bestX = static_cast<int>(i / 4 % 1280);
            bestY = static_cast<int>(i / 4 / 1280);
        }
        glm::ivec3 centre = pixel(bestX, bestY);
        EXPECT_GT(centre.g, 120) << distance;
        EXPECT_GT(centre.r, centre.b + 15) << distance << ": warm";
        int steps = 0, previous = centre.g, biggestStep = 0;
        for (int x = bestX; x >= 0; x -= 8) {
            int g = pixel(x, bestY).g;
            // The largest drop in green between points 8 pixels apart on the way to the left edge.
            // A hard-edged disc would fall by most of its brightness in one such step. Rises are
            // negative and do not count.
            biggestStep = std::max(biggestStep, previous - g);
            steps += g < previous;
            previous = g;
        }
        EXPECT_LT(biggestStep, 40) << distance << ": a soft edge";
        // After the walk `previous` holds the last point by the left edge of the screen, which has
        // to be less than half as bright as the pool's middle.
        EXPECT_LT(previous, centre.g / 2) << distance << ": the pool ends";
    }
}

TEST_F(GlRendererTest, EachLevelShowsWhatTheOneBelowItDoesNot) {
    // The brick front under its lamps, and the torch raking along the wall from the side.
    auto frameAt = [&](const RenderQuality& q) {
        RenderView v = houseFront();
        v.lights.push_back(torch({-5, 3, -0.8f}, glm::normalize(glm::vec3(1, 0, 0.25f)), 10.0f));
        v.quality = q;
        renderer_->render(v);
        return readFrame();
    };
    std::vector<std::vector<unsigned char>> frames;
    for (int level = 0; level < kQualityLevels; ++level) frames.push_back(frameAt(renderQuality(level)));
    for (int level = 1; level < kQualityLevels; ++level) {
        double difference = meanDifference(frames[static_cast<size_t>(level - 1)], frames[static_cast<size_t>(level)]);
        std::printf("mean difference, level %d to %d: %.2f / 255\n", level - 1, level, difference);
        // Compares neighbouring levels only, so each step has to be visible by itself; a large gap
        // elsewhere cannot make up for two levels that look the same.
        EXPECT_GT(difference, 0.4) << "level " << level << " against the one below";
    }
    // What the highest adds to the one below: the bricks in relief under a light raking along
    // the wall alone.
    auto raked = [&](bool relief) {
        RenderView v = houseFront();
        v.lights.clear();
        // The lamp is 0.3 m off the wall's face, and the patch measured below lies about 0.9 to
        // 2.1 m to its side. Light that shallow brings out small tilts of the surface, which light
        // from the front would hardly show.
        v.lights.push_back(pointLight({-1.5f, 3, -0.5f}, 6.0f, {3, 2.6f, 2}));
        v.quality = renderQuality(kQualityLevels - 1);
        // The one setting that differs between the two frames, so a rise in roughness can be put
        // down to the relief and not to the brick texture, which both have.
        v.quality.relief = relief;
        renderer_->render(v);
        return readFrame();
    };
    std::vector<unsigned char> flat = raked(false), relief = raked(true);
    const int patchX = 600, patchY = 380, side = 80;
    double raised = roughness(relief, patchX, patchY, side), smooth = roughness(flat, patchX, patchY, side);
    std::printf("roughness of the raked wall: %.2f without relief, %.2f with\n", smooth, raised);
    EXPECT_GT(raised, smooth * 1.3) << "the joints and the bricks' faces catch the light apart";
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(GlRendererTest, LightsEachMeshWithEverySpotThatReachesIt) {
    // Two lamps with shades, one over each box, and the torch on neither: both boxes lit, the
    // third box in the dark; with a cap of one spot, a box under both keeps only one.
    RenderView v;
    v.ambient = glm::vec3(0.01f);
    v.cameras.push_back(cameraAt(kEye));
    v.meshes.push_back(mesh(MeshKind::Box, {-3, 1, 0}, {1.5f, 1.5f, 1.5f}, glm::vec3(0.8f)));
    v.meshes.push_back(mesh(MeshKind::Box, {3, 1, 0}, {1.5f, 1.5f, 1.5f}, glm::vec3(0.8f)));
    v.meshes.push_back(mesh(MeshKind::Box, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, glm::vec3(0.8f)));
    for (float x : {-3.0f, 3.0f}) {
        LightView shade = torch({x, 1, -3}, {0, 0, 1}, 8.0f);
        shade.spotAngle = 30.0f;
        shade.innerSpotAngle = 15.0f;
        // No light outside the cone, so the box in the middle gets nothing from either shade and
        // shows the ambient light alone.
        shade.spill = 0.0f;
        v.lights.push_back(shade);
    }
    renderer_->render(v);
    auto boxAt = [](float x) {
        // Projects x at 10 m from the eye, the boxes' centres, with half a view of 30 degrees: x =
        // 3 gives 640 + 187 = 827. On the nearer face at 9.25 m that pixel shows x = 2.8, still
        // close to the beam's middle.
        return 640 + static_cast<int>(std::lround(x / 10.0f * 0.5f / std::tan(glm::radians(30.0f)) * 720.0f));
    };
    const int poolY = 313; // where each beam meets its box's face
    int left = pixel(boxAt(-3), poolY).g, right = pixel(boxAt(3), poolY).g, middle = pixel(640, poolY).g;
    EXPECT_GT(left, middle + 40);
    EXPECT_GT(right, middle + 40);

    // Both shades on the middle box: with room for two spots it takes both, with one, one.
    v.lights[0].position = {-0.3f, 1, -3};
    v.lights[1].position = {0.3f, 1, -3};
    v.quality.spotLightsPerMesh = 2;
    renderer_->render(v);
    int both = pixel(640, poolY).g;
    // The same view with a smaller cap and nothing else changed, so the loss of light is the
    // second spot being left out for this mesh.
    v.quality.spotLightsPerMesh = 1;
    renderer_->render(v);
    int one = pixel(640, poolY).g;
    EXPECT_GT(both, one + 10);
}

TEST_F(GlRendererTest, LightsASmokePuffByTheLampsNearItAndFireByItsOwnGlowAlone) {
    auto puff = [](glm::vec3 colour, float alpha, glm::vec3 glow, bool additive) {
        MeshDraw d = mesh(MeshKind::Quad, kEye + glm::vec3(0, 0, 4), glm::vec3(3.0f), colour, glow);
        d.material.color.a = alpha;
        d.material.texture = "puff";
        d.material.additive = additive;
        return d;
    };
    auto middleAndCorner = [&](const MeshDraw& d, bool lamp) {
        RenderView v;
        v.ambient = glm::vec3(0.01f);
        v.cameras.push_back(cameraAt(kEye));
        v.meshes.push_back(d);
        // Hangs 1 m before the puff on the eye's side, so its light falls on the face the camera
        // sees.
        if (lamp) v.lights.push_back(pointLight(kEye + glm::vec3(0, 0, 3), 8.0f, {4, 2.5f, 1}));
        renderer_->render(v);
        // The quad spans 3 m at 4 m: its corner lies about 330 pixels up and across.
        return std::pair(pixel(640, 360), pixel(640 + 320, 360 + 320));
    };
    // The glow separates smoke from fire here: a puff without emission takes the lamp's light, the
    // two with one are expected to look the same with the lamp on or off.
    const MeshDraw smoke = puff({0.5f, 0.5f, 0.5f}, 0.9f, glm::vec3(0.0f), false);
    auto [dark, darkCorner] = middleAndCorner(smoke, false);
    auto [lit, litCorner] = middleAndCorner(smoke, true);
    EXPECT_GT(lit.r, dark.r + 40) << "smoke takes the lamp's light";
    // The smoke is grey, so red above blue can come only from the lamp, whose colour is (4, 2.5,
    // 1).
    EXPECT_GT(lit.r, lit.b + 20) << "in the lamp's colour";
    EXPECT_TRUE(near(litCorner, darkCorner, 2)) << "the puff is round: its corners stay clear";
    const MeshDraw fire = puff({1, 0.5f, 0.1f}, 0.8f, {2, 1, 0.2f}, true);
    auto [fireDark, fireDarkCorner] = middleAndCorner(fire, false);
    auto [fireLit, fireLitCorner] = middleAndCorner(fire, true);
    EXPECT_GT(fireDark.r, 150) << "fire glows by itself";
    EXPECT_TRUE(near(fireLit, fireDark, 2)) << "and the lamp adds nothing to it";
    // A puff of fire drawn over what lies behind it (not adding to it) glows by itself as well.
    const MeshDraw flame = puff({1, 0.5f, 0.1f}, 0.9f, {2, 1, 0.2f}, false);
    auto [flameDark, flameDarkCorner] = middleAndCorner(flame, false);
    auto [flameLit, flameLitCorner] = middleAndCorner(flame, true);
    EXPECT_GT(flameDark.r, 150);
    EXPECT_TRUE(near(flameLit, flameDark, 2)) << "the lamp adds nothing to a flame";
}

TEST_F(GlRendererTest, APuffOfFireHasAHotCoreAndADarkerRedderRimAndSmokeADarkerRim) {
    // A 3 m puff at 4 m reaches about 230 pixels either way of the middle; 150 across lies well
    // inside its outline whichever way its lumps lie.
    auto middleAndRim = [&](glm::vec3 colour, glm::vec3 glow, bool lamp) {
        RenderView v;
        v.ambient = glm::vec3(0.01f);
        v.cameras.push_back(cameraAt(kEye));
        MeshDraw d = mesh(MeshKind::Quad, kEye + glm::vec3(0, 0, 4), glm::vec3(3.0f), colour, glow);
        d.material.color.a = 0.95f;
        d.material.texture = "puff";
        v.meshes.push_back(d);
        // A lamp of equal red, green and blue, so the fall in brightness from the middle to the
        // rim is the puff's own shading and no tint.
        if (lamp) v.lights.push_back(pointLight(kEye + glm::vec3(0, 0, 3), 8.0f, {3, 3, 3}));
        renderer_->render(v);
        return std::pair(pixel(640, 360), pixel(640 + 150, 360));
    };
    auto [core, rim] = middleAndRim({1, 0.6f, 0.2f}, {5, 3, 1}, false);
    EXPECT_GT(core.g, rim.g + 40) << "the middle burns hotter than the rim";
    // Asks for core.g / core.r > rim.g / rim.r, multiplied out so that no red of 0 can divide. A
    // core of r 250, g 200 and a rim of r 200, g 100 give 40000 against 25000, well past the
    // margin of 1000.
    EXPECT_GT(core.g * rim.r, rim.g * core.r + 1000) << "and yellower: the rim is redder";
    EXPECT_GT(rim.r, 60) << "the rim still glows";
    auto [smoke, smokeRim] = middleAndRim(glm::vec3(0.4f), glm::vec3(0.0f), true);
    EXPECT_GT(smoke.g, smokeRim.g + 15) << "smoke darker towards its rim: it has depth";
    EXPECT_GT(smokeRim.g, 20) << "yet lit";
}

// The same renderer on an OpenGL ES 3.0 context: the shaders' other version line.
class GlRendererEsTest : public GlRendererTest {
protected:
    // Hides the base's version, so gtest opens this suite on ES, while the tear-down is inherited.
    // The static window and renderer are the very same objects as the base's, which works because
    // gtest closes one suite before it starts the next.
    static void SetUpTestSuite() { openAll(true); }
};

TEST_F(GlRendererEsTest, DrawsTheSceneOnAnEsContext) {
    // The request for ES is named a preference, so this makes sure the context really is one
    // before the checks below are taken as proof for it.
    ASSERT_TRUE(window_->gles());
    for (int level = 0; level < kQualityLevels; ++level) {
        RenderView v = scene();
        v.quality = renderQuality(level);
        renderer_->render(v);
        EXPECT_GT(pixel(kBoxX, kBoxY).r, 120) << "level " << level;
    }
    // Draws once more with the view's default quality, after the loop has left the renderer at the
    // highest level. The checks repeat those made on the desktop context, with the same expected
    // values.
    renderer_->render(scene());
    EXPECT_TRUE(near(pixel(640, 700), kSkyPixel, 2));
    EXPECT_GT(pixel(kBoxX, kBoxY).r, 120);
    EXPECT_TRUE(near(pixel(150, 100), {51, 204, 77}, 2));
    EXPECT_GT(countPixels({700, 600, 500, 80}, {255, 255, 255}, 10), 300);
}

} // namespace
} // namespace gk
