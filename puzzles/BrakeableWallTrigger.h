#pragma once
// The breakable wall in house six: nine tiles held in place as kinematic bodies. With the stored
// hammer (the integer 1 under "hammer") the player (the object named "Player") knocks them out one
// press at a time, tile 9 first and tile 1 last. The frame after the ninth press stores "broken"
// = 1; from then on, and at every later load, all nine tiles fall from their places in the first
// frame. Progress short of nine presses is not stored.

#include "engine/Collider.h"
#include "engine/Component.h"

#include <array>

namespace gk {

class BrakeableWallTrigger : public Component {
public:
    bool hammer = false;       // the stored hammer has been taken; from the store each frame
    bool broken = false;       // the wall is broken; from the store each frame
    Ref<SceneObject> brokeBtn; // the break button; its press is bound to brokeTitle
    Ref<SceneObject> text;     // the text shown to a player without the hammer
    int titlesLeft = 9;        // tiles still held in the wall; default 9
    Ref<RigidBody> tile1, tile2, tile3, tile4, tile5, tile6, tile7, tile8, tile9; // the tiles, bottom left first
    // The knock of the hammer: speed given to a tile as it is released, metres per second along
    // this object's forward (+z), so a tile resting on the one below tumbles out; default 0.
    float knockSpeed = 0.0f;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    // One tile less held; the next frame lets it fall.
    void brokeTitle();

    static void describe(Fields<BrakeableWallTrigger>& f);

private:
    std::array<Ref<RigidBody>*, 9> tiles();
    // Tiles 1 to `held` kinematic, the rest falling; a tile let go now gets the knock.
    void hold(int held);
};

} // namespace gk
