#pragma once

#include <stdexcept>
#include <string_view>

namespace veltrano::cli {

// Standard output that cannot be written: a full disk, /dev/full. A night's log must not be
// lost without a word, so this ends the program.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the text to standard output and flushes it, so that a script reading along gets each
// line as it is made. Throws OutputError with the system's reason when it did not go out.
void Print(std::string_view text);

} // namespace veltrano::cli
