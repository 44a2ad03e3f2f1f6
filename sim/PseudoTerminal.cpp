/*
 * Opens a pseudo-terminal pair in raw mode and reports the rate set on it. Open prepares the
 * settings, gets both descriptors from openpty and hands them over to the object. LineRate later
 * reads the settings back through the slave descriptor, so a rate set by whoever opened the port
 * shows at the next call.
 */
#include "sim/PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace sensorsim {

namespace {

struct SpeedRate {
    speed_t speed;
    int rate;
};

// termios speeds are codes that need not equal the rate as a number, so this table translates
// them.
constexpr std::array<SpeedRate, 15> kSpeeds = {{
    {B300, 300},
    {B600, 600},
    {B1200, 1200},
    {B1800, 1800},
    {B2400, 2400},
    {B4800, 4800},
    {B9600, 9600},
    {B19200, 19200},
    {B38400, 38400},
    {B57600, 57600},
    {B115200, 115200},
    {B230400, 230400},
    {B460800, 460800},
    {B500000, 500000},
    {B921600, 921600},
}};

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PseudoTerminal::PseudoTerminal(UniqueFd master, UniqueFd slave, std::string slavePath)
    : master_(std::move(master)), slave_(std::move(slave)), slavePath_(std::move(slavePath)) {}

PseudoTerminal PseudoTerminal::Open() {
    // Raw 8N1 at the sensor's factory rate until the tool sets the line up itself.
    termios settings{};
    cfmakeraw(&settings);
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    settings.c_cflag |= CLOCAL | CREAD;

    int master = -1;
    int slave = -1;
    std::array<char, 128> name{};
    if (openpty(&master, &slave, name.data(), &settings, nullptr) != 0)
        ThrowErrno("openpty");
    UniqueFd masterFd(master);
    UniqueFd slaveFd(slave);

    // The server reads the master until nothing is left, so a blocking descriptor would hang it in
    // the last read.
    const int flags = fcntl(master, F_GETFL);
    if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0)
        ThrowErrno("fcntl");
    // Close-on-exec keeps a program started from this process from inheriting the pair.
    if (fcntl(master, F_SETFD, FD_CLOEXEC) != 0 || fcntl(slave, F_SETFD, FD_CLOEXEC) != 0)
        ThrowErrno("fcntl");
    return PseudoTerminal(std::move(masterFd), std::move(slaveFd), name.data());
}

std::optional<int> PseudoTerminal::LineRate() const {
    termios settings{};
    if (tcgetattr(slave_.Get(), &settings) != 0)
        return std::nullopt;
    const speed_t speed = cfgetospeed(&settings);
    for (const SpeedRate& entry : kSpeeds)
        if (entry.speed == speed)
            return entry.rate;
    return std::nullopt;
}

} // namespace sensorsim
