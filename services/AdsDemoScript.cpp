#include "services/AdsDemoScript.h"

#include "engine/Registry.h"

namespace gk {

void AdsDemoScript::describe(Fields<AdsDemoScript>& f) {
    f.shared("donkey", &AdsDemoScript::donkey);
    f.shared("rev", &AdsDemoScript::rev);
    f.shared("WhatAd", &AdsDemoScript::WhatAd);
    f.shared("Item1", &AdsDemoScript::Item1);
    f.shared("Item2", &AdsDemoScript::Item2);
    f.shared("Item3", &AdsDemoScript::Item3);
    f.shared("Item4", &AdsDemoScript::Item4);
    f.shared("Item5", &AdsDemoScript::Item5);
    f.shared("Item6", &AdsDemoScript::Item6);
    f.shared("Item7", &AdsDemoScript::Item7);
    f.shared("Item8", &AdsDemoScript::Item8);
    f.shared("Item9", &AdsDemoScript::Item9);
    f.shared("Item10", &AdsDemoScript::Item10);
    f.shared("Item11", &AdsDemoScript::Item11);
    f.shared("Item12", &AdsDemoScript::Item12);
}

} // namespace gk

GK_SHARED_FLAGS(AdsDemoScript)
