// veltrano-cli as a script runs it: a separate process against the virtual sensor, judged by
// its output, its messages and its exit status.
#include "SimulatorProcess.h"

#include "curves/SampleFields.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSerialPort>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>

namespace veltrano::testing {
namespace {

constexpr const char* kPort = "ttyCLI";
constexpr int kRunLimitMs = 30'000;

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// How a run is set up beyond its arguments.
struct Launch {
    QByteArray input{};              // written to standard input, which is then closed
    QString outputFile{};            // standard output goes there instead of to the test
    QStringList environment{};       // NAME=value set for the program
    QStringList unset{};             // names taken out of its environment
    std::function<void()> inChild{}; // run in the child before the program starts
};

// Sends a signal to a program that still runs: a process id of 0 would signal the test's whole
// process group.
void Signal(QProcess& process, int signal) {
    ASSERT_EQ(process.state(), QProcess::Running) << "the program has ended already";
    ASSERT_GT(process.processId(), 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0);
}

// Signals reads until interrupted to stop, their normal end: the program ends with 0, and what
// it wrote is read to its end.
void StopNormally(QProcess& process, int signal, QByteArray& out, QByteArray& err) {
    Signal(process, signal);
    ASSERT_TRUE(process.waitForFinished(kRunLimitMs));
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

void ExpectJsonLines(const QByteArray& out);

// Reads what the program writes until `done` holds for it, or the limit passes.
bool ReadUntil(QProcess& process, QByteArray& out, QByteArray& err,
               const std::function<bool()>& done, int limitMs = kRunLimitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        if (process.state() == QProcess::NotRunning)
            break;
    }
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
    return done();
}

class CliTest : public ::testing::Test {
protected:
    void StartSensor(QStringList options = {}) {
        options.prepend(QStringLiteral("--frozen"));
        sensor_ =
            std::make_unique<SimulatorProcess>(runtime_.Path(), QString::fromUtf8(kPort), options);
        ASSERT_TRUE(sensor_->Started()) << "sensor-sim did not come up";
    }

    void RestartSensor(QStringList options = {}) {
        sensor_.reset();
        StartSensor(std::move(options));
    }

    // On the sensor's port unless the arguments name one.
    static QStringList OnThePort(QStringList arguments) {
        if (!arguments.contains(QStringLiteral("--port")))
            arguments = QStringList{QStringLiteral("--port"), QString::fromUtf8(kPort)} + arguments;
        return arguments;
    }

    void Start(QProcess& process, QStringList arguments, const Launch& launch = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : launch.unset)
            environment.remove(name);
        for (const QString& entry : launch.environment)
            environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
        process.setProcessEnvironment(environment);
        if (!launch.outputFile.isEmpty())
            process.setStandardOutputFile(launch.outputFile);
        if (launch.inChild)
            process.setChildProcessModifier(launch.inChild);
        process.start(QStringLiteral(VELTRANO_CLI_PATH), OnThePort(std::move(arguments)));
        if (!launch.input.isNull()) {
            process.write(launch.input);
            process.closeWriteChannel();
        }
    }

