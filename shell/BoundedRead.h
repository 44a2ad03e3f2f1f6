#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace veltrano {

// A file the user names, read once and whole, but never more than a limit of it and never
// waiting at the open for a program that is not there: a floor table may be given as a path
// to a large file, a device (/dev/zero), a named pipe or a terminal, and none of them may
// freeze the tool or fill its memory.
struct BoundedRead {
    enum class Outcome {
        Read,     // `content` is the whole file
        TooLarge, // more than the limit: of a regular file nothing is read, of anything else
                  // the limit and one byte more
        NoWriter, // a named pipe that no program has open for writing
        Failed,   // see `error`
    };
    Outcome outcome = Outcome::Failed;
    std::string content;
    std::string error; // Failed: why, in the system's words

    // The read was cut by a signal, and `keepWaiting` said to give up.
    bool interrupted = false;
};

// Opens without waiting for a writer; a pipe that has one is then read until its writer
// closes it. A blocking read that a signal interrupts goes on while `keepWaiting` (when given)
// says so; otherwise the read ends as Failed, `interrupted` set.
BoundedRead ReadFileWithin(const std::filesystem::path& path, std::size_t mostBytes,
                           const std::function<bool()>& keepWaiting = {});

// The same for standard input, read to its end.
BoundedRead ReadStandardInputWithin(std::size_t mostBytes,
                                    const std::function<bool()>& keepWaiting = {});

} // namespace veltrano
