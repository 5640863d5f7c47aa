#pragma once
// Puts its object under another one of the scene, found by its path of names from a root
// ("Player/PlayerCamera"), keeping its own local placement as written: a torch rig placed in the
// scene at run time rides on the player's camera. It tries at each showing and again in each
// update until the object is there (it may be placed later in the same frame); a path still
// missing at the first update is logged once. A mounted object stays where it was put.

#include "engine/Component.h"
#include "engine/Fields.h"

#include <string>

namespace gk {

class Mount : public Component {
public:
    std::string path; // the new parent's names from a root, "/" between them; default none

    void onEnable() override;
    void update() override;

    bool mounted() const { return mounted_; }

    static void describe(Fields<Mount>& f) { f.value("path", &Mount::path); }

private:
    bool tryMount();
    bool mounted_ = false;
    bool warned_ = false;
};

} // namespace gk
