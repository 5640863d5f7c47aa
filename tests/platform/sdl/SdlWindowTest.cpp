/*
 * Opens real SDL windows and checks their context, size, fullscreen switch and failure messages.
 * The fixture's tests share one virtual X server, started before the first and stopped after the
 * last, and each opens its own window on it. Keys go in through SDL's queue, while size changes
 * come back from the X server, so tests that resize pump events until the answer arrives. The
 * tests outside the fixture change the display variables to run without that server.
 */
#include "platform/sdl/SdlWindow.h"

#include "engine/Input.h"
#include "tests/platform/sdl/XvfbServer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace gk {
namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    // The outcome is kept rather than asserted here, so that SetUp() can fail each test with the
    // server's own message.
    static void SetUpTestSuite() { started_ = server_.start(serverError_); }
    static void TearDownTestSuite() { server_.stop(); }
    void SetUp() override { ASSERT_TRUE(started_) << serverError_; }

    // Goes straight into SDL's queue, so no window needs the keyboard focus.
    static void pushKey(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }

    // Static because the suite-wide set-up runs without a fixture object; gtest makes a new one
    // for every test.
    static inline test::XvfbServer server_;
    static inline bool started_ = false;
    static inline std::string serverError_;
};

TEST_F(SdlWindowTest, OpensA1280x720WindowWithACoreContext) {
    std::string error;
    auto window = SdlWindow::open({}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->pixelSize(), glm::ivec2(1280, 720));
    EXPECT_FALSE(window->gles());
    EXPECT_TRUE(epoxy_is_desktop_gl());
    // epoxy gives the version as ten times the major number plus the minor, so 33 means OpenGL
    // 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);
    EXPECT_NE(window->contextDescription().find("OpenGL"), std::string::npos);
    // Swapping works whether or not the swap interval was accepted.
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->swap();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SdlWindowTest, OpensAnEsContextWhenAskedFirst) {
    WindowDef def;
    def.preferGles = true;
    std::string error;
    auto window = SdlWindow::open(def, error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->gles());
    EXPECT_FALSE(epoxy_is_desktop_gl());
    // 30 stands for OpenGL ES 3.0, in the same scheme.
    EXPECT_GE(epoxy_gl_version(), 30);
}

TEST_F(SdlWindowTest, TogglesFullscreenOnF11) {
    std::string error;
    auto window = SdlWindow::open({}, error);
    ASSERT_TRUE(window) << error;
    Input input;
    ASSERT_FALSE(window->fullscreen());
    pushKey(SDL_SCANCODE_F11, true);
    // Press and release reach the same pump. If the release toggled as well, the window would be
    // back out of fullscreen at the check.
    pushKey(SDL_SCANCODE_F11, false);
    window->pumpEvents(input);
    EXPECT_TRUE(window->fullscreen());
    window->setFullscreen(false);
    EXPECT_FALSE(window->fullscreen());
}

TEST_F(SdlWindowTest, PassesWindowSizeChangesToTheInput) {
    std::string error;
    auto window = SdlWindow::open({}, error);
    ASSERT_TRUE(window) << error;
    Input input;
    // The window is found through its GL context, which open() leaves current on this thread.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 450);
    // The X server answers asynchronously.
    bool resized = false;
    // Waits for at most 200 rounds of 10 ms, about two seconds, and stops at the first pump that
    // reports a resize.
    for (int i = 0; i < 200 && !resized; ++i) {
        resized = window->pumpEvents(input).resized;
        if (!resized) SDL_Delay(10);
    }
    ASSERT_TRUE(resized);
    EXPECT_EQ(input.screenSize(), glm::vec2(800.0f, 450.0f));
    EXPECT_EQ(window->pixelSize(), glm::ivec2(800, 450));
}

// F11 twice must leave the window, its drawable and the input all at the window size again;
// the picture stayed cropped to the fullscreen size when only size events were trusted.
TEST_F(SdlWindowTest, ComesBackFromFullscreenAtItsOwnSize) {
    WindowDef def;
    def.size = {800, 450};
    std::string error;
    auto window = SdlWindow::open(def, error);
    ASSERT_TRUE(window) << error;
    Input input;
    // Waits until the window and the input both have the size, since one may lag behind the other.
    // It gives up after about three seconds without failing; the checks after each call do that.
    auto pumpUntil = [&](glm::ivec2 size) {
        for (int i = 0; i < 300 && !(window->pixelSize() == size && input.screenSize() == glm::vec2(size)); ++i) {
            window->pumpEvents(input);
            SDL_Delay(10);
        }
    };
    pushKey(SDL_SCANCODE_F11, true);
    pushKey(SDL_SCANCODE_F11, false);
    // The fullscreen size differs from the window's 800x450, so a size left over from either state
    // shows up.
    pumpUntil({1280, 720});
    ASSERT_TRUE(window->fullscreen());
    EXPECT_EQ(input.screenSize(), glm::vec2(1280.0f, 720.0f));
    pushKey(SDL_SCANCODE_F11, true);
    pushKey(SDL_SCANCODE_F11, false);
    pumpUntil({800, 450});
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(window->pixelSize(), glm::ivec2(800, 450));
    EXPECT_EQ(input.screenSize(), glm::vec2(800.0f, 450.0f));
}

// Runs without the suite's X server: nothing to connect to.
TEST(SdlWindow, FailsWithOneClearMessageWhenThereIsNoDisplay) {
    const char* display = std::getenv("DISPLAY");
    // Copied, because the pointer from getenv may no longer be valid once the variable is removed.
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    auto window = SdlWindow::open({}, error);
    // Put back before the checks, so that a failure can't leave later tests without a display.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_FALSE(window);
    EXPECT_EQ(error.rfind("no display found: run with --headless --script FILE, or under xvfb-run", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// SDL's offscreen driver needs no display at all; it is used only when named.
TEST(SdlWindow, OpensOffscreenWhenTheDriverIsNamed) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = SdlWindow::open({}, error);
    // Both variables are restored before the ASSERT, which returns from the test at once when it
    // fails.
    unsetenv("SDL_VIDEODRIVER");
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->pixelSize(), glm::ivec2(1280, 720));
}

} // namespace
} // namespace gk
