#include "app/Window.h"

#include <iostream>

namespace gk {

int runWindow(const Options&, const std::string&) {
    std::cerr << "gorrak: this build has no window front end yet; run with --headless --script FILE\n";
    return 2;
}

} // namespace gk
