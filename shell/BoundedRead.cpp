#include "shell/BoundedRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace veltrano {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

BoundedRead WithOutcome(BoundedRead::Outcome outcome) {
    BoundedRead read;
    read.outcome = outcome;
    return read;
}

BoundedRead Failure(int error) {
    BoundedRead read = WithOutcome(BoundedRead::Outcome::Failed);
    read.error = std::generic_category().message(error);
    read.interrupted = error == EINTR;
    return read;
}

// Takes pieces from `readSome(into, size)` (the bytes read, 0 at the end, -1 with errno set)
// after what `content` already holds, until the end or until one byte more than the limit.
template <typename ReadSome>
BoundedRead ReadUpTo(std::size_t mostBytes, std::string content, ReadSome readSome,
                     const std::function<bool()>& keepWaiting) {
    while (content.size() <= mostBytes) {
        const std::size_t had = content.size();
        const std::size_t want = std::min(kPieceBytes, mostBytes + 1 - had);
        content.resize(had + want);
        const auto got = readSome(content.data() + had, want);
        content.resize(had + static_cast<std::size_t>(std::max<decltype(got)>(got, 0)));
        if (got == 0) {
            BoundedRead read = WithOutcome(BoundedRead::Outcome::Read);
            read.content = std::move(content);
            return read;
        }
        if (got < 0) {
            const int error = errno;
            if (error == EINTR && (!keepWaiting || keepWaiting()))
                continue;
            return Failure(error);
        }
    }
    return WithOutcome(BoundedRead::Outcome::TooLarge);
}

#ifdef _WIN32

// No named pipes or devices to be wary of: Windows names its pipes apart from its files.
BoundedRead ReadStream(std::FILE* stream, std::size_t mostBytes) {
    return ReadUpTo(mostBytes, {},
                    [stream](char* into, std::size_t size) -> long long {
                        const std::size_t got = std::fread(into, 1, size, stream);
                        if (got == 0 && std::ferror(stream))
                            return -1;
                        return static_cast<long long>(got);
                    },
                    {});
}

} // namespace

BoundedRead ReadFileWithin(const std::filesystem::path& path, std::size_t mostBytes,
                           const std::function<bool()>&) {
    std::error_code sizeError;
    if (const auto size = std::filesystem::file_size(path, sizeError);
        !sizeError && size > mostBytes)
        return WithOutcome(BoundedRead::Outcome::TooLarge);
    std::FILE* stream = _wfopen(path.c_str(), L"rb");
    if (stream == nullptr)
        return Failure(errno);
    BoundedRead read = ReadStream(stream, mostBytes);
    std::fclose(stream);
    return read;
}

BoundedRead ReadStandardInputWithin(std::size_t mostBytes, const std::function<bool()>&) {
    _setmode(_fileno(stdin), _O_BINARY);
    return ReadStream(stdin, mostBytes);
}

#else

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    int fd_;
};

BoundedRead ReadDescriptor(int fd, std::size_t mostBytes, std::string start,
                           const std::function<bool()>& keepWaiting) {
    return ReadUpTo(
        mostBytes, std::move(start),
        [fd](char* into, std::size_t size) { return ::read(fd, into, size); }, keepWaiting);
}

} // namespace

BoundedRead ReadFileWithin(const std::filesystem::path& path, std::size_t mostBytes,
                           const std::function<bool()>& keepWaiting) {
    // Without O_NONBLOCK, opening a named pipe waits until some program opens it for writing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failure(errno);
    const Descriptor closing(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return Failure(errno);
    if (S_ISDIR(status.st_mode))
        return Failure(EISDIR);
    if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > mostBytes)
        return WithOutcome(BoundedRead::Outcome::TooLarge);

    std::string start;
    if (S_ISFIFO(status.st_mode)) {
        // A pipe nobody writes to reads as ended at once; one whose writer has not written
        // yet says "try again". A writer waiting in its own open counts as one.
        char first = 0;
        const ssize_t got = ::read(fd, &first, 1);
        if (got == 0)
            return WithOutcome(BoundedRead::Outcome::NoWriter);
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return Failure(errno);
        if (got == 1)
            start.push_back(first);
    }
    // From here on a read may wait: for a writer's bytes, or for a terminal's line.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Failure(errno);
    return ReadDescriptor(fd, mostBytes, std::move(start), keepWaiting);
}

BoundedRead ReadStandardInputWithin(std::size_t mostBytes,
                                    const std::function<bool()>& keepWaiting) {
    return ReadDescriptor(STDIN_FILENO, mostBytes, {}, keepWaiting);
}

#endif

} // namespace veltrano
