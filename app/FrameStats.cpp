/*
 * Sums the frames it is given until their time reaches the window, then replaces the whole reading
 * at once, so the text and panel built from it hold still between readings.
 */
#include "app/FrameStats.h"

#include <cstdio>

namespace gk {

void FrameStats::add(const Split& parts, double frameSeconds) {
    sum_.update += parts.update;
    sum_.physics += parts.physics;
    sum_.draw += parts.draw;
    sum_.swap += parts.swap;
    elapsed_ += frameSeconds;
    ++frames_;
    // Past this point there is at least one frame and at least 0.5 s, so neither division is by
    // zero: 30 frames in 0.5 s read as 60 fps.
    if (elapsed_ < kWindow) return;
    auto n = static_cast<double>(frames_);
    fps_ = n / elapsed_;
    average_ = {sum_.update / n, sum_.physics / n, sum_.draw / n, sum_.swap / n};
    sum_ = {};
    elapsed_ = 0.0;
    frames_ = 0;
}

std::vector<std::string> FrameStats::lines() const {
    char first[64], second[128];
    // Before the first reading the rate is 0, and the frame time is then printed as 0.0 ms.
    std::snprintf(first, sizeof first, "%.0f fps  %.1f ms", fps_, fps_ > 0.0 ? 1000.0 / fps_ : 0.0);
    std::snprintf(second, sizeof second, "update %.1f  physics %.1f  draw %.1f  swap %.1f ms  %d draws",
                  average_.update * 1e3, average_.physics * 1e3, average_.draw * 1e3, average_.swap * 1e3, draws);
    return {first, second};
}

void FrameStats::appendTo(std::vector<UiDraw>& ui, glm::ivec2 screen) const {
    constexpr float kLine = 26.0f, kWidth = 560.0f, kMargin = 8.0f;
    std::vector<std::string> text = lines();
    float height = kLine * static_cast<float>(text.size()) + 2.0f * kMargin;
    UiDraw panel;
    // A rect's y is its lower edge: on a screen 720 high, two lines make a panel 68 high from y
    // 644, with the lines at 678 and 652.
    panel.rect = {kMargin, static_cast<float>(screen.y) - kMargin - height, kWidth, height};
    panel.color = {0.0f, 0.0f, 0.0f, 0.6f};
    ui.push_back(panel);
    for (size_t i = 0; i < text.size(); ++i) {
        UiDraw line;
        line.kind = UiDraw::Text;
        float top = static_cast<float>(screen.y) - 2.0f * kMargin - kLine * static_cast<float>(i + 1);
        line.rect = {2.0f * kMargin, top, kWidth - 2.0f * kMargin, kLine};
        line.text = text[i];
        line.fontSize = 18.0f;
        line.align = 3; // middle left
        line.color = {0.85f, 1.0f, 0.85f, 1.0f};
        ui.push_back(std::move(line));
    }
}

} // namespace gk
