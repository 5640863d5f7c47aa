#pragma once
// Graphics quality buttons by level index: 0 very low, 1 low, 2 medium, 3 high, 4 ultra.

#include "engine/Component.h"

namespace gk {

class QualityMenu : public Component {
public:
    void SetQuality(int level);

    static void describe(Fields<QualityMenu>& f);
};

} // namespace gk
