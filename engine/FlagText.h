#pragma once
// A notice that reads what the player has: the text on its object says `whenFalse` while a shared
// flag is false and `whenTrue` once it holds, checked every frame, so a barrier stops asking for
// an item the player already carries. House eight's red lock:
//   {"type": "FlagText", "flag": "HouseInEight.RedKey",
//    "whenFalse": "A heavy red lock: find the red key.", "whenTrue": "The red key opens this lock."}

#include "engine/Component.h"
#include "engine/Fields.h"

#include <string>

namespace gk {

class FlagText : public Component {
public:
    std::string flag;      // shared flag ("Type.name"); an unknown name reads false
    std::string whenFalse; // the text while the flag is false (or not a truth value)
    std::string whenTrue;  // the text once it is true

    void onEnable() override { update(); }
    void update() override;

    static void describe(Fields<FlagText>& f) {
        f.value("flag", &FlagText::flag);
        f.value("whenFalse", &FlagText::whenFalse);
        f.value("whenTrue", &FlagText::whenTrue);
    }

private:
    bool holds() const;
};

} // namespace gk
