/*
 * Folds samples into one minimum and maximum per whole second and scans those buckets on request.
 * Samples should arrive in time order, since only the newest bucket is merged into and only the
 * front is dropped.
 */
#include "sim/ExtremesWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sensorsim {

void ExtremesWindow::Add(double timeSeconds, int value) {
    const auto second = static_cast<long>(std::floor(timeSeconds));
    if (!buckets_.empty() && buckets_.back().second == second) {
        buckets_.back().min = std::min(buckets_.back().min, value);
        buckets_.back().max = std::max(buckets_.back().max, value);
    } else {
        buckets_.push_back({second, value, value});
    }
    const double oldest = timeSeconds - window_;
    // With a 600 s window at 700.5, bucket 99 ends at 100 and goes; bucket 100 stays.
    while (!buckets_.empty() && static_cast<double>(buckets_.front().second + 1) <= oldest)
        buckets_.pop_front();
}

int ExtremesWindow::Max() const {
    int best = std::numeric_limits<int>::min();
    for (const Bucket& b : buckets_)
        best = std::max(best, b.max);
    return best;
}

int ExtremesWindow::Min() const {
    int best = std::numeric_limits<int>::max();
    for (const Bucket& b : buckets_)
        best = std::min(best, b.min);
    return best;
}

} // namespace sensorsim
