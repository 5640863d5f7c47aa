#include "areas/HouseDoor.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

namespace {

// Every door of the village, as the scene files name it. The names follow no pattern: the exits
// also call their button FirstHouseEnter (house three's threeHouseEnter), house eight's exit calls
// its button ButtonIn, and both of house eight's doors call their marker SpawnPointSeven.
//
// House one's door rides on an object of its own whose collider meets only the "EnterTrigger"
// volume (a physics layer that meets no other), with WarpExit where that volume stands: the warp
// then puts the door volume back in its place and can never carry off another volume, a pickup
// or the player.
const HouseDoorKind kHouseDoors[] = {
    {.type = "HouseIn",
     .volume = "EnterTrigger",
     .player = "PlayerTransform",
     .marker = "TeleportGoal",
     .button = "ButtonIn",
     .warpExit = "WarpExit"},
    {.type = "HouseIntwo",
     .volume = "EnterTrigger2",
     .marker = "SpawnPointtwo",
     .button = "ButtonIn",
     .notice = "Textee",
     .noticeShown = DoorNotice::WhileBarred,
     .gate = &fact::pliers},
    {.type = "HouseInThree", .volume = "EnterTrigger3", .marker = "SpawnPointthree", .button = "ButtonIn"},
    {.type = "HouseInFour",
     .volume = "EnterTrigger4",
     .marker = "SpawnPointfour",
     .button = "ButtonIn",
     .secondVolume = "EnterTrigger4_2",
     .secondMarker = "SpawnPointfour2",
     .secondButton = "ButtonIn2"},
    {.type = "HouseInSeven", .volume = "EnterTrigger7", .marker = "SpawnPointSeven", .button = "ButtonIn"},
    {.type = "HouseInEight",
     .volume = "EnterTrigger8",
     .marker = "SpawnPointSeven",
     .button = "ButtonIn",
     .notice = "Texteee",
     .noticeShown = DoorNotice::Always,
     .gate = &fact::redKey},
    // The code-lock house (six): the prompt behind the open code door is wired to its button.
    {.type = "CodeLockIn", .volume = "", .marker = "SpawnPoint"},
    {.type = "HouseExit", .volume = "ExitTrigger", .marker = "SpawnPointExit", .button = "ButtonExit"},
    {.type = "HouseExittwo", .volume = "ExitTrigger2", .marker = "SpawnPointtwoleave", .button = "ButtonExit"},
    {.type = "HouseExitThree",
     .volume = "ExitTrigger3",
     .marker = "SpawnPointthreeleave",
     .button = "ButtonExit",
     .handler = "threeHouseEnter"},
    {.type = "HouseExitFour",
     .volume = "ExitTrigger4",
     .marker = "SpawnPointfourleave",
     .button = "ButtonExit",
     .secondVolume = "ExitTrigger4_2",
     .secondMarker = "SpawnPointfourleave2",
     .secondButton = "ButtonExit2"},
    {.type = "CodeLockexit", .volume = "ExitTrigger6", .marker = "SpawnPoint6leave", .button = "ButtonExit"},
    {.type = "HouseExitSeven", .volume = "ExitTrigger7", .marker = "SpawnPointseven", .button = "ButtonExit"},
    {.type = "HouseExiteight", .volume = "ExitTrigger8", .marker = "SpawnPointSeven", .button = "ButtonIn"},
};

bool named(const char* volume, const Collider& other) { return *volume && other.object().name == volume; }

} // namespace

void HouseDoor::onTriggerStay(Collider& other) {
    if (named(kind_->volume, other)) offer(button);
    if (named(kind_->secondVolume, other)) offer(secondButton);
}

void HouseDoor::onTriggerExit(Collider& other) {
    if (*kind_->warpExit) other.object().transform().setPosition(warpExit->transform().position());
    if (named(kind_->volume, other)) withdraw(button);
    if (named(kind_->secondVolume, other)) withdraw(secondButton);
}

void HouseDoor::enterFirst() { moveTo(marker); }

void HouseDoor::enterSecond() { moveTo(secondMarker); }

bool HouseDoor::open() const { return !kind_->gate || *kind_->gate; }

// The notice first, then the button: an empty notice ends the step before the button shows.
void HouseDoor::offer(Ref<SceneObject>& doorButton) {
    DoorNotice shown = kind_->noticeShown;
    if (shown == DoorNotice::Always || (shown == DoorNotice::WhileBarred && !open())) notice->setActive(true);
    if (open()) doorButton->setActive(true);
}

void HouseDoor::withdraw(Ref<SceneObject>& doorButton) {
    if (kind_->noticeShown != DoorNotice::None) notice->setActive(false);
    doorButton->setActive(false);
}

void HouseDoor::moveTo(const Ref<SceneObject>& doorMarker) {
    vec3 goal = doorMarker->transform().position();
    player->transform().setPosition(goal);
}

bool registerHouseDoors() {
    for (const HouseDoorKind& kind : kHouseDoors) {
        auto describe = [&kind](Fields<HouseDoor>& f) {
            f.ref(kind.player, &HouseDoor::player);
            f.ref(kind.marker, &HouseDoor::marker);
            if (*kind.button) f.ref(kind.button, &HouseDoor::button);
            if (*kind.secondVolume) f.ref(kind.secondMarker, &HouseDoor::secondMarker);
            if (*kind.secondVolume) f.ref(kind.secondButton, &HouseDoor::secondButton);
            if (*kind.notice) f.ref(kind.notice, &HouseDoor::notice);
            if (*kind.warpExit) f.ref(kind.warpExit, &HouseDoor::warpExit);
            f.handler(kind.handler, &HouseDoor::enterFirst);
            if (*kind.secondVolume) f.handler(kind.secondHandler, &HouseDoor::enterSecond);
        };
        Registry::get().add<HouseDoor>(kind.type, describe, [&kind](HouseDoor& door) { door.kind_ = &kind; });
    }
    return true;
}

} // namespace gk

[[maybe_unused]] static const bool gk_registered_HouseDoors = gk::registerHouseDoors();
