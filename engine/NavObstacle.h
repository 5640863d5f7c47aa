#pragma once
// A part of the level whose showing or hiding changes where one can walk while the scene runs
// (the rocks the dynamite blows away): the navigation mesh is made again at the end of that
// frame. Other static geometry counts only as the scene starts, so taking an item never costs a
// build. Put it on the object that is shown or hidden; it has no fields.

#include "engine/Component.h"
#include "engine/Fields.h"

namespace gk {

class NavObstacle : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<NavObstacle>&) {}
};

} // namespace gk
