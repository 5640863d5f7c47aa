#include "engine/SynthParts.h"

namespace gk::synth {

std::vector<float> seamless(float seconds, float overlap, int rate, const std::function<float(float)>& sample) {
    std::vector<float> longer = render(seconds + overlap, rate, sample);
    auto count = static_cast<size_t>(seconds * static_cast<float>(rate));
    size_t fold = longer.size() - count;
    std::vector<float> out(longer.begin(), longer.begin() + static_cast<long>(count));
    for (size_t i = 0; i < fold && i < count; ++i) {
        // The tail beyond the loop's end fades out as the start fades in: at i = 0 the sample is
        // the one that follows the loop's last, so the seam is one ordinary step.
        float k = static_cast<float>(i) / static_cast<float>(fold);
        float in = std::sin(0.5f * 3.14159265f * k), out_ = std::cos(0.5f * 3.14159265f * k);
        out[i] = out[i] * in + longer[count + i] * out_;
    }
    return out;
}

} // namespace gk::synth
