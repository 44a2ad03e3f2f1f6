/*
 * Stores samples in fixed chunks and answers searches by time and by extreme value. Appending
 * updates, for every curve, the spans of the blocks the sample falls in; ExtremesOf combines those
 * spans and only at the end goes down to the exact samples. Time searches are binary, first over
 * chunks and then within one. All of it rests on two rules: samples are in time order, and every
 * chunk but the last is full.
 */
#include "curves/SampleStore.h"

#include <algorithm>

namespace veltrano {

namespace {

// Blocks of 8, 64, 512 and 4096 samples, each level's lowest and highest values one after the
// other in one array per curve.
constexpr std::size_t kBranching = 8;
constexpr std::size_t kLevels = 4;
constexpr std::array<std::size_t, kLevels> kBlockSize = {8, 64, 512, 4096};
// Where each level begins in a curve's array: 512 blocks of 8 come first, then 64 of 64, 8 of 512,
// and at 584 the one block of 4096.
constexpr std::array<std::size_t, kLevels> kLevelStart = {0, 512, 512 + 64, 512 + 64 + 8};
constexpr std::size_t kBlocksPerCurve = 512 + 64 + 8 + 1;
// The top level has room for a single block, so that block must span the whole chunk.
static_assert(kBlockSize.back() == SampleStore::kChunkSize);

struct ValueSpan {
    std::int16_t low = 0;
    std::int16_t high = 0;
};

// A block (level 0 and up) or a single sample (level -1) of a chunk, and its extreme value.
struct Place {
    std::size_t chunk = 0;
    int level = -1;
    // Counted in blocks of the level, or in samples for level -1, from the start of the chunk.
    std::size_t index = 0;
    std::int16_t value = 0;
};

} // namespace

struct SampleStore::Chunk {
    std::array<Sample, kChunkSize> samples;
    std::array<std::array<ValueSpan, kBlocksPerCurve>, kCurveCount> blocks;
    std::size_t count = 0;

    const Sample& Newest() const { return samples[count - 1]; }

    void Append(const Sample& sample) {
        const std::size_t at = count++;
        samples[at] = sample;
        for (std::size_t curve = 0; curve < kCurveCount; ++curve) {
            const std::int16_t value = RawValue(sample, kAllCurves[curve]);
            for (std::size_t level = 0; level < kLevels; ++level) {
                // Sample 70 falls in entry 8 for blocks of 8, 513 for blocks of 64, 576 for 512
                // and 584 for 4096.
                ValueSpan& block = blocks[curve][kLevelStart[level] + at / kBlockSize[level]];
                // The first sample of a block sets both ends; merging it with the initial 0 would
                // give a block of positive values a false low of 0.
                if (at % kBlockSize[level] == 0) {
                    block = {value, value};
                } else {
                    block.low = std::min(block.low, value);
                    block.high = std::max(block.high, value);
                }
            }
        }
    }

    const ValueSpan& Block(std::size_t curve, int level, std::size_t index) const {
        return blocks[curve][kLevelStart[static_cast<std::size_t>(level)] + index];
    }

    // The first sample of the block that holds its lowest (or highest) value, found by going
    // down through the first sub-block that holds it.
    std::size_t FirstWith(std::size_t curve, const Place& place, bool lowest) const {
        // The value must be the block's own lowest or highest, as the searches below have no other
        // end. Block 2 of level 1 has the children 16 to 23; if 17 is the first with the value,
        // the search goes on from sample 136.
        std::size_t index = place.index;
        for (int level = place.level - 1; level >= 0; --level) {
            std::size_t child = index * kBranching;
            while (true) {
                const ValueSpan& span = Block(curve, level, child);
                if ((lowest ? span.low : span.high) == place.value)
                    break;
                ++child;
            }
            index = child;
        }
        if (place.level < 0)
            return index;
        std::size_t sample = index * kBranching;
        while (RawValue(samples[sample], kAllCurves[curve]) != place.value)
            ++sample;
        return sample;
    }
};

// Defaulted here and not in the header, because destroying the chunks needs the complete Chunk
// type.
SampleStore::SampleStore() = default;
SampleStore::~SampleStore() = default;
SampleStore::SampleStore(SampleStore&&) noexcept = default;
SampleStore& SampleStore::operator=(SampleStore&&) noexcept = default;

void SampleStore::Append(const Sample& sample) {
    if (chunks_.empty() || chunks_.back()->count == kChunkSize)
        chunks_.push_back(std::make_unique<Chunk>());
    chunks_.back()->Append(sample);
    ++size_;
}

void SampleStore::Clear() {
    chunks_.clear();
    size_ = 0;
}

void SampleStore::ForgetOlderThan(std::int64_t timeMs) {
    std::size_t old = 0;
    // A chunk's newest sample being too old means all its samples are. Stopping before the last
    // chunk also means that only full chunks go, so the size drops by whole chunks.
    while (old + 1 < chunks_.size() && chunks_[old]->Newest().timeMs < timeMs)
        ++old;
    chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(old));
    size_ -= old * kChunkSize;
}

