#pragma once
// The menu's play, more-games and erase buttons.

#include "engine/Component.h"
#include "engine/Fields.h"

namespace gk {

class MenuController : public Component {
public:
    void StartGame();
    void MoreGames();
    void DeletPrefss();

    static void describe(Fields<MenuController>& f);
};

} // namespace gk
