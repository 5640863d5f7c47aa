/*
 * Decides which panel is on top, lets Escape press that panel's close button, and tells whether an
 * object is covered by an open panel. Showing a panel moves it to the end of one list shared by
 * every scene, and hiding it takes it out. update and hiddenUnderPanel both find the top panel by
 * searching that list backwards for their own scene.
 */
#include "engine/Panel.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"

namespace gk {

namespace {
const char* const kBackKey = "Escape";
} // namespace

std::vector<Panel*>& Panel::open() {
    static auto* panels = new std::vector<Panel*>;
    return *panels;
}

void Panel::onEnable() {
    shownOrder_ = ++lastShown_;
    // Erased first so that a panel is never listed twice.
    std::erase(open(), this);
    open().push_back(this);
}

void Panel::onDisable() { std::erase(open(), this); }

void Panel::update() {
    if (!close || !input().getKeyDown(kBackKey)) return;
    if (topmost(scene()) != this || !close->activeInHierarchy()) return;
    auto* button = close->getComponent<Button>();
    // The key is taken last, once there is a button to press, so a panel that cannot act leaves
    // the press alone.
    if (!button || !input().takeKeyDown(kBackKey)) return;
    button->click();
}

// The open list is in the order the panels were shown, so the last of this scene is on top.
Panel* Panel::topmost(Scene& scene) {
    for (auto it = open().rbegin(); it != open().rend(); ++it)
        if (&(*it)->scene() == &scene) return *it;
    return nullptr;
}

namespace {

bool marked(const SceneObject& o) {
    auto* mark = o.getComponent<UnderPanel>();
    return mark && mark->enabled();
}

bool openPanelOn(const SceneObject& o) {
    auto* panel = o.getComponent<Panel>();
    return panel && panel->isActiveAndEnabled();
}

} // namespace

bool hiddenUnderPanel(const SceneObject& o) {
    if (!Panel::anyOpen(o.scene())) return false;
    bool under = false;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        // An open panel anywhere above wins over any mark, so the walk goes to the root instead of
        // stopping at the first mark.
        if (openPanelOn(*p)) return false;
        under = under || marked(*p);
    }
    return under;
}

void ShownFor::awake() { object().setActive(input().hasKeyboard() == keyboard); }

} // namespace gk
