// The game's analytics events, letter for letter as the reports read them, with their senders.
// No other name is ever sent: the engine logs any other as an error, the scenario runner fails a
// run that sent one, and tests/services/AnalyticsCatalogueTest checks the senders in the code.

#include "engine/Analytics.h"

namespace gk {

namespace {

[[maybe_unused]] const bool registered = registerAnalyticsCatalogue({
    "StartGame",             // MenuController.StartGame
    "MoreGames",             // MenuController.MoreGames
    "Multiplayer",           // MultiplayerSoon.MultiplayerToast
    "RateFromPause",         // PuseControl.rateUs
    "InmenuFromDie",         // DieManager.menu
    "TakedDinamite",         // DinamiteItem.TakeKey
    "OpenDoorCOde",          // CodeDoor.OpenButton
    "RateFromTrigger",       // GarageTrigger.rate
    "UserWin",               // FinalPanel, at its first showing
    "ExitFromGameFromFinal", // FinalPanel.Exit
    "BackFromFinalInMenu",   // FinalPanel.menu
    "RateFromFinal",         // FinalPanel.rate
});

} // namespace

} // namespace gk