    // Runs the program to its end.
    Result Run(QStringList arguments, const Launch& launch = {}) const {
        QProcess process;
        Start(process, arguments, launch);
        EXPECT_TRUE(process.waitForFinished(kRunLimitMs)) << arguments.join(' ').toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString WriteFile(const QString& name, const QByteArray& content) const {
        const QString path = runtime_.Path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    RuntimeDirOverride runtime_;
    std::unique_ptr<SimulatorProcess> sensor_;
};

TEST_F(CliTest, ListsTheVirtualSensorsPort) {
    StartSensor();
    const Result result = Run({QStringLiteral("ports")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.split('\n').contains(QString::fromUtf8(kPort)))
        << result.out.toStdString();
}

TEST_F(CliTest, ReadsTheVersionAndTheStatus) {
    StartSensor({QStringLiteral("--version"), QStringLiteral("1A2B")});
    const Result version = Run({QStringLiteral("version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("1A2B\n"));

    // The frozen car: going up at 1.5 m/s past physical floor 1, the second display floor.
    const Result status =
        Run({QStringLiteral("status"), QStringLiteral("--count"), QStringLiteral("2"),
             QStringLiteral("--interval"), QStringLiteral("0.2")});
    EXPECT_EQ(status.exitCode, 0) << status.err.toStdString();
    EXPECT_EQ(status.out.count(QStringLiteral("direction          up\n")), 2)
        << status.out.toStdString();
    EXPECT_TRUE(status.out.contains(QStringLiteral("speed              1.5 m/s\n")));
    EXPECT_TRUE(status.out.contains(QStringLiteral("floor              -1\n")));
    // Every value with its unit, as the window and the curves show them; the vibration's is
    // not known, and said so.
    for (const char* line : {"pitch              -2°\n", "roll               1°\n",
                             "vibration          0.012 (unit unknown)\n",
                             "acceleration z     9.8 m/s²\n", "10 min largest a   10.4 m/s²\n"})
        EXPECT_TRUE(status.out.contains(QString::fromUtf8(line)))
            << line << status.out.toStdString();
}

TEST_F(CliTest, VerboseShowsEveryFrameAsTheLogDoes) {
    StartSensor();
    const Result result = Run({QStringLiteral("--verbose"), QStringLiteral("version")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains(QStringLiteral("串口发送：01 03 00 FF 00 01 B4 3A \n")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("串口接收：01 03 02 01 02 38 15 \n")));
}

TEST_F(CliTest, SetsParametersAndReadsThemBack) {
    StartSensor();
    const Result set =
        Run({QStringLiteral("params"), QStringLiteral("set"), QStringLiteral("--detect-mode"),
             QStringLiteral("manual"), QStringLiteral("--display-mode"), QStringLiteral("physical"),
             QStringLiteral("--threshold-max"), QStringLiteral("-3"),
             QStringLiteral("--enable-stuck"), QStringLiteral("off")});
    EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
    const QString expected = QStringLiteral("detect-mode     manual\n"
                                            "display-mode    physical\n"
                                            "threshold-max   -3 (0.1 g)\n"
                                            "threshold-min   5 (0.1 g)\n"
                                            "enable-door     on\n"
                                            "enable-stuck    off\n"
                                            "enable-limit    on\n");
    EXPECT_EQ(set.out, expected);
    const Result get = Run({QStringLiteral("params"), QStringLiteral("get")});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, expected);
}

TEST_F(CliTest, MovesTheSensorToAnotherAddressAndRate) {
    StartSensor();
    EXPECT_EQ(Run({QStringLiteral("address"), QStringLiteral("get")}).out, QStringLiteral("01\n"));
    const Result address =
        Run({QStringLiteral("address"), QStringLiteral("set"), QStringLiteral("2A")});
    EXPECT_EQ(address.exitCode, 0) << address.err.toStdString();
    EXPECT_EQ(address.out, QStringLiteral("2A\n"));
    EXPECT_EQ(Run({QStringLiteral("--address"), QStringLiteral("2a"), QStringLiteral("version")})
                  .exitCode,
              0);

    const Result rate =
        Run({QStringLiteral("--address"), QStringLiteral("2A"), QStringLiteral("baud"),
             QStringLiteral("set"), QStringLiteral("38400")});
    EXPECT_EQ(rate.exitCode, 0) << rate.err.toStdString();
    const Result scan = Run({QStringLiteral("scan")});
    EXPECT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    EXPECT_EQ(scan.out, QStringLiteral("38400\n"));
    EXPECT_EQ(Run({QStringLiteral("--baud"), QStringLiteral("38400"), QStringLiteral("--address"),
                   QStringLiteral("2A"), QStringLiteral("version")})
                  .out,
              QStringLiteral("0102\n"));
}

TEST_F(CliTest, DownloadsAFloorTableAndReadsItBack) {
    StartSensor();
    const Result factory = Run({QStringLiteral("floors"), QStringLiteral("get")});
    EXPECT_EQ(factory.exitCode, 0) << factory.err.toStdString();
    EXPECT_TRUE(factory.out.startsWith(
        QStringLiteral("physical_floor,display_floor,height_dm\n0,-2,0\n1,-1,28\n2,1,28\n")))
        << factory.out.toStdString();
    EXPECT_EQ(factory.out.count('\n'), 23);

    // Heights above 32767 travel as unsigned registers and come back as written.
    const QString table = QStringLiteral("physical_floor,display_floor,height_dm\r\n"
                                         "0,-1,0\r\n1,1,33\r\n2,2,40000\r\n");
    const QString file = runtime_.Path() + QStringLiteral("/building.csv");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(table.toUtf8());
    out.close();
    const Result set = Run({QStringLiteral("floors"), QStringLiteral("set"), file});
    EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(set.out, QStringLiteral("identical\n"));

    const QString copy = runtime_.Path() + QStringLiteral("/copy.csv");
    EXPECT_EQ(Run({QStringLiteral("floors"), QStringLiteral("get"), QStringLiteral("--csv"), copy})
                  .exitCode,
              0);
    QFile in(copy);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(in.readAll()), QString(table).remove('\r'));

    sensor_.reset();
    StartSensor({QStringLiteral("--fault"), QStringLiteral("lost-writes")});
    const Result lost = Run({QStringLiteral("floors"), QStringLiteral("set"), file});
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_TRUE(lost.out.contains(
        QStringLiteral("physical floor 0: display floor -1 in the file, -2 on the sensor\n")))
        << lost.out.toStdString();
    // The sensor kept its 22 factory floors: the rows beyond the file's three differ too.
    EXPECT_TRUE(lost.out.contains(QStringLiteral(
        "physical floor 21: display floor none in the file, 20 on the sensor; height none in "
        "the file, 28 on the sensor\n")))
        << lost.out.toStdString();
    EXPECT_TRUE(lost.err.contains(QStringLiteral("the sensor's floor table differs in 22 rows")))
        << lost.err.toStdString();
}

TEST_F(CliTest, DeviceFaultsExitWithOneAndSayWhere) {
    struct Case {
        QStringList sensor;
        QStringList command;
        const char* message;
    };
    const auto fault = [](const char* kind) {
        return QStringList{QStringLiteral("--fault"), QString::fromUtf8(kind)};
    };
    const Case cases[] = {
        {fault("exception"),
         {QStringLiteral("version")},
         "ttyCLI at 9600 bit/s, address 01: the device refused the request with exception 04 "
         "(server device failure)"},
        {fault("bad-crc"), {QStringLiteral("version")}, "a reply whose checksum is wrong"},
        // The scan judges its replies as every command does.
        {fault("bad-crc"), {QStringLiteral("scan")}, "no sensor answered at any of the rates"},
        {fault("silent"),
         {QStringLiteral("version")},
         "ttyCLI at 9600 bit/s, address 01: no reply"},
        {fault("silent"), {QStringLiteral("scan")}, "no sensor answered at any of the rates"},
        {fault("split"), {QStringLiteral("version")}, "a reply of 3 bytes, which is not whole"},
        {fault("lost-writes"),
         {QStringLiteral("params"), QStringLiteral("set"), QStringLiteral("--threshold-min"),
          QStringLiteral("7")},
         "the sensor does not hold what was written"},
        {{QStringLiteral("--total-floors"), QStringLiteral("120")},
         {QStringLiteral("floors"), QStringLiteral("get")},
         "ttyCLI at 9600 bit/s, address 01: the sensor reports 120 floors, more than the 100 a "
         "floor table holds"},
    };
    for (const auto& [sensor, command, message] : cases) {
        SCOPED_TRACE((sensor + command).join(' ').toStdString());
        RestartSensor(sensor);
        const Result result =
            Run(QStringList{QStringLiteral("--timeout"), QStringLiteral("0.3")} + command);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(message))) << result.err.toStdString();
        if (command.constFirst() != QStringLiteral("params")) {
            EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        }
    }
}

TEST_F(CliTest, APortThatCannotBeUsedExitsWithOne) {
    StartSensor();
    // Held by its device path, as every program that opens the port locks it.
    QSerialPort holder(QFileInfo(sensor_->PortEntry()).canonicalFilePath());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    const Result busy = Run({QStringLiteral("version")});
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_TRUE(busy.err.contains(QStringLiteral("ttyCLI: cannot open the port")))
        << busy.err.toStdString();
    holder.close();

    for (const char* port : {"ttyNowhere", "/dev/null"}) {
        SCOPED_TRACE(port);
        const Result result =
            Run({QStringLiteral("--port"), QString::fromUtf8(port), QStringLiteral("version")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("cannot open the port")))
            << result.err.toStdString();
    }
}

// Usage errors are found before any port is opened: the port named here does not exist.
TEST_F(CliTest, UsageErrorsExitWithTwoBeforeThePortIsTouched) {
    const QStringList cases[] = {
        {QStringLiteral("reboot")},
        {},
        {QStringLiteral("version"), QStringLiteral("extra")},
        {QStringLiteral("--address"), QStringLiteral("F8"), QStringLiteral("version")},
        {QStringLiteral("--address"), QStringLiteral("00"), QStringLiteral("version")},
        {QStringLiteral("--baud"), QStringLiteral("fast"), QStringLiteral("version")},
        {QStringLiteral("--baud"), QStringLiteral("1234"), QStringLiteral("version")},
        {QStringLiteral("params")},
        {QStringLiteral("floors"), QStringLiteral("put")},
        {QStringLiteral("version"), QStringLiteral("--count"), QStringLiteral("2")},
        {QStringLiteral("status"), QStringLiteral("--count"), QStringLiteral("-1")},
        {QStringLiteral("params"), QStringLiteral("set")},
        {QStringLiteral("params"), QStringLiteral("set"), QStringLiteral("--enable-door"),
         QStringLiteral("maybe")},
        {QStringLiteral("baud"), QStringLiteral("set"), QStringLiteral("14400")},
        {QStringLiteral("address"), QStringLiteral("set"), QStringLiteral("100")},
        {QStringLiteral("floors"), QStringLiteral("set"), QStringLiteral("/nonexistent.csv")},
        {QStringLiteral("floors"), QStringLiteral("set"), QStringLiteral(SENSOR_SIM_PATH)},
        {QStringLiteral("floors"), QStringLiteral("get"), QStringLiteral("--csv"),
         QStringLiteral("/nonexistent/dir/table.csv")},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Result result =
            Run(QStringList{QStringLiteral("--port"), QStringLiteral("ttyNowhere")} + arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_FALSE(result.err.contains(QStringLiteral("cannot open")))
            << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_EQ(Run({QStringLiteral("--help")}).exitCode, 0);
    const Result help =
        Run({QStringLiteral("params"), QStringLiteral("set"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--threshold-max <N>")));

    // A value outside its list is named with the list.
    const Result rate =
        Run({QStringLiteral("--baud"), QStringLiteral("1234"), QStringLiteral("version")});
    EXPECT_TRUE(rate.err.contains(QStringLiteral(
        "--baud takes one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, not '1234'")))
        << rate.err.toStdString();
}

// A command group's help lists its subcommands.
TEST_F(CliTest, AGroupsHelpListsItsSubcommands) {
    const struct {
        const char* group;
        QStringList subcommands;
    } cases[] = {
        {"params", {QStringLiteral("get"), QStringLiteral("set")}},
        {"floors", {QStringLiteral("get"), QStringLiteral("set FILE")}},
        {"address", {QStringLiteral("get"), QStringLiteral("set HH")}},
        {"baud", {QStringLiteral("set RATE")}},
    };
    for (const auto& [group, subcommands] : cases) {
        SCOPED_TRACE(group);
        const Result help = Run({QString::fromUtf8(group), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
        for (const QString& subcommand : subcommands)
            EXPECT_TRUE(help.out.contains(QStringLiteral("\n  ") + subcommand + QLatin1Char(' ')))
                << help.out.toStdString();
    }
}

// A night of logging to a JSON-lines file: faults are reported and the reads go on; a
// terminate ends it cleanly, every line whole.
TEST_F(CliTest, AnEndlessJsonLogGoesOnThroughFaultsAndStopsOnTerm) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("silent"),
                 QStringLiteral("--fault-every"), QStringLiteral("2")});
    QProcess process;
    Start(process, {QStringLiteral("--port"), QString::fromUtf8(kPort), QStringLiteral("--timeout"),
                    QStringLiteral("0.2"), QStringLiteral("status"), QStringLiteral("--json"),
                    QStringLiteral("--count"), QStringLiteral("0"), QStringLiteral("--interval"),
                    QStringLiteral("0.1")});
    QByteArray out;
    QByteArray err;
    for (int wait = 0; wait < 100 && (out.count('\n') < 3 || !err.contains("no reply")); ++wait) {
        process.waitForReadyRead(200);
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
    }
    EXPECT_GE(out.count('\n'), 3);
    EXPECT_TRUE(err.contains("ttyCLI at 9600 bit/s, address 01: no reply")) << err.toStdString();

    StopNormally(process, SIGTERM, out, err);

    ExpectJsonLines(out);
}

// One object a line with the keys of the curves' CSV, in that order: the time a text in ISO
// 8601, every other value a number, with a point whatever the locale.
void ExpectJsonLines(const QByteArray& out) {
    const QStringList keys = QString::fromStdString(CsvHeader()).trimmed().split(',');
    ASSERT_TRUE(out.endsWith('\n')) << "the last line is whole";
    for (const QByteArray& line : out.trimmed().split('\n')) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        const QJsonObject object = document.object();
        EXPECT_EQ(QStringList(object.keys()).size(), keys.size());
        QStringList order;
        for (const QByteArray& key : line.split(','))
            order << QString::fromUtf8(key.mid(key.indexOf('"') + 1).split('"').value(0));
        EXPECT_EQ(order, keys);
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            const QJsonValue value = object.value(key);
            if (key == QStringLiteral("time"))
                EXPECT_TRUE(QDateTime::fromString(value.toString(), Qt::ISODateWithMs).isValid())
                    << line.toStdString();
            else
                EXPECT_TRUE(value.isDouble()) << line.toStdString();
        }
        EXPECT_EQ(object.value(QStringLiteral("speed_m_s")).toDouble(), 1.5);
        EXPECT_EQ(object.value(QStringLiteral("vibration")).toDouble(), 0.012);
        EXPECT_EQ(object.value(QStringLiteral("direction")).toInt(), 1);
    }
}

// A sensor that answers after the reply's deadline: its late reply comes before the next
// request and is dropped with the input before that request goes out (logged as received all
// the same). No reading is taken from it, whichever request comes next.
TEST_F(CliTest, ALateReplyIsNeverTakenForTheNextRequest) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("slow"), QStringLiteral("--fault-ms"),
                 QStringLiteral("700")});
    // Reads at 0, 0.4, 0.8 and 1.2 s, each given up 0.17 s after it went out; the sensor, deaf
    // while it answers, takes the first and the third and answers 0.7 s later.
    const Result result =
        Run({QStringLiteral("--verbose"), QStringLiteral("--timeout"), QStringLiteral("0.1"),
             QStringLiteral("status"), QStringLiteral("--json"), QStringLiteral("--count"),
             QStringLiteral("4"), QStringLiteral("--interval"), QStringLiteral("0.4")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty()) << "readings taken from late replies:\n"
                                      << result.out.toStdString();
    EXPECT_EQ(result.err.count(QStringLiteral("ttyCLI at 9600 bit/s, address 01: no reply")), 4)
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("串口接收：01 03 38 ")))
        << "the late reply is logged: " << result.err.toStdString();
}

// Reads go out on a fixed schedule from the first: replies that do not come shift nothing.
TEST_F(CliTest, ReadsKeepAFixedScheduleThroughMissedReplies) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("silent"),
                 QStringLiteral("--fault-every"), QStringLiteral("2")});
    const Result result =
        Run({QStringLiteral("--timeout"), QStringLiteral("0.1"), QStringLiteral("status"),
             QStringLiteral("--json"), QStringLiteral("--count"), QStringLiteral("5"),
             QStringLiteral("--interval"), QStringLiteral("0.5")});
    EXPECT_EQ(result.exitCode, 1) << "two reads went unanswered";
    const QStringList lines = result.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << result.out.toStdString();
    std::vector<qint64> times;
    for (const QString& line : lines)
        times.push_back(QDateTime::fromString(QJsonDocument::fromJson(line.toUtf8())
                                                  .object()
                                                  .value(QStringLiteral("time"))
                                                  .toString(),
                                              Qt::ISODateWithMs)
                            .toMSecsSinceEpoch());
    // Reads 0, 2 and 4 were answered: one and two seconds after the first, give or take what a
    // loaded machine adds to one of them. Had each missed reply pushed the reads after it back by
    // its wait, they would have come 0.8 and 1.6 s later still.
    constexpr int kLoadedMachineMs = 150;
    EXPECT_NEAR(times[1] - times[0], 1000, kLoadedMachineMs);
    EXPECT_NEAR(times[2] - times[0], 2000, kLoadedMachineMs);
}

