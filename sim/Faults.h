#pragma once

#include "link/Bytes.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace sensorsim {

// Misbehaviours of a sensor or its line, to exercise the tool's error paths.
enum class FaultKind {
    None,
    Split,      // the reply is cut in two by a pause longer than the tool's 300 ms chunk gap
    BadCrc,     // the reply's checksum is wrong
    Silent,     // requests are executed but never answered
    Exception,  // requests are refused with exception 04 (device failure), nothing executed
    Noise,      // a few random bytes precede the reply
    Slow,       // the reply comes late
    LostWrites, // writes are acknowledged but nothing of them is kept
    Mixed,      // each faulty reply has the next of the kinds above, in turn
};

std::optional<FaultKind> ParseFaultKind(std::string_view text);
std::string_view FaultKindName(FaultKind kind);

struct FaultSettings {
    FaultKind kind = FaultKind::None;
    std::chrono::milliseconds delay{0}; // pause of Split, lateness of Slow; 0: the default
    int every = 1;                      // only every n-th reply is affected
};

// The tool ends a chunk after 300 ms of silence. The pause is far above that, so that a
// stall of a loaded machine, on either side of the line, cannot join the two halves again.
inline constexpr std::chrono::milliseconds kDefaultSplitPause{1200};
inline constexpr std::chrono::milliseconds kDefaultSlowDelay{800};

// One write to the line, after a pause counted from the previous write (or from the request).
struct TimedChunk {
    std::chrono::milliseconds pause;
    veltrano::TMybuf bytes;
};

class FaultInjector {
public:
    FaultInjector(FaultSettings settings, std::uint32_t seed);

    // The fault of the reply whose turn was taken last.
    FaultKind Kind() const { return current_; }

    // Called once per answered request: whether this reply is the faulty one.
    bool TakeTurn();

    // How a reply goes out on the line; empty when it does not go out at all.
    std::vector<TimedChunk> Shape(veltrano::TMybuf reply, bool faulty,
                                  std::chrono::milliseconds turnaround);

private:
    FaultSettings settings_;
    std::mt19937 rng_;
    int turn_ = 0;
    FaultKind current_;
    int nextMixed_ = 0;
};

} // namespace sensorsim
