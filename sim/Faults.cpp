/*
 * Chooses which replies go wrong and turns each reply into timed writes. TakeTurn must run before
 * Shape for the same reply, because it sets the kind that Shape acts on. All random choices come
 * from one seeded generator, so the same seed and calls repeat the same noise.
 */
#include "sim/Faults.h"

#include <array>
#include <utility>

namespace sensorsim {

namespace {

// Serves both directions of the name lookup. A kind without an entry here cannot be parsed and is
// printed as "?".
constexpr std::array<std::pair<FaultKind, std::string_view>, 9> kNames = {{
    {FaultKind::None, "none"},
    {FaultKind::Split, "split"},
    {FaultKind::BadCrc, "bad-crc"},
    {FaultKind::Silent, "silent"},
    {FaultKind::Exception, "exception"},
    {FaultKind::Noise, "noise"},
    {FaultKind::Slow, "slow"},
    {FaultKind::Mixed, "mixed"},
    {FaultKind::LostWrites, "lost-writes"},
}};

// What a sensor on a bad day does, one after the other.
constexpr std::array<FaultKind, 6> kMixedKinds = {FaultKind::Split,  FaultKind::BadCrc,
                                                  FaultKind::Silent, FaultKind::Exception,
                                                  FaultKind::Noise,  FaultKind::Slow};

constexpr int kMinNoiseBytes = 1;
constexpr int kMaxNoiseBytes = 8;

} // namespace

std::optional<FaultKind> ParseFaultKind(std::string_view text) {
    for (const auto& [kind, name] : kNames)
        if (name == text)
            return kind;
    return std::nullopt;
}

std::string_view FaultKindName(FaultKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind)
            return name;
    return "?";
}

FaultInjector::FaultInjector(FaultSettings settings, std::uint32_t seed)
    : settings_(settings), rng_(seed), current_(settings.kind) {
    // TakeTurn divides by this value, so zero must not get through; 1 makes every reply faulty.
    if (settings_.every < 1)
        settings_.every = 1;
}

bool FaultInjector::TakeTurn() {
    if (settings_.kind == FaultKind::None)
        return false;
    // Counts 1 to every and starts again: with every = 3 the turns run 1, 2, 3, 1, and the third
    // reply of each round is faulty.
    turn_ = turn_ % settings_.every + 1;
    const bool faulty = turn_ == settings_.every;
    if (faulty && settings_.kind == FaultKind::Mixed) {
        // Advances on faulty turns only, so healthy replies between them skip no kind; after the
        // sixth kind the first follows.
        current_ = kMixedKinds[static_cast<std::size_t>(nextMixed_)];
        nextMixed_ = (nextMixed_ + 1) % static_cast<int>(kMixedKinds.size());
    }
    return faulty;
}

std::vector<TimedChunk> FaultInjector::Shape(veltrano::TMybuf reply, bool faulty,
                                             std::chrono::milliseconds turnaround) {
    // Also keeps reply.back() below from being called on an empty buffer.
    if (reply.empty())
        return {};
    if (!faulty)
        return {{turnaround, std::move(reply)}};

    // A delay of zero or less selects the fallback of the kind at hand.
    const auto delayOr = [this](std::chrono::milliseconds fallback) {
        return settings_.delay.count() > 0 ? settings_.delay : fallback;
    };
    switch (current_) {
    case FaultKind::Split: {
        // Seven bytes split into three and four. The tail is copied out before the erase, which
        // would destroy it.
        const auto half = reply.begin() + static_cast<std::ptrdiff_t>(reply.size() / 2);
        veltrano::TMybuf tail(half, reply.end());
        reply.erase(half, reply.end());
        return {{turnaround, std::move(reply)}, {delayOr(kDefaultSplitPause), std::move(tail)}};
    }
    case FaultKind::BadCrc:
        // XOR with a nonzero constant changes the byte whatever it was, so the last byte is
        // certain to differ.
        reply.back() ^= 0x5A;
        return {{turnaround, std::move(reply)}};
    case FaultKind::Silent:
        return {};
    case FaultKind::Noise: {
        std::uniform_int_distribution<int> count(kMinNoiseBytes, kMaxNoiseBytes);
        std::uniform_int_distribution<int> byte(0, 0xFF);
        veltrano::TMybuf noisy;
        for (int n = count(rng_); n > 0; --n)
            noisy.push_back(static_cast<std::uint8_t>(byte(rng_)));
        noisy.insert(noisy.end(), reply.begin(), reply.end());
        return {{turnaround, std::move(noisy)}};
    }
    case FaultKind::Slow:
        // The delay adds to the turnaround: 20 ms and the default 800 ms give one pause of 820 ms.
        return {{turnaround + delayOr(kDefaultSlowDelay), std::move(reply)}};
    case FaultKind::None:
    case FaultKind::Mixed:      // replaced by one of its kinds when the turn is taken
    case FaultKind::Exception:  // already refused by the slave
    case FaultKind::LostWrites: // answered as usual; the slave kept nothing
        break;
    }
    return {{turnaround, std::move(reply)}};
}

} // namespace sensorsim
