#pragma once

#include <string>

namespace sensorsim {

// The status registers 3..30 of a frozen car on a sensor as it leaves the factory, one line
// each, as the help text lists them.
std::string FrozenStatusText();

} // namespace sensorsim