// The sensor goes away during a night's log and comes back under the same name: the loss is
// said once, the port is opened again by its name, its return is said, and the reads go on.
TEST_F(CliTest, ALostPortIsSaidOnceAndOpenedAgainByItsName) {
    StartSensor();
    QProcess process;
    Start(process, {QStringLiteral("--timeout"), QStringLiteral("0.2"), QStringLiteral("status"),
                    QStringLiteral("--json"), QStringLiteral("--count"), QStringLiteral("0"),
                    QStringLiteral("--interval"), QStringLiteral("0.2")});
    QByteArray out;
    QByteArray err;
    ASSERT_TRUE(ReadUntil(process, out, err, [&] { return out.count('\n') >= 2; }));
    sensor_.reset();
    ASSERT_TRUE(ReadUntil(process, out, err, [&] {
        return err.contains("ttyCLI: the port was lost; it is opened again by its name every "
                            "0.5 s");
    })) << err.toStdString();
    // Away for three tries or so: the program keeps on reading, and finds nothing.
    constexpr int kAwayMs = 1600;
    ReadUntil(
        process, out, err, [] { return false; }, kAwayMs);
    const auto before = out.count('\n');
    StartSensor();
    ASSERT_TRUE(ReadUntil(process, out, err, [&] {
        return err.contains("ttyCLI: the port is back") && out.count('\n') >= before + 2;
    })) << err.toStdString();
    StopNormally(process, SIGINT, out, err);
    EXPECT_EQ(err.count("the port was lost"), 1) << err.toStdString();
    EXPECT_EQ(err.count("the port is back"), 1) << err.toStdString();
    ExpectJsonLines(out);
}

