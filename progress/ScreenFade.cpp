#include "progress/ScreenFade.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/RenderView.h"
#include "engine/Time.h"

#include <algorithm>
#include <array>

namespace gk {

namespace {

constexpr std::array<const char*, 5> kStateNames{"In", "Out", "Stop", "InEnd", "OutEnd"};

} // namespace

std::string Convert<FadeState>::from(const Value& v, FadeState& out, const Resolver&) {
    for (size_t i = 0; i < kStateNames.size(); ++i) {
        bool named = v.type == Value::String && v.text == kStateNames[i];
        bool numbered = v.type == Value::Number && v.number == static_cast<double>(i);
        if (!named && !numbered) continue;
        out = static_cast<FadeState>(i);
        return {};
    }
    return expected("a fade state (In, Out, Stop, InEnd, OutEnd or 0..4)", v);
}

Value Convert<FadeState>::to(FadeState s) { return Value::of(std::string(kStateNames[static_cast<size_t>(s)])); }

void ScreenFade::awake() {
    // The renderer's plain white pixel, so the tint is the colour drawn: a black pixel tinted
    // by a red fadeColor stayed black, and the capture's red flash was a black one.
    colorTexture = "white";
    if (fadeState == FadeState::In) fadeBalance = fromInDelay;
    if (fadeState == FadeState::Out) fadeBalance = fromInDelay + 1.0f;
}

void ScreenFade::update() {
    // The alpha shown this frame is the balance before this frame's change.
    fadeColor.a = fadeBalance;
    if (fadeBalance > top()) {
        fadeState = FadeState::InEnd;
        fadeBalance = top();
    }
    if (fadeBalance < bottom()) {
        fadeState = FadeState::OutEnd;
        fadeBalance = bottom();
        return;
    }
    float step = time().deltaTime * fadeSpeed;
    switch (fadeState) {
        case FadeState::In: fadeBalance += step; break;
        case FadeState::Out: fadeBalance -= step; break;
        case FadeState::Stop: break;
        case FadeState::InEnd: fadeBalance = top(); break;
        case FadeState::OutEnd: fadeBalance = bottom(); break;
    }
}

void ScreenFade::onGui() {
    // In front of every interface drawn at a greater depth; the ranges beyond 0..1 are holds.
    vec4 color = fadeColor;
    color.a = std::clamp(color.a, 0.0f, 1.0f);
    engine().drawOverlay(OverlayDraw{-2, color, colorTexture});
}

void ScreenFade::describe(Fields<ScreenFade>& f) {
    f.value("colorTexture", &ScreenFade::colorTexture);
    f.value("fadeColor", &ScreenFade::fadeColor);
    f.value("fadeBalance", &ScreenFade::fadeBalance);
    f.value("fadeState", &ScreenFade::fadeState);
    f.value("fadeSpeed", &ScreenFade::fadeSpeed);
    f.value("fromInDelay", &ScreenFade::fromInDelay);
    f.value("fromOutDelay", &ScreenFade::fromOutDelay);
}

} // namespace gk

GK_COMPONENT(ScreenFade)
