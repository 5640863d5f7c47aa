#pragma once
// The pause panel's buttons: resume (a toggle, despite its name), sound off and on, back to the
// menu (the time scale is left as it is) and rate the game.

#include "engine/Component.h"

namespace gk {

struct Time;

class PuseControl : public Component {
public:
    void Resume();
    void audioOff();
    void audioOn();
    void menu();
    void rateUs();

    // Time scale 1 when it is (approximately) 0, otherwise 0. The pause button shares it.
    static void togglePause(Time& time);

    static void describe(Fields<PuseControl>& f);
};

} // namespace gk
