#pragma once

#include "curves/Sample.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace veltrano {

// The samples in time order, in chunks of 4096 so that growing never copies what is held and
// the oldest can be let go a chunk at a time. Each chunk also keeps, for every curve, the
// lowest and highest value of each block of 8, 64, 512 and 4096 samples: the extremes of any
// run of samples are then found in a few dozen steps however long the run, which is what
// keeps drawing a week as quick as drawing a minute.
//
// Index 0 is the oldest sample held.
class SampleStore {
public:
    static constexpr std::size_t kChunkSize = 4096;

    SampleStore();
    ~SampleStore();
    SampleStore(SampleStore&&) noexcept;
    SampleStore& operator=(SampleStore&&) noexcept;

    // The sample's time must not be older than the newest one's.
    void Append(const Sample& sample);
    void Clear();
    // Lets go of the oldest chunks whose samples are all older than `timeMs`; the newest chunk
    // always stays.
    void ForgetOlderThan(std::int64_t timeMs);
    // Lets go of the oldest chunks while more than `count` samples are held; the newest chunk
    // always stays.
    void KeepAtMost(std::size_t count);

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    const Sample& operator[](std::size_t index) const;
    const Sample& Oldest() const { return (*this)[0]; }
    const Sample& Newest() const { return (*this)[size_ - 1]; }

    // The first sample at or after the time, and the first after it; Size() when none.
    std::size_t FirstAtOrAfter(std::int64_t timeMs) const;
    std::size_t FirstAfter(std::int64_t timeMs) const;
    // The sample closest in time (the older one of two as close). The store must not be empty.
    std::size_t Nearest(std::int64_t timeMs) const;

    // Where the curve is lowest and highest among the samples [from, to), from < to <= Size();
    // the first such sample when several share the value.
    struct Extremes {
        std::size_t lowest = 0;
        std::size_t highest = 0;
    };
    Extremes ExtremesOf(Curve curve, std::size_t from, std::size_t to) const;

private:
    struct Chunk;

    template <typename Before> std::size_t Partition(Before before) const;

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
};

} // namespace veltrano