void SampleStore::KeepAtMost(std::size_t count) {
    std::size_t old = 0;
    // With 9000 samples and a limit of 5000 one chunk goes and 4904 stay: whole chunks are
    // dropped, so fewer than `count` may remain.
    while (old + 1 < chunks_.size() && size_ - old * kChunkSize > count)
        ++old;
    chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(old));
    size_ -= old * kChunkSize;
}

const Sample& SampleStore::operator[](std::size_t index) const {
    // Dividing finds the chunk because all chunks before the last are full; the index must be
    // below Size().
    return chunks_[index / kChunkSize]->samples[index % kChunkSize];
}

// The first sample for which `before` does not hold; the samples are in time order, so
// `before` holds for a leading run of them.
template <typename Before> std::size_t SampleStore::Partition(Before before) const {
    // The first chunk whose newest sample fails `before` is the one that holds the answer. With no
    // such chunk, as in an empty store, the result is the size.
    const auto chunk = std::partition_point(chunks_.begin(), chunks_.end(),
                                            [&](const auto& c) { return before(c->Newest()); });
    if (chunk == chunks_.end())
        return size_;
    const auto& samples = (*chunk)->samples;
    // The search ends at the filled part, as the unused places behind it are not in time order.
    const auto end = samples.begin() + static_cast<std::ptrdiff_t>((*chunk)->count);
    const auto at = std::partition_point(samples.begin(), end, before);
    return static_cast<std::size_t>(chunk - chunks_.begin()) * kChunkSize +
           static_cast<std::size_t>(at - samples.begin());
}

std::size_t SampleStore::FirstAtOrAfter(std::int64_t timeMs) const {
    return Partition([timeMs](const Sample& s) { return s.timeMs < timeMs; });
}

std::size_t SampleStore::FirstAfter(std::int64_t timeMs) const {
    return Partition([timeMs](const Sample& s) { return s.timeMs <= timeMs; });
}

std::size_t SampleStore::Nearest(std::int64_t timeMs) const {
    const std::size_t after = FirstAtOrAfter(timeMs);
    if (after == 0)
        return 0;
    // No sample is at or after the time, so the newest is closest.
    if (after == size_)
        return size_ - 1;
    const std::int64_t toOlder = timeMs - (*this)[after - 1].timeMs;
    const std::int64_t toNewer = (*this)[after].timeMs - timeMs;
    return toOlder <= toNewer ? after - 1 : after;
}

// Within each chunk the run is covered from left to right by the largest aligned blocks that
// fit, so at most 7 pieces of each size are looked at on either side.
SampleStore::Extremes SampleStore::ExtremesOf(Curve curve, std::size_t from, std::size_t to) const {
    const auto c = static_cast<std::size_t>(curve);
    Place lowest;
    Place highest;
    bool first = true;
    // Strict comparisons keep the earlier place when values are equal, which gives the first such
    // sample as the run is covered from left to right.
    const auto consider = [&](std::size_t chunk, int level, std::size_t index, ValueSpan span) {
        if (first || span.low < lowest.value)
            lowest = {chunk, level, index, span.low};
        if (first || span.high > highest.value)
            highest = {chunk, level, index, span.high};
        first = false;
    };
    for (std::size_t chunk = from / kChunkSize; chunk * kChunkSize < to; ++chunk) {
        const Chunk& data = *chunks_[chunk];
        const std::size_t start = chunk * kChunkSize;
        std::size_t at = std::max(from, start) - start;
        const std::size_t end = std::min(to - start, data.count);
        while (at < end) {
            int level = static_cast<int>(kLevels) - 1;
            // Takes the largest block that starts here and ends within the run. For samples 5 to
            // 29 these are 5, 6 and 7 singly, the blocks of 8 at 8 and 16, then 24 to 29 singly.
            while (level >= 0 && (at % kBlockSize[static_cast<std::size_t>(level)] != 0 ||
                                  at + kBlockSize[static_cast<std::size_t>(level)] > end))
                --level;
            if (level < 0) {
                const std::int16_t value = RawValue(data.samples[at], curve);
                consider(chunk, -1, at, {value, value});
                ++at;
            } else {
                const std::size_t size = kBlockSize[static_cast<std::size_t>(level)];
                consider(chunk, level, at / size, data.Block(c, level, at / size));
                at += size;
            }
        }
    }
    // Only the two winning places are searched for their sample; the chunk's start turns the
    // result into an index of the store.
    return {lowest.chunk * kChunkSize + chunks_[lowest.chunk]->FirstWith(c, lowest, true),
            highest.chunk * kChunkSize + chunks_[highest.chunk]->FirstWith(c, highest, false)};
}

} // namespace veltrano