// A floor table is read once, from a pipe as from a file; opening it never waits, and no more
// than the limit is read.
TEST_F(CliTest, AFloorTableIsReadOnceAndNeverWaitedFor) {
    StartSensor();
    const QByteArray table = "physical_floor,display_floor,height_dm\n0,-1,0\n1,1,33\n";
    for (const char* path : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(path);
        const Result set =
            Run({QStringLiteral("floors"), QStringLiteral("set"), QString::fromUtf8(path)},
                {.input = table});
        EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
        EXPECT_EQ(set.out, QStringLiteral("identical\n"));
    }

    const QString fifo = runtime_.Path() + QStringLiteral("/table.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* message;
    } refused[] = {
        {fifo, "table.fifo: a named pipe that no program writes to"},
        {QStringLiteral("/dev/zero"), "/dev/zero: the file is larger than 1024 KiB"},
        {runtime_.Path(), "Is a directory"},
    };
    for (const auto& [path, message] : refused) {
        SCOPED_TRACE(path.toStdString());
        const Result result = Run({QStringLiteral("--port"), QStringLiteral("ttyNowhere"),
                                   QStringLiteral("floors"), QStringLiteral("set"), path});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(message))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
}

// Output that cannot be written ends the program with a message and exit 1: standard output
// on a full device, a file on a full disk.
TEST_F(CliTest, OutputThatCannotBeWrittenFails) {
    StartSensor();
    const QStringList commands[] = {
        {QStringLiteral("version")},
        {QStringLiteral("ports")},
        {QStringLiteral("floors"), QStringLiteral("get")},
        {QStringLiteral("status"), QStringLiteral("--json"), QStringLiteral("--count"),
         QStringLiteral("0"), QStringLiteral("--interval"), QStringLiteral("0")},
        {QStringLiteral("--help")},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const Result result = Run(command, {.outputFile = QStringLiteral("/dev/full")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("standard output: No space left on device")))
            << result.err.toStdString();
    }

    // No file may grow beyond 150 bytes: the port's lock file fits, the table does not.
    static constexpr rlim_t kMostFileBytes = 150;
    const QString copy = runtime_.Path() + QStringLiteral("/copy.csv");
    const Result full =
        Run({QStringLiteral("floors"), QStringLiteral("get"), QStringLiteral("--csv"), copy},
            {.inChild = [] {
                const rlimit limit{kMostFileBytes, kMostFileBytes};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_IGN);
            }});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains(copy)) << full.err.toStdString();
    EXPECT_FALSE(QFile::exists(copy)) << "nothing of a table that could not be written whole";
}

