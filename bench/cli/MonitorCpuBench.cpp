// What publishing costs the gateway: `veltrano-cli monitor` reading 8 sensors once a second
// and publishing them to a mosquitto broker on this machine, beside the same monitor with no
// broker, which prints every message to /dev/null instead: the same reads, the same messages
// made, nothing sent. The two run at the same time, each on a virtual line of its own, so a
// machine busy with something else weighs on both alike. The processor time of every thread
// of each is summed from the scheduler's own count (nanoseconds, not the 10 ms ticks of
// /proc/PID/stat) over the same stretch of steady polling, after every sensor has answered
// once, so neither the start nor the stop is counted. Goal: at most 1.3 times the monitor
// without a broker.
//
//   cli_monitor_benchmark [seconds] [rounds]     (defaults: 20 s, 1 round)
#include "Spawn.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using veltrano::bench::Spawn;

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr auto kStartLimit = std::chrono::seconds(15);

// Ends a program started here and waits for it; its exit status, or -1.
int Stop(pid_t pid, int signal) {
    if (pid <= 0)
        return -1;
    ::kill(pid, signal);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string FileText(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Waits until `ready` holds or the limit has passed; polling, as what is awaited happens in
// other processes.
template <typename Ready> bool WaitFor(Ready ready) {
    const auto until = Clock::now() + kStartLimit;
    while (!ready()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A port on the loopback interface that nothing listens on now.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool Listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Nanoseconds on the processor of every thread of a process, as the scheduler counts them.
long long ProcessorNs(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        long long ns = 0;
        std::ifstream(task.path() / "schedstat") >> ns;
        total += ns;
    }
    return total;
}

// Eight virtual sensors on a line of their own, published as `name`.
pid_t StartSensors(const std::string& name) {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0)
        return -1;
    const pid_t pid =
        Spawn({SENSOR_SIM_PATH, "--addresses", "01-08", "--name", name}, ends[1], "/dev/null");
    ::close(ends[1]);
    // Its first line, the device, says it is serving.
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n') {
    }
    ::close(ends[0]);
    return pid;
}

struct Monitor {
    pid_t pid = -1;
    fs::path errors; // what it said
    long long startNs = 0;
    double seconds = 0; // of processor time while measured
};

// The last sensor's first answer: the version and parameters of each are read by then.
bool Polling(const Monitor& monitor) {
    return FileText(monitor.errors).find("address 08: online") != std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;

    char folderName[] = "/tmp/cli-monitor-bench-XXXXXX";
    if (::mkdtemp(folderName) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = folderName;
    // The virtual sensor publishes its port where the monitor looks for it by name.
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);

    const int port = FreePort();
    {
        std::ofstream config(folder / "mosquitto.conf");
        config << "listener " << port << " 127.0.0.1\nallow_anonymous true\n";
        // mosquitto leaves root for an account of its own unless told to stay.
        if (::geteuid() == 0)
            config << "user root\n";
    }
    const std::string brokerLog = (folder / "mosquitto.log").string();
    const pid_t broker =
        Spawn({MOSQUITTO_PATH, "-c", (folder / "mosquitto.conf").string()}, -1, brokerLog.c_str());

    const std::string line = "ttyMonitorBench" + std::to_string(::getpid());
    const pid_t publishingLine = StartSensors(line + "a");
    const pid_t printingLine = StartSensors(line + "b");

    const auto monitor = [](const std::string& name) {
        return std::vector<std::string>{VELTRANO_CLI_PATH, "monitor",      "--port",     name,
                                        "--address",       "01-08",        "--interval", "1",
                                        "--topic-prefix",  "bench/" + name};
    };
    std::vector<std::string> publishingCommand = monitor(line + "a");
    publishingCommand.push_back("--broker");
    publishingCommand.push_back("mqtt://127.0.0.1:" + std::to_string(port));
    const std::vector<std::string> printingCommand = monitor(line + "b");

    Monitor publishing{.errors = folder / "publishing.log"};
    Monitor printing{.errors = folder / "printing.log"};
    std::string failure;
    if (broker < 0 || publishingLine < 0 || printingLine < 0 ||
        !WaitFor([&] { return Listening(port); }))
        failure = "mosquitto or sensor-sim did not start (see " + folder.string() + ")";
    for (int round = 0; round < rounds && failure.empty(); ++round) {
        publishing.pid = Spawn(publishingCommand, -1, publishing.errors.c_str());
        printing.pid = Spawn(printingCommand, -1, printing.errors.c_str());
        if (!WaitFor([&] { return Polling(publishing) && Polling(printing); })) {
            failure = "the monitors did not read every sensor";
        } else {
            publishing.startNs = ProcessorNs(publishing.pid);
            printing.startNs = ProcessorNs(printing.pid);
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            publishing.seconds +=
                static_cast<double>(ProcessorNs(publishing.pid) - publishing.startNs) / 1e9;
            printing.seconds +=
                static_cast<double>(ProcessorNs(printing.pid) - printing.startNs) / 1e9;
        }
        const bool publishingEnded = Stop(publishing.pid, SIGTERM) == 0;
        const bool printingEnded = Stop(printing.pid, SIGTERM) == 0;
        const std::string said = FileText(publishing.errors);
        if (failure.empty() && (!publishingEnded || !printingEnded ||
                                said.find("connected to the broker") == std::string::npos ||
                                said.find("not delivered") != std::string::npos))
            failure = "the monitors did not end well or did not publish everything";
        if (!failure.empty())
            failure +=
                "\n--- with the broker:\n" + said + "--- without:\n" + FileText(printing.errors);
    }
    Stop(publishingLine, SIGINT);
    Stop(printingLine, SIGINT);
    Stop(broker, SIGTERM);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    fs::remove_all(folder);

    const double measured = static_cast<double>(seconds) * rounds;
    std::printf("veltrano-cli monitor, 8 sensors of sensor-sim read once a second, %d s of steady "
                "polling, %d round%s\n",
                seconds, rounds, rounds == 1 ? "" : "s");
    std::printf("  publishing to mosquitto   %7.3f s of processor time  %6.2f ms a second\n",
                publishing.seconds, 1000 * publishing.seconds / measured);
    std::printf("  printing to /dev/null     %7.3f s of processor time  %6.2f ms a second\n",
                printing.seconds, 1000 * printing.seconds / measured);
    std::printf("ratio=%.3f (goal: <= 1.3)\n", publishing.seconds / printing.seconds);
    return 0;
}
