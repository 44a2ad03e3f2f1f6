#pragma once

#include <QWidget>

#include <chrono>
#include <functional>

namespace veltrano::testing {

// Runs `open`, which shows a modal message box or a popup menu and waits in its own event loop
// until it is closed. From inside that loop `inspect` is called once with the box or menu, and
// then the box or menu is closed whatever `inspect` found: the test asserts on what it
// recorded after `open` has returned. Nothing the test does can leave the loop waiting; if no
// box or menu shows within the limit, any that is open is closed then.
void WithModalShown(const std::function<void()>& open,
                    const std::function<void(QWidget& shown)>& inspect,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace veltrano::testing
