#pragma once
// What a player can press and read on the screen as it is laid out now, and what keeps a layout
// from working: a control, text or icon that leaves the screen, things on top of each other, a
// text too small or too faint to read. Notices are placed with it, and the layout tests read its
// faults at every screen size they try.

#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace gk {

class Engine;
class SceneObject;
class Text;

struct ShownControl {
    SceneObject* object = nullptr;
    Rect rect;         // screen pixels
    bool area = false; // stretched over its parent (the look field): controls may lie on it
};

// The controls a player can reach: shown, taking presses, and not under a panel drawn above
// them (a control whose centre a plain panel takes is hidden from the player, not shown).
std::vector<ShownControl> shownControls(Engine& engine);

// A text or an icon the player sees: shown, not empty, not under a panel drawn above it.
struct ShownMark {
    SceneObject* object = nullptr;
    Rect rect;                  // screen pixels: a text's glyphs, an icon's picture
    const Text* text = nullptr; // null for an icon
};
// Texts, then icons (images with a picture of their own, the inventory's and the wheel's).
std::vector<ShownMark> shownMarks(Engine& engine);

constexpr float kMinTextPixels = 12.0f; // the smallest text a player can read, on screens from 640 x 360 up
constexpr float kMinContrast = 4.5f;    // text against what is drawn behind it

// The lowest contrast of the text against what is drawn behind it, for any picture the scene
// may show there (a bright wall, the night sky): 21 for black on white, 1 for none.
float worstContrast(Engine& engine, const Text& text);

// What of the interface covers a point of the screen (pixels) for the player: the path of a
// panel, control, icon or text (its backing included) drawn there, or "" when nothing does (the
// look field, stretched over half the screen and clear, covers nothing).
std::string coveringAt(Engine& engine, vec2 point);

// One line per fault, empty when the layout holds: a shown control, text or icon partly off the
// screen; two controls (areas aside) overlapping; a text on another text, an icon or a control
// not its own; an icon on another icon or a control; a notice on any of them; a text under
// kMinTextPixels high, or under kMinContrast against what is behind it.
std::vector<std::string> layoutFaults(Engine& engine);

} // namespace gk
