/*
 * Checks typed digits against a code drawn at start. The digit handler only appends; update
 * displays the entry before judging it, so the fourth digit is displayed once before the clear.
 */
#include "puzzles/CodePanel.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

namespace {

std::string trimmed(const std::string& s) {
    const char* space = " \t\n\r\f\v";
    size_t first = s.find_first_not_of(space);
    // Text of nothing but white space has no first index, and substr would throw on npos.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

} // namespace

void CodePanel::start() {
    startSequence(ExecuteAfterTime(0.1));
    // The upper bound is excluded: 1000 to 9998.
    int code = Random::range(1000, 9999);
    codeSequence1 = std::to_string(code);
    log().info(codeSequence1);
    Shit1->text = codeSequence1;
}

void CodePanel::update() {
    codeText->text = codeTextValue;
    if (wrongSign) wrongSign->setActive(codeTextValue.empty() && time().unscaledTime < wrongUntil_);
    judge();
}

// With code 4821, "482" is kept, "4821" sets the fact and is cleared, and "4822" at second 10 is
// cleared with the sign due until 11.2.
void CodePanel::judge() {
    bool right = trimmed(codeTextValue) == codeSequence1;
    if (right) fact::codeTyped = true;
    if (codeTextValue.size() < 4) return;
    codeTextValue.clear();
    // After a right code, -1 lies before any running time, so the sign stays hidden.
    wrongUntil_ = right ? -1.0 : time().unscaledTime + wrongSeconds;
}

void CodePanel::AddDigit(const std::string& digit) { codeTextValue += digit; }

Sequence CodePanel::ExecuteAfterTime(double delay) {
    co_await wait(delay);
    object().setActive(false);
}

void CodePanel::describe(Fields<CodePanel>& f) {
    f.ref("codeText", &CodePanel::codeText);
    f.value("codeTextValue", &CodePanel::codeTextValue);
    f.value("codeSequence1", &CodePanel::codeSequence1);
    f.ref("Shit1", &CodePanel::Shit1);
    f.ref("wrongSign", &CodePanel::wrongSign);
    f.value("wrongSeconds", &CodePanel::wrongSeconds);
    f.handler("AddDigit", &CodePanel::AddDigit);
}

} // namespace gk

GK_COMPONENT(CodePanel)
