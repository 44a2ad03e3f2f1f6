#pragma once

#include "cli/SensorClient.h"
#include "link/StatusBlock.h"

#include <string>

namespace veltrano::cli {

// A status reading as a block of lines for a person at a terminal, values in the units the
// window shows them.
std::string StatusBlockText(const StatusReading& reading);

// The working-mode parameters as lines of "name value", in the words of the options that set
// them (detect-mode auto, threshold-max 15, enable-door on, ...).
std::string ParametersText(const WorkingParameters& parameters);

} // namespace veltrano::cli
