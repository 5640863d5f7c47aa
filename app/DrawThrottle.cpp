#include "app/DrawThrottle.h"

namespace gk {

namespace {
// Frames come at the loop's pace with some jitter: a frame this much early still counts as due.
constexpr double kSlack = 0.002;
} // namespace

bool DrawThrottle::shouldDraw(const RenderView& view, bool paused, double now, glm::vec2 shake) {
    double since = now - lastDraw_;
    bool same = drawn_ && shake == lastShake_ && view == last_;
    bool due = !drawn_ || (same ? since >= def_.stillRedraw : !paused || since >= 1.0 / def_.pausedFrameRate - kSlack);
    if (!due) {
        ++skipped_;
        return false;
    }
    if (!same) last_ = view;
    lastShake_ = shake;
    lastDraw_ = now;
    drawn_ = true;
    return true;
}

} // namespace gk