// Ctrl+C is the normal end of reads until interrupted: exit 0, every line whole.
TEST_F(CliTest, AnInterruptEndsAnEndlessRunNormally) {
    StartSensor();
    QProcess process;
    Start(process, {QStringLiteral("status"), QStringLiteral("--json"), QStringLiteral("--count"),
                    QStringLiteral("0"), QStringLiteral("--interval"), QStringLiteral("0.1")});
    QByteArray out;
    QByteArray err;
    ASSERT_TRUE(ReadUntil(process, out, err, [&] { return out.count('\n') >= 2; }));
    StopNormally(process, SIGINT, out, err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    ExpectJsonLines(out);
}

// Whether the program waits for standard input now, in a read of descriptor 0.
bool ReadsStandardInput(const QProcess& process) {
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(process.processId()));
    return syscall.open(QIODevice::ReadOnly) && syscall.readAll().startsWith("0 0x0 ");
}

// Any other command ends at once when interrupted, says so, and exits as the signal says:
// 130 for SIGINT, 143 for SIGTERM.
TEST_F(CliTest, AnInterruptEndsAnyOtherCommandAtOnce) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("silent")});
    const struct {
        QStringList command;
        int signal;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("scan")}, SIGINT, 130},
        {{QStringLiteral("--timeout"), QStringLiteral("30"), QStringLiteral("version")},
         SIGTERM,
         143},
        {{QStringLiteral("status"), QStringLiteral("--count"), QStringLiteral("100"),
          QStringLiteral("--interval"), QStringLiteral("0.5")},
         SIGINT,
         130},
        {{QStringLiteral("--port"), QStringLiteral("ttyNowhere"), QStringLiteral("floors"),
          QStringLiteral("set"), QStringLiteral("-")},
         SIGINT,
         130},
    };
    for (const auto& [command, signal, exitCode] : cases) {
        SCOPED_TRACE(command.join(' ').toStdString());
        QProcess process;
        Start(process, QStringList{QStringLiteral("--verbose")} + command);
        QByteArray out;
        QByteArray err;
        // Waiting: for a reply, or for the table on standard input, which stays open.
        ASSERT_TRUE(ReadUntil(process, out, err, [&] {
            return err.contains("串口发送：") || ReadsStandardInput(process);
        }));
        Signal(process, signal);
        QElapsedTimer ending;
        ending.start();
        ASSERT_TRUE(process.waitForFinished(kRunLimitMs));
        EXPECT_LT(ending.elapsed(), 2000) << "ends at once";
        err += process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), exitCode);
        EXPECT_TRUE(err.endsWith("veltrano-cli: interrupted\n")) << err.toStdString();
        EXPECT_FALSE(err.contains("no reply")) << err.toStdString();
    }
}

