/*
 * Writes text to standard output and flushes it at once; a stream that fails becomes an
 * OutputError with the reason left in errno.
 */
#include "cli/Output.h"

#include <cerrno>
#include <iostream>
#include <system_error>

namespace veltrano::cli {

void Print(std::string_view text) {
    // Cleared first, so that an older error is not taken for this write's.
    errno = 0;
    std::cout << text;
    std::cout.flush();
    if (std::cout)
        return;
    const int error = errno;
    // The failed state would otherwise make each later Print fail as well.
    std::cout.clear();
    throw OutputError("standard output: " + (error != 0 ? std::generic_category().message(error)
                                                        : std::string("cannot be written")));
}

} // namespace veltrano::cli
