/*
 * Asks Qt for the screens anew at each call; a rectangle lying only partly on each of two gives
 * false.
 */
#include "qt/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace veltrano {

bool FitsOnAScreen(const QRect& rect) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&rect](const QScreen* screen) {
        return screen->availableGeometry().contains(rect);
    });
}

} // namespace veltrano
