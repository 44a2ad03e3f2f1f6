#pragma once

#include <QRect>

namespace veltrano {

// True when the rectangle lies wholly within the free area of one of the screens there are
// now: a window put there is whole on the screen, as it was left.
bool FitsOnAScreen(const QRect& rect);

} // namespace veltrano
