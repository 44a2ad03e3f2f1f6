#pragma once

#include <deque>

namespace sensorsim {

// Largest and smallest sample of a sliding time window, kept in one-second buckets so that a
// ten-minute window costs at most 600 entries whatever the sampling rate.
class ExtremesWindow {
public:
    explicit ExtremesWindow(double windowSeconds) : window_(windowSeconds) {}

    void Add(double timeSeconds, int value);
    bool IsEmpty() const { return buckets_.empty(); }
    int Max() const;
    int Min() const;

private:
    struct Bucket {
        long second;
        int min;
        int max;
    };
    double window_;
    std::deque<Bucket> buckets_;
};

} // namespace sensorsim
