#include "areas/FinalScene.h"

#include "engine/Registry.h"

namespace gk {

void FinalScene::describe(Fields<FinalScene>& f) {
    f.shared("lighter", &FinalScene::lighter);
}

} // namespace gk

GK_SHARED_FLAGS(FinalScene)
