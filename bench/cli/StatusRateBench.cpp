// How close `veltrano-cli status --interval 0` comes to what the serial line allows. The
// virtual sensor paces its bytes at the line rate (sensor-sim --pace), so a status read takes
// at least the time its 8 request and 61 reply bytes need on the line: the line's limit, the
// reference. Whole processes are timed, start to end, in turns with a minimal master: this
// program started again as one, doing the same reads on the same line with plain system calls
// and nothing else, the best any master could do against this sensor on this machine.
//
//   cli_status_benchmark [reads] [rounds]        (defaults: 100 reads, 3 rounds)
#include "Spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using veltrano::bench::Spawn;

using Clock = std::chrono::steady_clock;

constexpr int kBaudRate = 9600;
constexpr int kBitsPerByte = 10; // start, eight data bits, stop
// 01 03 00 03 00 1C + CRC: the 28 status registers; the reply carries 56 bytes of them.
constexpr std::array<std::uint8_t, 8> kStatusRead = {0x01, 0x03, 0x00, 0x03,
                                                     0x00, 0x1C, 0xB4, 0x03};
constexpr std::size_t kStatusReplyBytes = 5 + 2 * 28;

// --- the minimal master: the same reads, nothing else

int RunMinimalMaster(const char* device, int reads) {
    const int fd = ::open(device, O_RDWR | O_NOCTTY);
    if (fd < 0) {
        std::perror(device);
        return 1;
    }
    termios settings{};
    ::tcgetattr(fd, &settings);
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    ::tcsetattr(fd, TCSANOW, &settings);
    for (int read = 0; read < reads; ++read) {
        if (::write(fd, kStatusRead.data(), kStatusRead.size()) !=
            static_cast<ssize_t>(kStatusRead.size()))
            return 1;
        std::size_t received = 0;
        while (received < kStatusReplyBytes) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 2000) <= 0)
                return 1;
            std::array<std::uint8_t, 256> buffer{};
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got <= 0)
                return 1;
            received += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    return 0;
}

// --- the measurement

// Seconds from start to end of a whole process; negative when it failed.
double TimedRun(const std::vector<std::string>& arguments) {
    const auto start = Clock::now();
    const pid_t pid = Spawn(arguments);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", arguments[0].c_str());
        return -1;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The virtual sensor on a pty of its own, paced, answering at once.
struct Sensor {
    pid_t pid = -1;
    std::string device;
};

Sensor StartSensor(const std::filesystem::path& folder) {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0)
        return {};
    Sensor sensor;
    sensor.pid = Spawn({SENSOR_SIM_PATH, "--frozen", "--pace", "--turnaround", "0", "--name",
                        "ttyBench", "--dir", folder.string()},
                       ends[1], "/dev/null");
    ::close(ends[1]);
    // Its first line is the device.
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        sensor.device += c;
    ::close(ends[0]);
    return sensor;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--minimal-master") == 0)
        return RunMinimalMaster(argv[2], std::atoi(argv[3]));
    const int reads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    const auto folder =
        std::filesystem::temp_directory_path() / ("cli-status-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const Sensor sensor = StartSensor(folder);
    if (sensor.pid < 0 || sensor.device.empty()) {
        std::fprintf(stderr, "sensor-sim did not start\n");
        return 1;
    }

    const std::vector<std::string> cli = {VELTRANO_CLI_PATH,
                                          "--port",
                                          sensor.device,
                                          "status",
                                          "--json",
                                          "--count",
                                          std::to_string(reads),
                                          "--interval",
                                          "0"};
    const std::vector<std::string> minimal = {argv[0], "--minimal-master", sensor.device,
                                              std::to_string(reads)};
    std::vector<double> cliSeconds;
    std::vector<double> minimalSeconds;
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        cliSeconds.push_back(TimedRun(cli));
        minimalSeconds.push_back(TimedRun(minimal));
        failed = cliSeconds.back() < 0 || minimalSeconds.back() < 0;
    }
    ::kill(sensor.pid, SIGINT);
    ::waitpid(sensor.pid, nullptr, 0);
    std::filesystem::remove_all(folder);
    if (failed) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }

    const double lineLimit = static_cast<double>(reads) *
                             static_cast<double>(kStatusRead.size() + kStatusReplyBytes) *
                             kBitsPerByte / kBaudRate;
    const double cli50 = Median(cliSeconds);
    const double minimal50 = Median(minimalSeconds);
    std::printf("%d status reads at %d bit/s, %zu bytes each on the line, medians of %d rounds\n",
                reads, kBaudRate, kStatusRead.size() + kStatusReplyBytes, rounds);
    std::printf("  the line's limit          %7.3f s  %5.2f reads/s\n", lineLimit,
                reads / lineLimit);
    std::printf("  veltrano-cli              %7.3f s  %5.2f reads/s  %.3f x the line's limit\n",
                cli50, reads / cli50, lineLimit / cli50);
    std::printf("  minimal master            %7.3f s  %5.2f reads/s  %.3f x the line's limit\n",
                minimal50, reads / minimal50, lineLimit / minimal50);
    std::printf("ratio_to_line_limit=%.3f ratio_to_minimal_master=%.3f (goal: >= 0.8 of the "
                "line's limit)\n",
                lineLimit / cli50, minimal50 / cli50);
    return 0;
}
