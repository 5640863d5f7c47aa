#pragma once
// A camera with a fog setting of its own: the global fog switch is set to AllowFog just before
// this camera draws and put back just after, so other cameras draw with the scene's fog.

#include "engine/Component.h"

namespace gk {

class NoFogCamera : public Component {
public:
    bool AllowFog = false; // fog while this camera draws; default false
    bool FogOn = false;    // the global fog switch saved before this camera draws; set by code

    void onPreRender() override;
    void onPostRender() override;

    static void describe(Fields<NoFogCamera>& f);
};

} // namespace gk
