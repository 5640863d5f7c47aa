/*
 * Serves all the village's items with one component driven by a table. Each kPickups entry gives
 * the scene names, the facts and the ordered steps of one item, and registerPickups lists Pickup
 * once per entry under that entry's type name. The setup callback points kind_ at the entry, which
 * the reports, update and take then read, so kind_ must be set before any of them runs. A new item
 * made of the existing steps needs only a new entry.
 */
#include "puzzles/Pickup.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

namespace {

using enum TakeStep;

// Every item of the village, as the scene files name it. The door key is saved under "redKey"
// although its icon is the blue one; the red key, the hammer and the pliers are not saved, so
// they lie in the world again after a reload while their facts stay true for the app's run.
const PickupKind kPickups[] = {
    {.type = "DoorKey",
     .button = "ButtonTake",
     .indicator = "KeyIndicatorblue",
     .handler = "TakeKey",
     .steps = {SetHeld, HideButton, Save, ShowIndicator, Remove},
     .held = &fact::doorKey,
     .saved = &fact::savedDoorKey,
     .inside = "inTrigger"},
    {.type = "RedKey",
     .button = "ButtonTake",
     .indicator = "KeyIndicatorred",
     .handler = "TakeKey",
     .steps = {SetHeld, HideButton, ShowIndicator, Remove},
     .held = &fact::redKey,
     .inside = "inTriggere"},
    {.type = "CarKey",
     .button = "ButtonTake",
     .indicator = "KeyIndicator",
     .handler = "TakeKey",
     .steps = {SetHeld, HideButton, Save, ShowIndicator, Remove},
     .held = &fact::carKey,
     .saved = &fact::savedCarKey,
     .inside = "inTrigger"},
    {.type = "Lighter",
     .button = "TakeLighter",
     .indicator = "IndicatorLighter",
     .handler = "Hammer",
     .steps = {ShowIndicator, HideButton, Save, SetHeld, Remove},
     .held = &fact::lighterHeld,
     .saved = &fact::savedLighter},
    {.type = "Hummerscript",
     .button = "TakeHammer",
     .indicator = "IndicatorHammer",
     .handler = "Hammer",
     .steps = {ShowIndicator, SetHeld, HideButton, Remove},
     .held = &fact::roofHammer},
    {.type = "pliers",
     .button = "ButtonTake",
     .indicator = "PliersIndicator",
     .handler = "TakePliers",
     .steps = {SetHeld, HideButton, ShowIndicator, Remove},
     .held = &fact::pliers,
     .offeredOnStay = true},
    // Taking the dynamite also asks for a rating.
    {.type = "DinamiteItem",
     .button = "ButtonTake",
     .indicator = "DinamiteIndicator",
     .handler = "TakeKey",
     .steps = {SetHeld, HideButton, ShowIndicator, ShowRatePrompt, SendTaken, Save, Remove},
     .held = &fact::dinamiteHeld,
     .saved = &fact::savedDinamite,
     .inside = "inTrigger",
     .ratePrompt = "rateUs",
     .hint = "dinamiteHint",
     .shownOnceSaved = &fact::dinamitePlaced},
};

} // namespace

void Pickup::onTriggerEnter(Collider&) {
    inside = true;
    if (!kind_->offeredOnStay) button->setActive(true);
}

void Pickup::onTriggerStay(Collider&) {
    // Of the entries only the pliers are offered this way: if one collider's exit hides the button
    // while another is inside, the next stay report brings it back.
    if (kind_->offeredOnStay) button->setActive(true);
}

void Pickup::onTriggerExit(Collider&) {
    inside = false;
    button->setActive(false);
}

// Only ever shows the icon; it never hides it.
void Pickup::update() {
    // The pointer is tested first because an entry need not name such a fact; the dynamite's does,
    // so its icon shows once that fact is in the store.
    if (kind_->shownOnceSaved && kind_->shownOnceSaved->in(store())) indicator->setActive(true);
}

void Pickup::take() {
    // The entry's order is the order of effects: the red key sets its flag, hides the button,
    // shows the icon and goes, with nothing saved. Remove stands last in every entry, after the
    // steps that use the item's fields.
    for (TakeStep step : kind_->steps) {
        switch (step) {
            case SetHeld: *kind_->held = true; break;
            case HideButton: button->setActive(false); break;
            // An entry that lists Save must also set saved, since the pointer is used here
            // untested; the same holds for held with SetHeld.
            case Save: kind_->saved->save(store()); break;
            case ShowIndicator: indicator->setActive(true); break;
            case ShowRatePrompt: ratePrompt->setActive(true); break;
            // The event name is fixed, so another entry listing this step would report the
            // dynamite's event.
            case SendTaken: engine().analytics().logEvent("TakedDinamite"); break;
            case Remove: scene().destroy(object()); break;
        }
    }
}

bool registerPickups() {
    for (const PickupKind& kind : kPickups) {
        // Capturing by reference holds because kind refers to an element of kPickups, which lives
        // as long as the program.
        auto describe = [&kind](Fields<Pickup>& f) {
            // The star reads the first character, so an empty name lists no field, while a null
            // pointer must not get here.
            if (*kind.inside) f.value(kind.inside, &Pickup::inside);
            f.ref(kind.button, &Pickup::button);
            f.ref(kind.indicator, &Pickup::indicator);
            if (*kind.hint) f.ref(kind.hint, &Pickup::hint);
            if (*kind.ratePrompt) f.ref(kind.ratePrompt, &Pickup::ratePrompt);
            f.handler(kind.handler, &Pickup::take);
        };
        Registry::get().add<Pickup>(kind.type, describe, [&kind](Pickup& item) { item.kind_ = &kind; });
    }
    return true;
}

} // namespace gk

// Initialising this constant runs the registration; kPickups is defined earlier in the same file
// and so is ready by then.
[[maybe_unused]] static const bool gk_registered_Pickups = gk::registerPickups();
