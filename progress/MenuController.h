#pragma once
// The menu's play, more-games, erase and quit buttons.

#include "engine/Component.h"

namespace gk {

class MenuController : public Component {
public:
    void StartGame();
    void MoreGames();
    void DeletPrefss();
    // Ends the game: the desktop's QUIT button, and the back button on a phone.
    void Quit();

    static void describe(Fields<MenuController>& f);
};

} // namespace gk