// Where XDG_RUNTIME_DIR is not set the program finds the virtual ports where sensor-sim puts
// them, and its error output holds nothing but its own words.
TEST_F(CliTest, WithoutXdgRuntimeDirTheErrorOutputStaysTheProgramsOwn) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    {
        SimulatorProcess sensor(QString(), QStringLiteral("ttyXDG"), {QStringLiteral("--frozen")});
        ASSERT_TRUE(sensor.Started());
        const Launch noRuntimeDir{.unset = {QStringLiteral("XDG_RUNTIME_DIR")}};
        const Result ports = Run({QStringLiteral("ports")}, noRuntimeDir);
        EXPECT_TRUE(ports.out.split('\n').contains(QStringLiteral("ttyXDG")))
            << ports.out.toStdString();
        EXPECT_TRUE(ports.err.isEmpty()) << ports.err.toStdString();
        const Result version =
            Run({QStringLiteral("--port"), QStringLiteral("ttyXDG"), QStringLiteral("version")},
                noRuntimeDir);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_TRUE(version.err.isEmpty()) << version.err.toStdString();
    }
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

// Numbers keep their point under a locale whose decimal separator is a comma.
TEST_F(CliTest, NumbersKeepAPointUnderACommaLocale) {
    StartSensor();
    const Launch german{
        .environment = {QStringLiteral("LC_ALL=de_DE.UTF-8"), QStringLiteral("LANG=de_DE.UTF-8")}};
    const Result json =
        Run({QStringLiteral("status"), QStringLiteral("--json"), QStringLiteral("--count"),
             QStringLiteral("2"), QStringLiteral("--interval"), QStringLiteral("0.1")},
            german);
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    ExpectJsonLines(json.out.toUtf8());
    const Result text = Run({QStringLiteral("status")}, german);
    EXPECT_TRUE(text.out.contains(QStringLiteral("speed              1.5 m/s\n")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("vibration          0.012 (unit unknown)\n")));
}

