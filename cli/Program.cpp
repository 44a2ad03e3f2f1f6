/*
 * Runs one command of a command-line tool that talks to a sensor over a serial line. RunProgram
 * parses the arguments, finds the command in the table of Commands(), merges in a configuration
 * file where the command takes one, and calls the command's check and run functions with a
 * Context. The Context opens the port on first use, so a mistake found while parsing or checking
 * ends the run before the device is touched. Faults that a command does not handle itself travel
 * as exceptions to RunProgram, which turns them into a message and an exit status.
 */
#include "cli/Program.h"

#include "cli/AddressList.h"
#include "cli/BrokerUrl.h"
#include "cli/ConfigFile.h"
#include "cli/FloorFiles.h"
#include "cli/Interrupt.h"
#include "cli/Monitor.h"
#include "cli/MonitorMessages.h"
#include "cli/Output.h"
#include "cli/PasswordFile.h"
#include "cli/Schedule.h"
#include "cli/SensorClient.h"
#include "cli/SerialLine.h"
#include "cli/StatusText.h"
#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/ModbusRequest.h"
#include "link/PortNames.h"
#include "link/SensorRegisters.h"
#include "serial/SystemPortList.h"
#include "shell/BoundedRead.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace veltrano::cli {

namespace {

constexpr const char* kProgram = "veltrano-cli";

// A command line that cannot be run: reported before the port is opened.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options every command takes.
struct Globals {
    std::string port;
    int baudRate = 9600;
    // Stays 1 for a command that takes an address list, because GlobalsOf does not parse --address
    // then.
    std::uint8_t address = 1;
    std::chrono::milliseconds timeout{1000};
    bool verbose = false;
};

struct Command;

// What a command gets to work with: its parsed command line and, once it asks, the line.
class Context {
public:
    // The parser is kept by reference and must outlive the Context; RunProgram declares it in an
    // outer scope.
    Context(const QCommandLineParser& parser, Globals globals, QStringList operands)
        : parser_(parser), globals_(std::move(globals)), operands_(std::move(operands)) {}

    const Globals& Settings() const { return globals_; }
    const QStringList& Operands() const { return operands_; }
    // False for an option that has only its default value, so a command can tell whether it was
    // given. Value() returns that default, or an empty string where there is none.
    bool IsSet(const QString& option) const { return parser_.isSet(option); }
    QString Value(const QString& option) const { return parser_.value(option); }

    // Opens the port at the rate asked for; a port that cannot be opened ends the program.
    SerialLine& Line() {
        // One line serves the whole command: the first call creates and opens it, and later calls
        // return the same object. Frames are logged to standard error, apart from the command's
        // result.
        if (!line_) {
            line_ = std::make_unique<SerialLine>(globals_.port, globals_.baudRate, globals_.timeout,
                                                 globals_.verbose ? &std::cerr : nullptr);
            line_->Open();
        }
        return *line_;
    }
    SensorClient Sensor() { return SensorClient(Line(), globals_.address); }

