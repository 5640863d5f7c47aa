/*
 * Hands a button's level index straight to the engine, keeping no copy and checking no range.
 */
#include "progress/QualityMenu.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"

namespace gk {

void QualityMenu::SetQuality(int level) { engine().setQualityLevel(level); }

void QualityMenu::describe(Fields<QualityMenu>& f) { f.handler("SetQuality", &QualityMenu::SetQuality); }

} // namespace gk

GK_COMPONENT(QualityMenu)
