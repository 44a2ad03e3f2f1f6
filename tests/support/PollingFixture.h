#pragma once

#include "support/FormFixture.h"
#include "support/StatusReplies.h"

#include <algorithm>

namespace veltrano::testing {

// The whole tool, with the polling timer ticked by hand and its status reads counted.
class PollingFixture : public FormFixture {
protected:
    // One tick of "自动索取", as the timer's driver runs it.
    void Tick() {
        form.RunEvent([&] { tool.liveStatus.Timer5.Tick(); });
    }
    std::size_t StatusRequests() const {
        return static_cast<std::size_t>(
            std::count(comm.written.begin(), comm.written.end(), Bytes(kStatusRequest)));
    }
};

} // namespace veltrano::testing