    // Where a fault happened, for every message about the device.
    std::string Where() const {
        return globals_.port + " at " + std::to_string(globals_.baudRate) + " bit/s, address " +
               HexByte(globals_.address);
    }

private:
    const QCommandLineParser& parser_;
    Globals globals_;
    QStringList operands_;
    std::unique_ptr<SerialLine> line_;
};

using Run = std::function<int(Context&)>;
// Checks a command's own options and operands; throws UsageError.
using Check = std::function<void(const Context&)>;

// One row of the table in Commands(). The rows are filled by position, so the order of the fields
// matters, and a new field goes at the end with a default.
struct Command {
    QStringList words; // "params", "set"
    QString operands;  // for the help text: "HH", "RATE", "FILE"
    int operandCount = 0;
    QString summary;
    // A name that AllOptions() does not have makes CommandHelp throw, since it looks them up with
    // at().
    QStringList options; // names of the command's own options
    // A command with false here may run with an empty port name, so it must not ask the Context
    // for its line.
    bool needsPort = true;
    Check check;
    Run run;
    // --address takes a list of addresses, which the command reads itself.
    bool addressList = false;
    // --config FILE supplies what the command line does not.
    bool configFile = false;
};

// A message on standard error, for a person or a script's log.
void Say(const std::string& message) {
    std::cerr << kProgram << ": " << message << std::endl;
}

// --- values on the command line

std::optional<int> IntegerOf(const QString& text) {
    // Base 10 is fixed: '010' is 10, and '0x10' is no number. Text too large for an int gives
    // nothing either.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int IntegerOption(const Context& context, const QString& option, int lowest, int highest) {
    const auto value = IntegerOf(context.Value(option));
    if (!value || *value < lowest || *value > highest)
        throw UsageError("--" + option.toStdString() + " takes a whole number from " +
                         std::to_string(lowest) + " to " + std::to_string(highest) + ", not '" +
                         context.Value(option).toStdString() + "'");
    return *value;
}

// One of a fixed set of words, as its index.
int ChoiceOption(const Context& context, const QString& option, const QStringList& words) {
    // The comparison is exact, including case: 'On' does not match 'on'. ChangesOf uses the index
    // as the setting itself, so the order of the words matters.
    const QString value = context.Value(option);
    const auto index = words.indexOf(value);
    if (index < 0)
        throw UsageError("--" + option.toStdString() + " takes " +
                         words.join(QStringLiteral(" or ")).toStdString() + ", not '" +
                         value.toStdString() + "'");
    return static_cast<int>(index);
}

// The index of a rate in the sensor's list of rates ("9600" is 3).
std::optional<int> RateCode(const QString& text) {
    // The text has to match an entry character for character; '09600' is refused although it is
    // the same number. BaudSet passes the index to the sensor as the code of the rate, so it
    // depends on the order of kBaudRates.
    const auto& rates = sensor::kBaudRates;
    const auto found = std::find(rates.begin(), rates.end(), text.toStdString());
    if (found == rates.end())
        return std::nullopt;
    return static_cast<int>(found - rates.begin());
}

QString RateList() {
    QStringList rates;
    for (const auto rate : sensor::kBaudRates)
        rates << QString::fromUtf8(rate.data(), static_cast<qsizetype>(rate.size()));
    return rates.join(QStringLiteral(", "));
}

// Turns hex text into a number: 'F7' becomes 247 and '10' becomes 16. stoi gets only text that
// DeviceAddressText has accepted.
std::uint8_t AddressOperand(const QString& text) {
    // The window's own rule for the device address.
    const auto address = DeviceAddressText(text.toStdString());
    if (!address)
        throw UsageError("an address is one or two hex digits from 01 to F7, not '" +
                         text.toStdString() + "'");
    return static_cast<std::uint8_t>(std::stoi(*address, nullptr, 16));
}

// --- the commands

int Ports(Context&) {
    SystemPortList list;
    auto names = list.ListPorts().value_or(std::vector<std::string>{});
    SortPortNames(names);
    std::string lines;
    for (const auto& name : names)
        lines += name + '\n';
    Print(lines);
    return kSuccess;
}

int Version(Context& context) {
    Print(context.Sensor().Version() + '\n');
    return kSuccess;
}

void CheckStatus(const Context& context) {
    if (context.IsSet(QStringLiteral("count")))
        IntegerOption(context, QStringLiteral("count"), 0, 1'000'000'000);
    if (context.IsSet(QStringLiteral("interval"))) {
        bool ok = false;
        const double seconds = context.Value(QStringLiteral("interval")).toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
            throw UsageError("--interval takes seconds from 0 to 86400, not '" +
                             context.Value(QStringLiteral("interval")).toStdString() + "'");
    }
}

// Where reads come faster than this, a lost port is looked for only this often.
constexpr std::chrono::milliseconds kShortestReopenPause{500};

// N reads on a fixed schedule, or reads until interrupted. A missed or bad reply is reported
// and the reads go on; a lost port is said once, looked for by its name from then on, and said
// again when it is back.
int Status(Context& context) {
    using Clock = SerialLine::Clock;
    const int count = context.IsSet(QStringLiteral("count"))
                          ? IntegerOf(context.Value(QStringLiteral("count"))).value_or(1)
                          : 1;
    const double seconds = context.IsSet(QStringLiteral("interval"))
                               ? context.Value(QStringLiteral("interval")).toDouble()
                               : 1.0;
    // Rounded to whole milliseconds: 0.25 s becomes 250 ms, and 0.0004 s becomes 0, the same as
    // --interval 0.
    const auto interval = std::chrono::milliseconds(std::llround(seconds * 1000));
    const bool json = context.IsSet(QStringLiteral("json"));
    SerialLine& line = context.Line();
    SensorClient sensor(line, context.Settings().address);
    const std::string& port = context.Settings().port;
    // With --interval 0.1 a lost port is looked for every 500 ms, with --interval 5 every 5 s.
    const auto reopenPause = std::max(interval, kShortestReopenPause);

    int failures = 0;
    bool printed = false;
    bool lostSaid = false;
    const auto sayLost = [&] {
        if (!lostSaid)
            Say(port + ": the port was lost; it is opened again by its name every " +
                FormatDecimal(static_cast<double>(reopenPause.count()) / 1000) + " s");
        lostSaid = true;
    };
    Schedule schedule(Clock::now(), interval);
    // The earliest time for the next turn. It is moved only after a failed reopening, to hold the
    // loop back by reopenPause; otherwise the schedule alone sets the pace.
    Clock::time_point earliest = Clock::now();
    try {
        // A failed reopening uses up a turn like a read. With --count 3 and a port lost during the
        // second read, a reopening that fails takes the third turn, and the loop ends with two
        // failures.
        for (int read = 0; count == 0 || read < count; ++read) {
            // The later of two times counts: the next slot of the schedule or the end of the
            // pause. With a slot 100 ms away and 500 ms of pause left, the wait is 500 ms.
            line.WaitUntil(std::max(schedule.Next(Clock::now()), earliest));
            if (!line.IsOpen()) {
                sayLost();
                if (!line.TryReopen()) {
                    ++failures;
                    earliest = Clock::now() + reopenPause;
                    continue;
                }
                Say(port + ": the port is back");
                lostSaid = false;
            }
            try {
                const StatusReading reading = sensor.Status();
                if (json) {
                    // Taken from the wall clock once the reply is there, as milliseconds since the
                    // epoch; the schedule runs on the line's own clock.
                    const auto now = std::chrono::system_clock::now().time_since_epoch();
                    const Sample sample{
                        std::chrono::duration_cast<std::chrono::milliseconds>(now).count(),
                        reading};
                    Print(StatusJsonLine(sample) + '\n');
                } else {
                    // A blank line between the blocks of two reads.
                    std::string block = printed ? "\n" : "";
                    block += StatusBlockText(reading);
                    Print(block);
                }
                printed = true;
            } catch (const PortLost&) {
                ++failures;
                sayLost();
            } catch (const DeviceError& error) {
                ++failures;
                Say(context.Where() + ": " + error.what());
            }
        }
    } catch (const Interruption&) {
        // Reads until interrupted end so; a counted run is cut short by it.
        if (count != 0)
            throw;
    }
    // Until interrupted, faults are only reported on the way; a counted run fails with them.
    return count != 0 && failures > 0 ? kFailure : kSuccess;
}

int ParamsGet(Context& context) {
    Print(ParametersText(context.Sensor().Parameters()));
    return kSuccess;
}

// The position of a word is the value that ChangesOf stores: 'auto' gives 0 and 'manual' gives 1.
// Another order would write another setting for the same word.
const QStringList kDetectModes = {QStringLiteral("auto"), QStringLiteral("manual")};
const QStringList kDisplayModes = {QStringLiteral("physical"), QStringLiteral("display")};
const QStringList kSwitch = {QStringLiteral("off"), QStringLiteral("on")};

constexpr int kLowestThreshold = -32768;
constexpr int kHighestThreshold = 32767;

// Sets only the fields whose option was given. It is called twice in a run: by CheckParamsSet, so
// that a bad value is found before the port is opened, and by ParamsSet, for the values to write.
ParameterChanges ChangesOf(const Context& context) {
    ParameterChanges changes;
    const auto given = [&](const char* option) { return context.IsSet(QString::fromUtf8(option)); };
    if (given("detect-mode"))
        changes.detectionMode = ChoiceOption(context, QStringLiteral("detect-mode"), kDetectModes);
    if (given("display-mode"))
        changes.displayMode = ChoiceOption(context, QStringLiteral("display-mode"), kDisplayModes);
    if (given("threshold-max"))
        changes.thresholdMax = IntegerOption(context, QStringLiteral("threshold-max"),
                                             kLowestThreshold, kHighestThreshold);
    if (given("threshold-min"))
        changes.thresholdMin = IntegerOption(context, QStringLiteral("threshold-min"),
                                             kLowestThreshold, kHighestThreshold);
    if (given("enable-door"))
        changes.doorDetection = ChoiceOption(context, QStringLiteral("enable-door"), kSwitch) == 1;
    if (given("enable-stuck"))
        changes.stuckDetection =
            ChoiceOption(context, QStringLiteral("enable-stuck"), kSwitch) == 1;
    if (given("enable-limit"))
        changes.limitDetection =
            ChoiceOption(context, QStringLiteral("enable-limit"), kSwitch) == 1;
    return changes;
}

void CheckParamsSet(const Context& context) {
    if (ChangesOf(context).Empty())
        throw UsageError("params set needs at least one parameter to set (see --help)");
}

// Written, then every parameter read back: what the sensor now holds is what is printed, and
// a value that did not take fails the command.
int ParamsSet(Context& context) {
    const ParameterChanges changes = ChangesOf(context);
    SensorClient sensor = context.Sensor();
    sensor.Apply(changes);
    // Read from the sensor again, not taken from what was sent; otherwise the comparison below
    // would set the changes against themselves.
    const WorkingParameters now = sensor.Parameters();
    Print(ParametersText(now));
    // Lays the requested changes over what was read back, and any difference means that one did
    // not take. With 50 written and 50 read the two sides are equal; with 50 written and 40 read
    // they are not.
    if (changes.AppliedTo(now) != now) {
        Say(context.Where() + ": the sensor does not hold what was written");
        return kFailure;
    }
    return kSuccess;
}

int AddressGet(Context& context) {
    Print(HexByte(context.Sensor().QueryAddress()) + '\n');
    return kSuccess;
}

void CheckAddressSet(const Context& context) {
    AddressOperand(context.Operands().value(0));
}

// The sensor acknowledges at its old address and moves; asked again, it names the new one.
int AddressSet(Context& context) {
    const std::uint8_t wanted = AddressOperand(context.Operands().value(0));
    SensorClient sensor = context.Sensor();
    sensor.SetAddress(wanted);
    const std::uint8_t now = sensor.QueryAddress();
    // Printed before the comparison, so standard output names the address the sensor reported even
    // when the command then fails.
    Print(HexByte(now) + '\n');
    if (now != wanted) {
        Say(context.Where() + ": the sensor answers at " + HexByte(now) + ", not " +
            HexByte(wanted));
        return kFailure;
    }
    return kSuccess;
}

void CheckBaudSet(const Context& context) {
    const QString rate = context.Operands().value(0);
    // Only a rate from the sensor's list passes, which lets BaudSet dereference the result of
    // RateCode without a test.
    if (!RateCode(rate))
        throw UsageError("the rate is one of " + RateList().toStdString() + ", not '" +
                         rate.toStdString() + "'");
}

int BaudSet(Context& context) {
    // Nothing is read back here, unlike in ParamsSet, AddressSet and FloorsSet: success means that
    // the call returned without throwing.
    context.Sensor().SetBaudRateCode(*RateCode(context.Operands().value(0)));
    return kSuccess;
}

int Scan(Context& context) {
    std::vector<int> rates;
    // Built in the order of kBaudRates, because the index that ScanBaudRates returns is looked up
    // in this vector: 3 prints 9600.
    for (const auto rate : sensor::kBaudRates)
        rates.push_back(std::stoi(std::string(rate)));
    if (const auto found = ScanBaudRates(context.Line(), rates)) {
        Print(std::to_string(rates[static_cast<std::size_t>(*found)]) + '\n');
        return kSuccess;
    }
    Say(context.Settings().port + ": no sensor answered at any of the rates " +
        RateList().toStdString());
    return kFailure;
}

// --- the floor table

// The floor table of a file ("-": standard input), read once, whole and checked; what is wrong
// with it is the user's to correct.
DeviceFloors FloorFile(const QString& path) {
    // The text is compared as given, so a file whose name is a single dash has to be written
    // './-'.
    const bool standardInput = path == QStringLiteral("-");
    const std::string name = standardInput ? "standard input" : path.toStdString();
    const auto keepWaiting = [] { return !Interrupted(); };
    const BoundedRead file = standardInput
                                 ? ReadStandardInputWithin(kMostFloorFileBytes, keepWaiting)
                                 : ReadFileWithin(QFileInfo(path).filesystemFilePath(),
                                                  kMostFloorFileBytes, keepWaiting);
    // The second condition catches a signal that came just after the read had finished; the
    // command must not go on to write a table then.
    if (file.interrupted || Interrupted())
        throw Interruption();
    // Every outcome but Read throws, so the content used below is whole. As usage errors they pass
    // RunProgram's inner handlers and give the exit status of a wrong command line.
    switch (file.outcome) {
    case BoundedRead::Outcome::Read:
        break;
    case BoundedRead::Outcome::TooLarge:
        throw UsageError(name + ": " + DescribeFloorFileFault({FloorFileFault::Kind::TooLarge}));
    case BoundedRead::Outcome::NoWriter:
        throw UsageError(name + ": a named pipe that no program writes to");
    case BoundedRead::Outcome::Failed:
        throw UsageError(name + ": " + file.error);
    }
    const FloorFileReading reading = ReadFloorTableFile(file.content);
    if (reading.fault)
        throw UsageError(name + ": " + DescribeFloorFileFault(*reading.fault));
    return FloorsOfFile(reading.table);
}

void CheckFloorsGet(const Context& context) {
    if (!context.IsSet(QStringLiteral("csv")))
        return;
    // The directory has to be writable, because QSaveFile writes a temporary file beside the
    // target and renames it at the commit. Testing this first spares a read of the whole table
    // that could not be stored.
    const QFileInfo target(context.Value(QStringLiteral("csv")));
    if (target.isDir() || !QFileInfo(target.absolutePath()).isWritable())
        throw UsageError(target.filePath().toStdString() + ": cannot be written");
}

int FloorsGet(Context& context) {
    const std::string file = FileOfFloors(context.Sensor().Floors());
    if (!context.IsSet(QStringLiteral("csv"))) {
        Print(file);
        return kSuccess;
    }
    // Flushed before the commit, which does not see a write of its buffer that failed (a full
    // disk) and would put a cut-off file in place. Qt then says only "Unknown error"; the
    // system's reason is still in errno.
    QSaveFile target(context.Value(QStringLiteral("csv")));
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    const bool written = target.open(QIODevice::WriteOnly) &&
                         target.write(file.data(), static_cast<qint64>(file.size())) ==
                             static_cast<qint64>(file.size()) &&
                         target.flush();
    // Saved at once, since cancelWriting and the calls after it may change errno. If errno is
    // still 0, Qt's own text is used.
    const std::string why =
        errno != 0 ? std::generic_category().message(errno) : target.errorString().toStdString();
    if (!written)
        target.cancelWriting();
    // The commit is tried only after a complete write. If the commit itself fails, the message
    // takes the target's error as it is then, not the reason saved above.
    if (!written || !target.commit()) {
        Say(target.fileName().toStdString() + ": " +
            (written ? target.errorString().toStdString() : why));
        return kFailure;
    }
    return kSuccess;
}

// Read once, before the port is opened; sent as the window's download sends it, then read
// back: what the sensor holds is compared with the file, row by row.
int FloorsSet(Context& context) {
    // Standard input can be read only once, so a separate check that read it would leave nothing
    // for the command. Reading comes before Sensor(), so a faulty file ends the command with the
    // sensor's table untouched.
    const DeviceFloors written = FloorFile(context.Operands().value(0));
    SensorClient sensor = context.Sensor();
    sensor.WriteFloors(written);
    // Compared with a fresh read of the sensor. The differing rows go to standard output and their
    // number to standard error, as '1 row' or '2 rows'.
    const auto differences = FloorDifferences(written, sensor.Floors());
    if (differences.empty()) {
        Print("identical\n");
        return kSuccess;
    }
    std::string rows;
    for (const auto& row : differences)
        rows += row + '\n';
    Print(rows);
    Say(context.Where() + ": the sensor's floor table differs in " +
        std::to_string(differences.size()) + (differences.size() == 1 ? " row" : " rows"));
    return kFailure;
}

// --- the monitor

// The options every command takes.
const QStringList kGlobalOptions = {QStringLiteral("port"), QStringLiteral("baud"),
                                    QStringLiteral("address"), QStringLiteral("timeout"),
                                    QStringLiteral("verbose")};

// The seconds of an option, within bounds, or its default.
std::chrono::milliseconds SecondsOption(const Context& context, const QString& option,
                                        double lowest, double highest, double fallback) {
    if (!context.IsSet(option))
        return std::chrono::milliseconds(std::llround(fallback * 1000));
    bool ok = false;
    const double seconds = context.Value(option).toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < lowest || seconds > highest)
        throw UsageError("--" + option.toStdString() + " takes seconds from " +
                         FormatDecimal(lowest) + " to " + FormatDecimal(highest) + ", not '" +
                         context.Value(option).toStdString() + "'");
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

std::string ReadableFileOption(const Context& context, const QString& option) {
    const QString path = context.Value(option);
    const QFileInfo file(path);
    // isFile is false for a missing path and for a directory, so both are reported here and not
    // when the connection is made.
    if (!file.isFile() || !file.isReadable())
        throw UsageError("--" + option.toStdString() + ": '" + path.toStdString() +
                         "' is no file that can be read");
    return file.absoluteFilePath().toStdString();
}

BrokerSettings BrokerOf(const Context& context, const std::string& topicPrefix) {
    BrokerSettings broker;
    broker.url = context.Value(QStringLiteral("broker")).toStdString();
    auto url = ParseBrokerUrl(broker.url);
    if (auto* fault = std::get_if<std::string>(&url))
        throw UsageError(*fault);
    broker.address = std::get<BrokerUrl>(url);
    const std::string portLevel = PortTopicLevel(context.Settings().port);
    // The port is part of the default so that two monitors on one host can have different ids. An
    // MQTT broker closes an existing connection when another client connects with the same id.
    broker.clientId =
        context.IsSet(QStringLiteral("client-id"))
            ? context.Value(QStringLiteral("client-id")).toStdString()
            : "veltrano-" + QSysInfo::machineHostName().toStdString() + "-" + portLevel;
    // MQTT 3.1.1 allows a broker to refuse longer client ids.
    if (broker.clientId.empty() || broker.clientId.size() > 23 * 4)
        throw UsageError("--client-id takes 1 to 92 characters");
    // 65535 is the most that the 16-bit keep-alive field of MQTT can hold. The 30 also stands in
    // BrokerSettings and in the help text, and the three have to agree.
    broker.keepAlive =
        std::chrono::seconds(context.IsSet(QStringLiteral("keep-alive"))
                                 ? IntegerOption(context, QStringLiteral("keep-alive"), 5, 65535)
                                 : 30);
    for (const auto* option : {"ca-file", "cert-file", "key-file"}) {
        const QString name = QString::fromUtf8(option);
        if (!context.IsSet(name))
            continue;
        if (!broker.address.tls)
            throw UsageError("--" + name.toStdString() + " needs an mqtts:// broker");
        // The conditional expression below names one of three fields and is assigned to as a
        // whole. A name other than 'ca-file' and 'cert-file' lands in keyFile, so a fourth name in
        // the loop needs its own branch.
        std::string path = ReadableFileOption(context, name);
        (name == QStringLiteral("ca-file")     ? broker.caFile
         : name == QStringLiteral("cert-file") ? broker.certFile
                                               : broker.keyFile) = std::move(path);
    }
    // True when exactly one of the two is set; both or neither is accepted.
    if (broker.certFile.empty() != broker.keyFile.empty())
        throw UsageError("a client certificate needs both --cert-file and --key-file");
    if (context.IsSet(QStringLiteral("user")))
        broker.user = context.Value(QStringLiteral("user")).toStdString();
    if (context.IsSet(QStringLiteral("password-file"))) {
        // MQTT 3.1.1 does not allow a password without a user name.
        if (!broker.user)
            throw UsageError("--password-file needs --user");
        auto password =
            ReadPasswordFile(context.Value(QStringLiteral("password-file")).toStdString());
        // Both alternatives are strings, so only the index tells them apart: 1 is the reason of a
        // failure, 0 the password.
        if (password.index() == 1)
            throw UsageError(std::get<1>(password));
        broker.password = std::move(std::get<0>(password));
    }
    broker.stateTopic = GatewayStateTopic(topicPrefix);
    return broker;
}

std::string TopicPrefixOf(const Context& context) {
    if (!context.IsSet(QStringLiteral("topic-prefix")))
        return "veltrano/" + PortTopicLevel(QSysInfo::machineHostName().toStdString());
    std::string prefix = context.Value(QStringLiteral("topic-prefix")).toStdString();
    // Trailing slashes go, since they would leave an empty level: 'plant/hall/' becomes
    // 'plant/hall', and '//' becomes empty and is refused below.
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    // '+' and '#' are wildcards for subscriptions; MQTT forbids them in the name of a topic that
    // is published to.
    if (prefix.empty() || prefix.find_first_of("+#") != std::string::npos)
        throw UsageError("--topic-prefix takes topic levels without '+' or '#', not '" +
                         context.Value(QStringLiteral("topic-prefix")).toStdString() + "'");
    return prefix;
}

// Collects and checks the options, and hands them to RunMonitor, whose result is the exit status.
// The Context's line is not used, so the port is still closed when the checks have passed.
int Monitor(Context& context) {
    MonitorSettings settings;
    const Globals& globals = context.Settings();
    settings.port = globals.port;
    settings.baudRate = globals.baudRate;
    settings.timeout = globals.timeout;
    settings.verbose = globals.verbose;
    auto addresses = ParseAddressList(context.Value(QStringLiteral("address")).toStdString());
    if (auto* fault = std::get_if<std::string>(&addresses))
        throw UsageError("--address: " + *fault);
    settings.addresses = std::get<std::vector<std::uint8_t>>(addresses);
    settings.interval = SecondsOption(context, QStringLiteral("interval"), 0, 86400, 1);
    settings.topicPrefix = TopicPrefixOf(context);
    if (context.IsSet(QStringLiteral("buffer")))
        settings.readingsKept = static_cast<std::size_t>(
            IntegerOption(context, QStringLiteral("buffer"), 1, 100'000'000));
    if (context.IsSet(QStringLiteral("broker"))) {
        settings.broker = BrokerOf(context, settings.topicPrefix);
    } else {
        // These options have no effect without a broker, so giving one is taken as a sign that
        // --broker was forgotten.
        for (const auto* option : {"client-id", "keep-alive", "ca-file", "cert-file", "key-file",
                                   "user", "password-file"})
            if (context.IsSet(QString::fromUtf8(option)))
                throw UsageError(std::string("--") + option + " needs --broker");
    }
    return RunMonitor(settings);
}

// The command line completed from a configuration file: each of its keys that the command line
// does not give becomes that option.
QStringList WithConfigFile(const QCommandLineParser& parser, const QStringList& arguments,
                           const Command& command) {
    // The command line has been parsed once, and that result shows which file to read and which
    // options were given. The list returned is for a second parse, so values from the file go
    // through the same checks as typed ones.
    const QString path = parser.value(QStringLiteral("config"));
    const BoundedRead file = ReadFileWithin(QFileInfo(path).filesystemFilePath(),
                                            kMostConfigFileBytes, [] { return !Interrupted(); });
    if (file.outcome != BoundedRead::Outcome::Read)
        throw UsageError(path.toStdString() + ": " +
                         (file.outcome == BoundedRead::Outcome::TooLarge
                              ? std::string("larger than a configuration file can be")
                          : file.outcome == BoundedRead::Outcome::NoWriter
                              ? std::string("a named pipe without a writer")
                              : file.error));
    // The file may use the global options and this command's own. 'config' is left out, so a file
    // cannot name another file.
    std::set<std::string> keys;
    for (const auto& name : kGlobalOptions + command.options)
        if (name != QStringLiteral("config"))
            keys.insert(name.toStdString());
    const auto parsed = ParseConfigFile(file.content, keys);
    if (const auto* fault = std::get_if<ConfigFault>(&parsed))
        throw UsageError(path.toStdString() + ", line " + std::to_string(fault->line) + ": " +
                         fault->reason);
    QStringList completed = arguments;
    for (const auto& [key, value] : std::get<ConfigValues>(parsed)) {
        const QString name = QString::fromStdString(key);
        // isSet is false for an option that has only its default. A baud key in the file therefore
        // replaces the default 9600, but not a --baud that was typed.
        if (parser.isSet(name))
            continue;
        // A switch takes no value on the command line, so a yes adds the bare option and a no adds
        // nothing.
        if (name == QStringLiteral("verbose")) {
            if (value == "yes" || value == "true" || value == "on")
                completed << QStringLiteral("--verbose");
            else if (value != "no" && value != "false" && value != "off")
                throw UsageError(path.toStdString() + ": verbose is yes or no, not '" + value +
                                 "'");
            continue;
        }
        // 'interval = 0.5' in the file becomes '--interval=0.5'; as one argument, a value with
        // spaces or an empty one stays with its name.
        completed << QStringLiteral("--") + name + QLatin1Char('=') + QString::fromStdString(value);
    }
    return completed;
}

// --- the table of commands

const std::vector<Command>& Commands() {
    // Built at the first call and unchanged after that, so the pointers that FindCommand and
    // GroupOf return stay valid. The values follow the order of the fields in Command. A check
    // given as {} is an empty function, which RunProgram skips.
    static const std::vector<Command> commands = {
        {{"ports"}, {}, 0, "list the ports the window would list", {}, false, {}, Ports},
        {{"version"}, {}, 0, "read the firmware version", {}, true, {}, Version},
        {{"status"},
         {},
         0,
         "read the live status, once or repeatedly",
         {"count", "interval", "json"},
         true,
         CheckStatus,
         Status},
        {{"params", "get"}, {}, 0, "read the working-mode parameters", {}, true, {}, ParamsGet},
        {{"params", "set"},
         {},
         0,
         "write working-mode parameters, then read them all back",
         {"detect-mode", "display-mode", "threshold-max", "threshold-min", "enable-door",
          "enable-stuck", "enable-limit"},
         true,
         CheckParamsSet,
         ParamsSet},
        {{"address", "get"},
         {},
         0,
         "ask the sensor on the line for its address",
         {},
         true,
         {},
         AddressGet},
        {{"address", "set"},
         "HH",
         1,
         "give the sensor a new address",
         {},
         true,
         CheckAddressSet,
         AddressSet},
        {{"baud", "set"},
         "RATE",
         1,
         "move the sensor to another line rate",
         {},
         true,
         CheckBaudSet,
         BaudSet},
        {{"scan"}, {}, 0, "find the sensor's line rate", {}, true, {}, Scan},
        {{"floors", "get"},
         {},
         0,
         "read the sensor's floor table, as CSV",
         {"csv"},
         true,
         CheckFloorsGet,
         FloorsGet},
        {{"floors", "set"},
         "FILE",
         1,
         "download a floor table from a CSV file or '-', read it back",
         {},
         true,
         {},
         FloorsSet},
        {{"monitor"},
         {},
         0,
         "poll the sensors of a line and publish them to an MQTT broker",
         {"interval", "broker", "client-id", "topic-prefix", "keep-alive", "ca-file", "cert-file",
          "key-file", "user", "password-file", "buffer", "config"},
         true,
         {},
         Monitor,
         /*addressList=*/true,
         /*configFile=*/true},
    };
    return commands;
}

// Every option any command takes, with its help text.
std::map<QString, QCommandLineOption> AllOptions() {
    std::map<QString, QCommandLineOption> options;
    const auto add = [&options](QCommandLineOption option) {
        // The key is the option's last name, and the options here have just one. emplace silently
        // ignores a second option of the same name.
        options.emplace(option.names().constLast(), std::move(option));
    };
    add({QStringLiteral("port"), QStringLiteral("The port: a name from 'ports' or a device path."),
         QStringLiteral("NAME")});
    // The parser knows defaults for baud, address and timeout, so GlobalsOf reads a value even
    // when the option is missing. A default has to pass the same checks as a typed value.
    add({QStringLiteral("baud"),
         QStringLiteral("Line rate in bit/s: ") + RateList() + QStringLiteral(" (default 9600)."),
         QStringLiteral("RATE"), QStringLiteral("9600")});
    add({QStringLiteral("address"),
         QStringLiteral("The sensor's bus address, hex (default 01); for monitor, a list with "
                        "ranges, such as 01-03,07."),
         QStringLiteral("HH"), QStringLiteral("01")});
    add({QStringLiteral("timeout"),
         QStringLiteral("Seconds a reply may take beyond its time on the line (default 1)."),
         QStringLiteral("S"), QStringLiteral("1")});
    add({QStringLiteral("verbose"),
         QStringLiteral("Every frame sent and received, as the window's log shows it, on "
                        "standard error.")});
    add({QStringLiteral("count"), QStringLiteral("Number of reads; 0 reads until interrupted."),
         QStringLiteral("N")});
    // Shared by status and monitor. The parser has no default for it; both commands supply 1
    // second themselves when it is not set.
    add({QStringLiteral("interval"),
         QStringLiteral("Seconds from one read to the next, on a fixed schedule (default 1)."),
         QStringLiteral("S")});
    add({QStringLiteral("json"),
         QStringLiteral("One JSON object a line, with the keys of the live curves' CSV.")});
    add({QStringLiteral("csv"),
         QStringLiteral("Write the table to FILE instead of standard output."),
         QStringLiteral("FILE")});
    add({QStringLiteral("detect-mode"),
         QStringLiteral("Floor detection: auto (heights found by the sensor) or manual "
                        "(configured heights)."),
         QStringLiteral("auto|manual")});
    add({QStringLiteral("display-mode"), QStringLiteral("Floors reported: physical or display."),
         QStringLiteral("MODE")});
    add({QStringLiteral("threshold-max"), QStringLiteral("Largest stuck-floor threshold, 0.1 g."),
         QStringLiteral("N")});
    add({QStringLiteral("threshold-min"), QStringLiteral("Smallest stuck-floor threshold, 0.1 g."),
         QStringLiteral("N")});
    add({QStringLiteral("enable-door"), QStringLiteral("Door detection."),
         QStringLiteral("on|off")});
    add({QStringLiteral("enable-stuck"), QStringLiteral("Stuck-floor detection."),
         QStringLiteral("on|off")});
    add({QStringLiteral("enable-limit"), QStringLiteral("Limit detection."),
         QStringLiteral("on|off")});
    add({QStringLiteral("broker"),
         QStringLiteral("The MQTT broker: mqtt://HOST[:PORT] or mqtts://HOST[:PORT] (TLS); "
                        "without it, each message is printed as TOPIC PAYLOAD."),
         QStringLiteral("URL")});
    add({QStringLiteral("client-id"),
         QStringLiteral("The MQTT client id (default veltrano-HOSTNAME-PORT)."),
         QStringLiteral("ID")});
    add({QStringLiteral("topic-prefix"),
         QStringLiteral("The first levels of every topic (default veltrano/HOSTNAME)."),
         QStringLiteral("PREFIX")});
    add({QStringLiteral("keep-alive"),
         QStringLiteral("Seconds between the signs of life the broker expects (default 30)."),
         QStringLiteral("S")});
    add({QStringLiteral("ca-file"),
         QStringLiteral("The CA certificate (PEM) the broker's certificate is checked against "
                        "(default: the system's)."),
         QStringLiteral("FILE")});
    add({QStringLiteral("cert-file"), QStringLiteral("A client certificate (PEM) for the broker."),
         QStringLiteral("FILE")});
    add({QStringLiteral("key-file"), QStringLiteral("The client certificate's key (PEM)."),
         QStringLiteral("FILE")});
    add({QStringLiteral("user"), QStringLiteral("The user name at the broker."),
         QStringLiteral("NAME")});
    add({QStringLiteral("password-file"),
         QStringLiteral("A file whose first line is the password; only its owner may read it."),
         QStringLiteral("FILE")});
    add({QStringLiteral("buffer"),
         QStringLiteral("Readings kept per sensor while the broker is away (default 86400, a "
                        "day at 1 Hz)."),
         QStringLiteral("N")});
    add({QStringLiteral("config"),
         QStringLiteral("A file of 'key = value' lines, the keys being these options' names; "
                        "the command line wins."),
         QStringLiteral("FILE")});
    return options;
}

QString ProgramHelp(const QCommandLineParser& parser) {
    QString text = QStringLiteral("Usage: %1 [options] COMMAND [ARGUMENTS]\n\n"
                                  "The Veltrano sensor from a shell: the service tool's own "
                                  "requests, without its window.\n\nCommands:\n")
                       .arg(QString::fromUtf8(kProgram));
    for (const auto& command : Commands()) {
        const QString usage =
            (command.words.join(QLatin1Char(' ')) + QLatin1Char(' ') + command.operands).trimmed();
        // A negative width aligns to the left: 'address set HH' has 14 characters and gets 4
        // spaces. A usage of more than 18 is not cut and pushes its summary to the right.
        text += QStringLiteral("  %1%2\n").arg(usage, -18).arg(command.summary);
    }
    text += QStringLiteral("\n'%1 COMMAND --help' shows a command's own options.\n\n")
                .arg(QString::fromUtf8(kProgram));
    // The parser's own text lists the global options after its usage line.
    const QString options = parser.helpText();
    return text + options.mid(options.indexOf(QStringLiteral("Options:")));
}

QString CommandHelp(const Command& command) {
    const auto options = AllOptions();
    // A parser used only for its help text, with the global options and this command's own. The
    // parser in RunProgram knows the options of all commands and would list them too.
    QCommandLineParser parser;
    parser.addOption(
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help.")});
    for (const auto& name : kGlobalOptions + command.options)
        parser.addOption(options.at(name));
    const QString usage = QStringLiteral("%1 [options] %2 %3")
                              .arg(QString::fromUtf8(kProgram),
                                   command.words.join(QLatin1Char(' ')), command.operands)
                              .trimmed();
    QString help = parser.helpText();
    help.replace(0, help.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: ") + usage);
    QString summary = command.summary;
    summary[0] = summary[0].toUpper();
    // Puts the summary at the blank line between usage and options. replace changes every blank
    // line, so this relies on the help text having only one.
    return help.replace(QStringLiteral("\n\n"),
                        QStringLiteral("\n\n") + summary + QStringLiteral(".\n\n"));
}

// The commands of a group ("params get", "params set") that `word` names; none when it names
// no group.
std::vector<const Command*> GroupOf(const QString& word) {
    // 'params' gives two commands and 'baud' gives one; 'status' gives none, because a command of
    // one word is no group.
    std::vector<const Command*> group;
    for (const auto& command : Commands())
        if (command.words.size() > 1 && command.words.constFirst() == word)
            group.push_back(&command);
    return group;
}

QString GroupHelp(const QString& word, const std::vector<const Command*>& group) {
    QString text = QStringLiteral("Usage: %1 [options] %2 SUBCOMMAND [ARGUMENTS]\n\nSubcommands:\n")
                       .arg(QString::fromUtf8(kProgram), word);
    for (const Command* command : group) {
        // The group's word already stands in the usage line, so 'address set' is listed as 'set
        // HH'.
        const QString usage =
            (command->words.mid(1).join(QLatin1Char(' ')) + QLatin1Char(' ') + command->operands)
                .trimmed();
        text += QStringLiteral("  %1%2\n").arg(usage, -12).arg(command->summary);
    }
    return text + QStringLiteral("\n'%1 %2 SUBCOMMAND --help' shows a subcommand's own options.\n")
                      .arg(QString::fromUtf8(kProgram), word);
}

QString SubcommandList(const std::vector<const Command*>& group) {
    QStringList words;
    for (const Command* command : group)
        words << command->words.mid(1).join(QLatin1Char(' '));
    return words.join(QStringLiteral(" or "));
}

const Command* FindCommand(const QStringList& positional) {
    // The longest match wins, whatever the order of the table. The words after it are left to the
    // caller: 'address set 07' matches 'address set', and '07' becomes the operand. 'address'
    // alone matches nothing and is handled as a group.
    const Command* best = nullptr;
    for (const auto& command : Commands()) {
        if (positional.size() >= command.words.size() &&
            positional.mid(0, command.words.size()) == command.words &&
            (best == nullptr || command.words.size() > best->words.size()))
            best = &command;
    }
    return best;
}

Globals GlobalsOf(const QCommandLineParser& parser, bool needsPort, bool addressList) {
    Globals globals;
    globals.verbose = parser.isSet(QStringLiteral("verbose"));
    globals.port = parser.value(QStringLiteral("port")).toStdString();
    if (needsPort && globals.port.empty())
        throw UsageError("--port NAME is needed; 'ports' lists the names");
    const QString rate = parser.value(QStringLiteral("baud"));
    // Tested before toInt, which therefore needs no check of its own.
    if (!RateCode(rate))
        throw UsageError("--baud takes one of " + RateList().toStdString() + ", not '" +
                         rate.toStdString() + "'");
    globals.baudRate = rate.toInt();
    // A list such as '01-03,07' is no single address and would be refused here, so Monitor parses
    // it instead.
    if (!addressList)
        globals.address = AddressOperand(parser.value(QStringLiteral("address")));
    bool ok = false;
    const double timeout = parser.value(QStringLiteral("timeout")).toDouble(&ok);
    if (!ok || !std::isfinite(timeout) || timeout < 0 || timeout > 3600)
        throw UsageError("--timeout takes seconds from 0 to 3600, not '" +
                         parser.value(QStringLiteral("timeout")).toStdString() + "'");
    globals.timeout = std::chrono::milliseconds(std::llround(timeout * 1000));
    return globals;
}

} // namespace

int RunProgram(const QStringList& arguments) {
    CatchInterrupts();
    QCommandLineParser parser;
    // A word after a single dash is read as a long option: '-port' means '--port', not the letters
    // one by one.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    parser.addOption(help);
    const auto options = AllOptions();
    for (const auto& name : kGlobalOptions)
        parser.addOption(options.at(name));
    // Taken before the loop below adds the commands' options, which would otherwise be listed in
    // the general help.
    const QString globalHelp = ProgramHelp(parser);
    // The parser has to know an option before it can parse it, but the command is known only after
    // parsing. So the options of all commands are added, and those of other commands are refused
    // further down.
    for (const auto& [name, option] : options)
        if (!kGlobalOptions.contains(name))
            parser.addOption(option);

    try {
        // parse only reports an error, whereas process would print it and exit, past the handlers
        // below.
        if (!parser.parse(arguments))
            throw UsageError(parser.errorText().toStdString());
        const QStringList positional = parser.positionalArguments();
        if (positional.isEmpty()) {
            if (parser.isSet(help)) {
                Print(globalHelp.toStdString());
                return kSuccess;
            }
            throw UsageError("no command given (see --help)");
        }
        const Command* command = FindCommand(positional);
        if (command == nullptr) {
            const auto group = GroupOf(positional.constFirst());
            if (group.empty())
                throw UsageError("unknown command '" +
                                 positional.join(QLatin1Char(' ')).toStdString() +
                                 "' (see --help)");
            // Only for the group's word alone; 'params foo --help' gets the message about the
            // subcommand instead.
            if (parser.isSet(help) && positional.size() == 1) {
                Print(GroupHelp(positional.constFirst(), group).toStdString());
                return kSuccess;
            }
            // 'params' alone gives "'params' takes get or set", and 'params foo' adds ", not
            // 'foo'".
            const QString rest = positional.mid(1).join(QLatin1Char(' '));
            throw UsageError("'" + positional.constFirst().toStdString() + "' takes " +
                             SubcommandList(group).toStdString() +
                             (rest.isEmpty() ? "" : ", not '" + rest.toStdString() + "'") +
                             " (see '" + kProgram + " " + positional.constFirst().toStdString() +
                             " --help')");
        }
        // Answered before the configuration file, the operands and --port are looked at, so help
        // works without them.
        if (parser.isSet(help)) {
            Print(CommandHelp(*command).toStdString());
            return kSuccess;
        }
        // WithConfigFile uses the result of the first parse and returns before the second replaces
        // it. For a command that takes no file, --config is refused by the loop below.
        if (command->configFile && parser.isSet(QStringLiteral("config")) &&
            !parser.parse(WithConfigFile(parser, arguments, *command)))
            throw UsageError(parser.errorText().toStdString());
        // The parser accepts the options of all commands, so this is where 'version --json' fails:
        // json is known, but version does not list it.
        for (const auto& name : parser.optionNames()) {
            const QString longName = options.count(name) != 0 ? name : QString();
            if (!kGlobalOptions.contains(longName) && !command->options.contains(longName))
                throw UsageError("--" + name.toStdString() + " is not an option of '" +
                                 command->words.join(QLatin1Char(' ')).toStdString() + "'");
        }
        const QStringList operands = positional.mid(command->words.size());
        // What follows the command's words has to match in number exactly: 'status 5' is refused,
        // as status takes no operand.
        if (operands.size() != command->operandCount)
            throw UsageError("'" + command->words.join(QLatin1Char(' ')).toStdString() +
                             "' takes " +
                             (command->operandCount == 0 ? std::string("no arguments")
                                                         : command->operands.toStdString()) +
                             " (see --help)");
        Context context(parser, GlobalsOf(parser, command->needsPort, command->addressList),
                        operands);
        if (command->check)
            command->check(context);

        // An inner try, because these messages need the context: a port fault names the port, a
        // device fault also the rate and the address. Other exceptions, such as a UsageError
        // thrown by run, go on to the outer handlers.
        try {
            return command->run(context);
        } catch (const PortError& error) {
            Say(context.Settings().port + ": " + error.what());
        } catch (const DeviceError& error) {
            Say(context.Where() + ": " + error.what());
        }
        return kFailure;
    } catch (const UsageError& error) {
        Say(error.what());
        return kUsageError;
    } catch (const Interruption&) {
        Say("interrupted");
        // The signal's number is added to a fixed base: SIGINT, which is 2, gives kSignalBase + 2,
        // so a caller can tell what ended the run.
        return kSignalBase + InterruptSignal();
    } catch (const OutputError& error) {
        // Has to stand ahead of the handler for std::exception, which would otherwise report a
        // full disk as an unexpected failure.
        Say(error.what());
        return kFailure;
    } catch (const std::exception& error) {
        // Nothing may end the program without a word, nor abort it.
        Say(std::string("unexpected failure: ") + error.what());
        return kFailure;
    } catch (...) {
        Say("unexpected failure");
        return kFailure;
    }
}

} // namespace veltrano::cli
