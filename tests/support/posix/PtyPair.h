#pragma once

#include "link/Bytes.h"

#include <chrono>
#include <span>
#include <string>

namespace veltrano::testing {

// A pseudo-terminal standing in for a serial device: the port under test opens the slave by
// its path, the test plays the device on the master side.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    // The test keeps a slave descriptor of its own: the line settings of the port under test
    // can be read through it, and the master never sees a hang-up between opens.
    int SlaveFd() const { return slave_; }

    void Write(std::span<const std::uint8_t> bytes);
    // Whatever the port under test has sent so far, without waiting.
    TMybuf ReadAvailable();
    // The device goes away, as when a USB adapter is pulled.
    void CloseMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace veltrano::testing
