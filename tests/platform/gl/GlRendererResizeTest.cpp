// A window resized through many sizes: every text drawn anew at each size, the scene's own
// target made for each. Nothing of the old sizes may stay, neither as GL objects nor as memory
// the process keeps, once the size has settled.
#include "platform/gl/GlRenderer.h"

#include "platform/sdl/SdlWindow.h"
#include "tests/platform/sdl/XvfbServer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace gk {
namespace {

// GL names alive in the context, of every kind the renderer makes: what a leak would raise.
struct GlObjects {
    int textures = 0, buffers = 0, framebuffers = 0, renderbuffers = 0, vertexArrays = 0;
    bool operator==(const GlObjects&) const = default;
};

void PrintTo(const GlObjects& o, std::ostream* out) {
    *out << o.textures << " textures, " << o.buffers << " buffers, " << o.framebuffers << " framebuffers, "
         << o.renderbuffers << " renderbuffers, " << o.vertexArrays << " vertex arrays";
}

GlObjects alive() {
    GlObjects o;
    // Names are handed out from 1 up and reused once deleted: a few thousand cover the renderer.
    for (GLuint name = 1; name <= 4096; ++name) {
        o.textures += glIsTexture(name) == GL_TRUE;
        o.buffers += glIsBuffer(name) == GL_TRUE;
        o.framebuffers += glIsFramebuffer(name) == GL_TRUE;
        o.renderbuffers += glIsRenderbuffer(name) == GL_TRUE;
        o.vertexArrays += glIsVertexArray(name) == GL_TRUE;
    }
    return o;
}

// Anonymous resident memory of this process, MiB: what the allocator holds, freed or not.
double anonymousMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0) return std::stod(line.substr(8)) / 1024.0;
    return -1.0;
}

// A ground under a camera drawn at three quarters of the window (so through the scene's own
// target), and the interface's texts at sizes that follow the window's height, as the canvases
// lay them out.
RenderView viewFor(glm::ivec2 screen) {
    RenderView v;
    v.screen = screen;
    v.quality.renderScale = 0.75f;
    CameraView camera;
    camera.view = glm::lookAtLH(glm::vec3(0, 1.7f, -10), glm::vec3(0, 1.7f, 0), glm::vec3(0, 1, 0));
    camera.position = {0, 1.7f, -10};
    v.cameras.push_back(camera);
    MeshDraw ground;
    ground.mesh = MeshKind::Plane;
    ground.world = glm::scale(glm::mat4(1.0f), glm::vec3(10, 1, 10));
    v.meshes.push_back(ground);
    const char* lines[] = {"PLAY", "The door is locked. Find the red key.", "Progress is saved again"};
    float sizes[] = {0.08f, 0.035f, 0.03f};
    for (int i = 0; i < 3; ++i) {
        UiDraw text;
        text.kind = UiDraw::Text;
        text.text = lines[i];
        text.fontSize = sizes[i] * static_cast<float>(screen.y);
        text.rect = {0.0f, static_cast<float>(screen.y) * (0.2f + 0.25f * static_cast<float>(i)),
                     static_cast<float>(screen.x), 0.1f * static_cast<float>(screen.y)};
        v.ui.push_back(text);
    }
    return v;
}

class GlRendererResizeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!server_.start(error_, 1600, 1000)) return;
        WindowDef def;
        def.size = {1400, 820};
        def.swapInterval = 0;
        window_ = SdlWindow::open(def, error_);
        if (!window_) return;
        GlRendererDef rd;
        rd.log = [](const std::string&) {};
        renderer_ = GlRenderer::create(rd, error_);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
        server_.stop();
    }
    void SetUp() override {
        ASSERT_TRUE(renderer_) << error_;
        if (!renderer_->hasFont()) GTEST_SKIP() << "no font: texts are not drawn";
    }

    static void play(glm::ivec2 screen, int frames) {
        RenderView view = viewFor(screen);
        for (int i = 0; i < frames; ++i) renderer_->render(view);
        glFinish();
    }

    static inline test::XvfbServer server_;
    static inline std::unique_ptr<SdlWindow> window_;
    static inline std::unique_ptr<GlRenderer> renderer_;
    static inline std::string error_;
};

TEST_F(GlRendererResizeTest, ManySizesLeaveNoGlObjectAndNoMemoryOnceTheSizeSettles) {
    const glm::ivec2 home{1280, 720};
    // Settled at one size, with a few sizes seen already so the allocator has its working set.
    for (glm::ivec2 size : {glm::ivec2(900, 500), glm::ivec2(1100, 700), home}) play(size, 20);
    play(home, 400);
    const GlObjects before = alive();
    const double memoryBefore = anonymousMiB();

    // Three hundred sizes inside the 1400 x 820 window, as a player dragging its corner.
    for (int i = 0; i < 300; ++i) play({640 + (i * 97) % 760, 360 + (i * 53) % 460}, 2);
    play(home, 400);

    EXPECT_EQ(alive(), before);
    EXPECT_EQ(renderer_->lastFrame().textsCached, 3);
    EXPECT_LT(anonymousMiB(), memoryBefore + 6.0) << "from " << memoryBefore << " MiB";
}

} // namespace
} // namespace gk
