#pragma once

#include "cli/SensorClient.h"
#include "curves/Sample.h"
#include "link/StatusBlock.h"

#include <string>

namespace veltrano::cli {

// A status reading as a block of lines for a person at a terminal, values in the units the
// window shows them.
std::string StatusBlockText(const StatusReading& reading);

// A status reading with the time it was read, as one line of JSON without its line end: an
// object with the keys of the live curves' CSV export, in that order, numbers as numbers
// ({"time":"2026-12-16T20:31:07.123+08:00","floor":-2,...,"limit":0}).
std::string StatusJsonLine(const Sample& sample);

// The working-mode parameters as lines of "name value", in the words of the options that set
// them (detect-mode auto, threshold-max 15, enable-door on, ...).
std::string ParametersText(const WorkingParameters& parameters);

} // namespace veltrano::cli
