/*
 * Stores the one clip list; of two recipes with the same name, the first gives the length.
 */
#include "engine/Clips.h"

namespace gk {

namespace {

// Built on first use, so registering during static initialisation finds a live list.
std::vector<ClipRecipe>& clips() {
    static std::vector<ClipRecipe> list;
    return list;
}

} // namespace

bool registerClips(std::vector<ClipRecipe> list) {
    clips() = std::move(list);
    return true;
}

const std::vector<ClipRecipe>& registeredClips() { return clips(); }

float standardClipLength(const std::string& clip) {
    for (const ClipRecipe& c : clips())
        if (clip == c.name) return c.seconds;
    return 0.0f;
}

} // namespace gk
