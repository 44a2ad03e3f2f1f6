/*
 * Opens a pseudo-terminal pair, with the slave in raw mode and the master non-blocking, and moves
 * bytes through the master. Non-blocking mode lets ReadAvailable return once the input is drained,
 * and is also why Write has to handle a full buffer. The object owns both descriptors, and -1
 * means none.
 */
#include "support/posix/PtyPair.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace veltrano::testing {

namespace {

std::runtime_error SystemError(const char* what) {
    return std::runtime_error(std::string(what) + " failed, errno " + std::to_string(errno));
}

} // namespace

PtyPair::PtyPair() {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw SystemError("openpty");
    slavePath_ = name;
    // Raw from the start: an echoing line discipline would send the test's own bytes back.
    termios settings{};
    ::tcgetattr(slave_, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(slave_, TCSANOW, &settings);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    CloseMaster();
    if (slave_ >= 0)
        ::close(slave_);
}

void PtyPair::Write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // A full buffer gets two seconds for the other side to read, then an exception ends
            // the wait instead of a hang.
            pollfd writable{master_, POLLOUT, 0};
            if (::poll(&writable, 1, 2000) <= 0)
                throw std::runtime_error("the pty does not take more bytes");
        } else if (n < 0 && errno != EINTR) {
            throw SystemError("write to the pty");
        }
    }
}

TMybuf PtyPair::ReadAvailable() {
    TMybuf received;
    std::uint8_t block[512];
    for (;;) {
        const ssize_t n = ::read(master_, block, sizeof block);
        // No more input, end of file and an error all end the loop alike, and the bytes read
        // before are kept.
        if (n <= 0)
            return received;
        received.insert(received.end(), block, block + n);
    }
}

void PtyPair::CloseMaster() {
    if (master_ >= 0) {
        ::close(master_);
        // Turns the destructor's later call into a no-op, so a descriptor number reused meanwhile
        // is not closed by mistake.
        master_ = -1;
    }
}

} // namespace veltrano::testing
