#pragma once

#include <cstdio>
#include <cstdlib>

namespace veltrano::fuzz {

// A property that must hold for every input: a broken one is a finding like a crash.
inline void Check(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

} // namespace veltrano::fuzz
