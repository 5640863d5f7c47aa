#pragma once
// Marks the graphics quality button of the level in use: while the engine's quality level is
// `level`, the button's image takes `chosenColor`; otherwise it keeps the colour the scene gave
// it. Follows the level however it was set (this button, another menu, the saved setting).

#include "engine/Component.h"
#include "engine/Math.h"

namespace gk {

class QualityMark : public Component {
public:
    int level = 0;                               // the quality level this button sets, 0..4; default 0
    vec4 chosenColor{0.55f, 0.34f, 0.06f, 1.0f}; // the image's colour while chosen; default dark amber

    void awake() override;
    void update() override;

    static void describe(Fields<QualityMark>& f);

private:
    vec4 ownColor_{1.0f}; // the image's colour as the scene set it
};

} // namespace gk