// Each command's synopsis in the manual page stays on its heading line, at 80 columns.
TEST(ManualPageTest, EachSynopsisStaysOnOneLine) {
    QProcess groff;
    groff.start(QStringLiteral("groff"),
                {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-rLL=80n"),
                 QStringLiteral("-P-cbou"), QStringLiteral(VELTRANO_MANUAL_PAGE)});
    if (!groff.waitForStarted())
        GTEST_SKIP() << "no groff to render the manual page";
    ASSERT_TRUE(groff.waitForFinished(kRunLimitMs));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(groff.readAllStandardOutput()).split('\n'))
        lines << line.trimmed().replace(QChar(0x2212), QLatin1Char('-'));
    const char* synopses[] = {
        "ports",
        "version",
        "status [--count N] [--interval S] [--json]",
        "params get",
        "params set [OPTIONS]",
        "address get",
        "address set HH",
        "baud set RATE",
        "scan",
        "floors get [--csv FILE]",
        "floors set FILE",
    };
    // A heading shorter than the indent shares its line with the text that follows.
    for (const char* synopsis : synopses) {
        const QString heading = QString::fromUtf8(synopsis);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&heading](const QString& line) {
            return line == heading || line.startsWith(heading + QStringLiteral("  "));
        })) << synopsis;
    }
}

} // namespace
} // namespace veltrano::testing
