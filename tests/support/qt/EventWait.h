#pragma once

#include <chrono>
#include <functional>

namespace veltrano::testing {

// Runs the Qt event loop (sleeping between events, not spinning) until `done` holds or the
// time is up; returns whether it held.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Runs the event loop for the given time.
void Pump(std::chrono::milliseconds duration);

} // namespace veltrano::testing
