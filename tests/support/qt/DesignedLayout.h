#pragma once

class QWidget;

namespace veltrano::testing {

// Every control of the design in the window whose client area is `client`: found by its name,
// on its designed parent (the client area for controls in no group), at its designed place and
// size, and under its designed accessible name where it has one. Timers and the status bar
// have no place.
void ExpectDesignedLayout(const QWidget& client);

} // namespace veltrano::testing
