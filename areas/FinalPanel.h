#pragma once
// The win panel, shown as the car drives out. Its first showing logs "UserWin"; its buttons quit,
// go back to the menu or open the store page.

#include "engine/Component.h"

namespace gk {

class FinalPanel : public Component {
public:
    void start() override;

    void Exit();
    void menu();
    void rate();

    static void describe(Fields<FinalPanel>& f);
};

} // namespace gk
