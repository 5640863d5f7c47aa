#pragma once
// Captions for the sounds that matter, when the player has switched them on: a line at the
// bottom of the screen names what was heard and goes after a few seconds. A clip listed in
// `behind` is captioned only when it comes from behind the listener (footsteps that follow).

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace gk {

class Captions : public Component {
public:
    Ref<Text> line{"line"};          // where the caption shows; empty text when none
    std::vector<std::string> clips;  // the sounds captioned ("scream", "door", ...)
    std::vector<std::string> texts;  // the caption of each, in the same order
    std::vector<std::string> behind; // clips captioned only from behind the listener
    float seconds = 3.0f;            // how long a caption stays, real seconds; default 3
    float near = 1.5f;               // metres: sounds closer than this are the player's own; default 1.5

    void start() override;
    void update() override;

    static void describe(Fields<Captions>& f);

private:
    // The caption for one play, or "" when it gets none.
    std::string captionOf(const std::string& clip, bool placed, const vec3& from) const;

    long long seen_ = 0; // the last play looked at
    double until_ = 0.0; // unscaled time at which the shown caption goes
};

} // namespace gk
