#pragma once
// What a player can press on the screen as it is laid out now, and what keeps a layout from
// working: a control that leaves the screen, or two controls on top of each other. Notices are
// placed with it, and the layout tests read its faults at every screen size they try.

#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace gk {

class Engine;
class SceneObject;

struct ShownControl {
    SceneObject* object = nullptr;
    Rect rect;          // screen pixels
    bool area = false;  // stretched over its parent (the look field): controls may lie on it
};

// The controls a player can reach: shown, taking presses, and not under a panel drawn above
// them (a control whose centre a plain panel takes is hidden from the player, not shown).
std::vector<ShownControl> shownControls(Engine& engine);

// One line per fault, empty when the layout holds: a shown control partly off the screen, two
// controls (areas aside) overlapping, a notice on a control.
std::vector<std::string> layoutFaults(Engine& engine);

} // namespace gk
