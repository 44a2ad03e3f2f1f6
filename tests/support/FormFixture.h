#pragma once

#include "features/ServiceTool.h"
#include "support/WindowFixture.h"

namespace veltrano::testing {

// The whole tool: the window with every feature bound.
using FormFixture = WindowFixture<ServiceTool>;

} // namespace veltrano::testing
