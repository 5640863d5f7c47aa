#pragma once
// The safe's code panel. On start it draws the door code and writes it on the note; the digit
// keys append to the entry, and every frame while the panel is shown the entry is displayed,
// compared with the code (white space at either end aside) and, at four characters or more,
// cleared, right or wrong. The only effect of the right code is CodeDoor.doorKey. A wrong code
// shows `wrongSign` for `wrongSeconds` before the display is empty again (a new digit ends it
// at once), so a mistyped code is not just a display that quietly clears. The code lives in
// memory only: every load of the scene draws a new one.

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace gk {

class CodePanel : public Component {
public:
    Ref<Text> codeText;         // shows the digits typed so far
    std::string codeTextValue;  // the digits typed so far; default "" (kept while the panel is hidden)
    std::string codeSequence1;  // the code: the drawn number as four decimal digits, set at start
    Ref<Text> Shit1;            // the note text on which the code is written for the player to find
    Ref<SceneObject> wrongSign; // shown over the empty display after a wrong code ("WRONG CODE"); empty: none
    float wrongSeconds = 1.2f;  // how long the sign stays, seconds of real time; default 1.2

    void start() override;
    void update() override;

    // One binding per digit key, each passing its own digit as a one-character text.
    void AddDigit(const std::string& digit);

    static void describe(Fields<CodePanel>& f);

private:
    // Hides the panel's own object `delay` seconds after start, until the safe shows it.
    Sequence ExecuteAfterTime(double delay);
    void judge();

    double wrongUntil_ = -1.0; // real-time second until which the wrong sign shows
};

} // namespace gk
