#pragma once
// An inventory icon of an item that is used up: once the store holds "true" under `key` (the
// dynamite is placed: "DinamiteInstalled"), the icon and its label are no longer drawn. The icon
// keeps the state its owners give it (shown, as the pickup and the restore leave it); only the
// player's view of an item they no longer carry changes.

#include "engine/Component.h"
#include "engine/Fields.h"

#include <string>

namespace gk {

class SpentIndicator : public Component {
public:
    std::string key; // store key whose text "true" says the item is spent

    void onEnable() override { lateUpdate(); }
    void lateUpdate() override;

    static void describe(Fields<SpentIndicator>& f) { f.value("key", &SpentIndicator::key); }

private:
    bool drawn_ = true;
};

} // namespace gk
