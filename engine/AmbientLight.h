#pragma once
// The scene's ambient light while this object is shown: the sky's light that reaches everything
// without a direction. Showing the object sets it; hiding it gives back the ambient it replaced,
// so the moon's sky can carry the night's ambient and take it along when it is hidden indoors:
//   {"type": "AmbientLight", "color": [0.05, 0.06, 0.09]}

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace gk {

class AmbientLight : public Component {
public:
    vec3 color{0.05f, 0.06f, 0.09f}; // linear RGB; default the engine's own night

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<AmbientLight>& f);

private:
    vec3 replaced_{0.0f}; // the ambient before this object was shown
    bool applied_ = false;
};

} // namespace gk
