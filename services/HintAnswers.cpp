/*
 * Watches the store for unlocks and shows one answer at a time. start records what is already
 * earned, update compares each key with that record and calls show when one turns earned, and
 * ShowAnswer reaches show directly; show sets the deadline that update later checks.
 */
#include "services/HintAnswers.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

// What was unlocked before this load is known already: only a new unlock is news.
void HintAnswers::start() {
    earned_.assign(keys.size(), false);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!findSavedTruth(keys[i])) log().warning("HintAnswers: the game keeps no unlock " + keys[i]);
        earned_[i] = earned(i);
    }
}

bool HintAnswers::earned(size_t i) const {
    const SavedTruth* unlock = findSavedTruth(keys[i]);
    return unlock && unlock->in(store());
}

void HintAnswers::update() {
    for (size_t i = 0; i < keys.size() && i < earned_.size(); ++i) {
        bool now = earned(i);
        // Only the change from unearned to earned shows an answer, so a held unlock does not
        // restart the moment each frame.
        if (now && !earned_[i]) show(i);
        earned_[i] = now;
    }
    if (until_ < 0 || time().unscaledTime < until_) return;
    until_ = -1.0;
    if (shown_ < answers.size()) answers[shown_]->setActive(false);
}

void HintAnswers::ShowAnswer(int item) {
    std::string key = "Item" + std::to_string(item);
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return show(i);
    log().warning("HintAnswers: no answer for " + key);
}

void HintAnswers::show(size_t i) {
    if (i >= answers.size()) return;
    if (until_ >= 0 && shown_ < answers.size() && shown_ != i) answers[shown_]->setActive(false);
    shown_ = i;
    // Asking again restarts the moment: with 10 seconds, shown at 100 and asked at 105, it leaves
    // at 115.
    until_ = time().unscaledTime + seconds;
    answers[i]->setActive(true);
}

void HintAnswers::describe(Fields<HintAnswers>& f) {
    f.value("keys", &HintAnswers::keys);
    f.refs("answers", &HintAnswers::answers);
    f.value("seconds", &HintAnswers::seconds);
    f.handler("ShowAnswer", &HintAnswers::ShowAnswer);
}

} // namespace gk

GK_COMPONENT(HintAnswers)
