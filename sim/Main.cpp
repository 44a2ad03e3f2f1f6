// sensor-sim: the elevator-car sensor on a pseudo-terminal, for the service tool and for any
// other Modbus-RTU master.

#include "sim/AddressList.h"
#include "sim/BaudCodes.h"
#include "sim/LivingCar.h"
#include "sim/Options.h"
#include "sim/ParkedCar.h"
#include "sim/PortEntry.h"
#include "sim/PseudoTerminal.h"
#include "sim/SensorRegisters.h"
#include "sim/SimServer.h"

#include <atomic>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::atomic<bool> g_stopRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// A signal handler may do very little; storing to a lock-free atomic is allowed, so it does just
// that and leaves the shutdown to the server loop.
extern "C" void OnStopSignal(int) {
    g_stopRequested = true;
}

// The stop signals stay blocked except while the server waits, so none can slip in between
// its check of the flag and the wait. Returns the mask to wait with.
sigset_t InstallStopSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopSignals, signal);
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &stopSignals, &previous);

    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // With SIGPIPE ignored, writing to a pipe whose reader has gone, such as a redirected stdout,
    // fails with an error instead of ending the process without running destructors.
    std::signal(SIGPIPE, SIG_IGN);

    // Taking the three signals out of the saved mask lets them through during the wait even if the
    // parent process started this one with them blocked.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigdelset(&previous, signal);
    return previous;
}

// One sensor of the line with the car it rides on.
struct SimulatedSensor {
    sensorsim::SensorRegisters registers;
    std::unique_ptr<sensorsim::Car> car;
};

// Each living car takes a seed of its own, so that the cars of one line do not travel in
// step.
std::vector<SimulatedSensor> MakeSensors(const sensorsim::SimOptions& options, std::uint32_t seed) {
    using namespace sensorsim;
    std::vector<SimulatedSensor> sensors;
    for (const std::uint8_t address : LineAddresses(options)) {
        SimulatedSensor sensor{
            SensorRegisters({address, options.baudCode}, options.firmwareVersion), nullptr};
        if (options.totalFloors)
            sensor.registers.ReportTotalFloors(*options.totalFloors);
        if (options.frozen)
            sensor.car = std::make_unique<ParkedCar>();
        else
            sensor.car =
                std::make_unique<LivingCar>(seed + static_cast<std::uint32_t>(sensors.size()));
        sensors.push_back(std::move(sensor));
    }
    return sensors;
}

std::string AddressText(const sensorsim::SimOptions& options) {
    if (options.addresses.empty())
        return "address " + std::to_string(options.address);
    return "addresses " + sensorsim::FormatAddressList(options.addresses) + " (hex)";
}

std::string CarText(const sensorsim::SimOptions& options, std::uint32_t seed, std::size_t cars) {
    if (options.frozen)
        return "frozen";
    if (cars == 1)
        return "seed " + std::to_string(seed);
    return "seeds " + std::to_string(seed) + ".." +
           std::to_string(seed + static_cast<std::uint32_t>(cars - 1));
}

int Serve(const sensorsim::SimOptions& options) {
    using namespace sensorsim;
    const sigset_t waitMask = InstallStopSignals();
    const std::uint32_t seed = options.seed.value_or(std::random_device{}());

    PseudoTerminal line = PseudoTerminal::Open();
    const std::filesystem::path dir =
        options.dir ? std::filesystem::path(*options.dir) : DefaultPortDirectory();
    const PortEntry entry(dir, options.name, line.SlavePath());

    std::vector<SimulatedSensor> sensors = MakeSensors(options, seed);
    std::vector<BusSensor> bus;
    for (SimulatedSensor& sensor : sensors)
        bus.push_back({sensor.registers, *sensor.car});
    FaultInjector faults(options.fault, seed);

    std::cout << line.SlavePath() << std::endl;
    std::cerr << "sensor-sim: " << entry.Path().string() << " -> " << line.SlavePath()
              << (entry.Replaced() ? " (replaced an older entry)" : "") << ", "
              << AddressText(options) << ", " << *BaudRateOfCode(options.baudCode) << " bit/s, "
              << CarText(options, seed, sensors.size()) << ", fault "
              << FaultKindName(options.fault.kind) << (options.paced ? ", paced" : "") << std::endl;

    SimServer server(line, std::move(bus), faults,
                     {options.turnaround, options.verbose ? &std::cerr : nullptr, options.paced});
    server.Run(g_stopRequested, waitMask);
    return 0;
}

} // namespace

// Exit status 2 is a bad command line, 1 an exception out of Serve, 0 help or an orderly stop.
int main(int argc, char** argv) {
    const sensorsim::ParsedOptions parsed =
        sensorsim::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "sensor-sim: " << parsed.error << "\nTry 'sensor-sim --help'.\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << sensorsim::HelpText();
        return 0;
    }
    try {
        return Serve(parsed.options);
    } catch (const std::exception& error) {
        std::cerr << "sensor-sim: " << error.what() << '\n';
        return 1;
    }
}
