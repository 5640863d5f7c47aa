// The notes read by standing at them: the study's safe note, the bedroom's red-key note and the
// kitchen's story. Each is the engine's trigger relay answering any collider, its note shown at
// every step one is inside and hidden when any leaves (also while another is still inside); each
// names its note its own way in the scene files.

#include "engine/Registry.h"
#include "engine/TriggerRelay.h"

namespace gk {
namespace {

struct NoteTrigger {
    const char* type;  // the scene type name
    const char* field; // the scene field of the note it shows
};

constexpr NoteTrigger kNoteTriggers[] = {
    {"shittrigger", "pass1"}, // the safe wants the code from house three
    {"shittwo", "pass2"},     // the red key opens the last house
    {"ShitStory", "storyshit"},
};

bool registerNoteTriggers() {
    for (const NoteTrigger& note : kNoteTriggers) {
        const char* field = note.field;
        Registry::get().add<TriggerRelay>(
            note.type, [field](Fields<TriggerRelay>& f) { f.ref(field, &TriggerRelay::shows); },
            [](TriggerRelay& relay) { relay.tag = ""; });
    }
    return true;
}

} // namespace
} // namespace gk

[[maybe_unused]] static const bool gk_registered_NoteTriggers = gk::registerNoteTriggers();
