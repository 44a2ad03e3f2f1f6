/*
 * Reads a password from the first line of a file, after checking that the file is a regular one
 * and closed to group and others. The result is a variant of two strings, told apart by index: 0
 * holds the password, 1 the reason for a failure with the path in front.
 */
#include "cli/PasswordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace veltrano::cli {

namespace {

// A password is a line; anything much longer is not a password file.
constexpr std::size_t kMostBytes = 4096;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        // A failed open leaves -1 here, and there is nothing to close then.
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::string SystemReason() {
    return std::system_category().message(errno);
}

} // namespace

std::variant<std::string, std::string> ReadPasswordFile(const std::string& path) {
    using Result = std::variant<std::string, std::string>;
    const auto fault = [&](const std::string& reason) {
        return Result(std::in_place_index<1>, path + ": " + reason);
    };
    // Not blocking: a FIFO in its place must not hold the gateway up.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return fault(SystemReason());
    struct stat status {};
    // Asked of the open descriptor and not of the path, so the checks apply to the very file that
    // is read below.
    if (::fstat(file.Get(), &status) != 0)
        return fault(SystemReason());
    if (!S_ISREG(status.st_mode))
        return fault("not a regular file");
    // Mode 0600 passes; 0640 has a group bit set and is refused.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        std::array<char, 8> mode{};
        std::snprintf(mode.data(), mode.size(), "%04o",
                      static_cast<unsigned>(status.st_mode & 07777));
        return fault(std::string("its permissions ") + mode.data() +
                     " let others read or change the password; 'chmod 600' it");
    }
    // One byte more than allowed: a file that fills it is too long, and no more of it needs to be
    // read.
    std::string text(kMostBytes + 1, '\0');
    std::size_t read = 0;
    while (read < text.size()) {
        const ssize_t got = ::read(file.Get(), text.data() + read, text.size() - read);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fault(SystemReason());
        }
        if (got == 0)
            break;
        read += static_cast<std::size_t>(got);
    }
    if (read > kMostBytes)
        return fault("more than " + std::to_string(kMostBytes) + " bytes: not a password file");
    text.resize(read);
    // Without a line break find gives npos, and the whole text is the password.
    std::string password = text.substr(0, text.find('\n'));
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty())
        return fault("the first line, the password, is empty");
    return Result(std::in_place_index<0>, std::move(password));
}

} // namespace veltrano::cli
