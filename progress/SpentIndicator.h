#pragma once
// An inventory icon of an item that is used up: once the saved truth `key` holds (the dynamite
// is placed: "DinamiteInstalled"), the icon and its label are no longer drawn. The icon
// keeps the state its owners give it (shown, as the pickup and the restore leave it); only the
// player's view of an item they no longer carry changes.

#include "engine/Component.h"
#include "engine/Fields.h"

#include <string>

namespace gk {

class SavedTruth;

class SpentIndicator : public Component {
public:
    std::string key; // the saved truth that says the item is spent; one the game does not keep is logged

    void onEnable() override { lateUpdate(); }
    void lateUpdate() override;

    static void describe(Fields<SpentIndicator>& f) { f.value("key", &SpentIndicator::key); }

private:
    bool spent();

    bool drawn_ = true;
    bool resolved_ = false;             // `key` has been looked up
    const SavedTruth* truth_ = nullptr; // what it names; null: nothing the game keeps
};

} // namespace gk
