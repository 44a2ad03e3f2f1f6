// veltrano-cli as a script runs it: a separate process against the virtual sensor, judged by
// its output, its messages and its exit status.
#include "SimulatorProcess.h"

#include "curves/SampleFields.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSerialPort>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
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

class CliTest : public ::testing::Test {
protected:
    void StartSensor(QStringList options = {}) {
        options.prepend(QStringLiteral("--frozen"));
        sensor_ =
            std::make_unique<SimulatorProcess>(runtime_.Path(), QString::fromUtf8(kPort), options);
        ASSERT_TRUE(sensor_->Started()) << "sensor-sim did not come up";
    }

    void Start(QProcess& process, QStringList arguments) const {
        process.start(QStringLiteral(VELTRANO_CLI_PATH), arguments);
    }

    // Runs the program on the sensor's port (unless the arguments name one) to its end.
    Result Run(QStringList arguments) const {
        if (!arguments.contains(QStringLiteral("--port")))
            arguments.prepend(QString::fromUtf8(kPort)),
                arguments.prepend(QStringLiteral("--port"));
        QProcess process;
        Start(process, arguments);
        EXPECT_TRUE(process.waitForFinished(kRunLimitMs)) << arguments.join(' ').toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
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
        const char* fault;
        QStringList command;
        const char* message;
    };
    const Case cases[] = {
        {"exception",
         {QStringLiteral("version")},
         "ttyCLI at 9600 bit/s, address 01: the device refused the request with exception 04 "
         "(server device failure)"},
        {"bad-crc", {QStringLiteral("version")}, "a reply whose checksum is wrong"},
        {"silent", {QStringLiteral("version")}, "ttyCLI at 9600 bit/s, address 01: no reply"},
        {"silent", {QStringLiteral("scan")}, "no sensor answered at any of the rates"},
        {"lost-writes",
         {QStringLiteral("params"), QStringLiteral("set"), QStringLiteral("--threshold-min"),
          QStringLiteral("7")},
         "the sensor does not hold what was written"},
    };
    for (const auto& [fault, command, message] : cases) {
        SCOPED_TRACE(fault);
        sensor_.reset();
        StartSensor({QStringLiteral("--fault"), QString::fromUtf8(fault)});
        const Result result =
            Run(QStringList{QStringLiteral("--timeout"), QStringLiteral("0.3")} + command);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(message))) << result.err.toStdString();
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

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(kRunLimitMs));
    out += process.readAllStandardOutput();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    // One object a line with the keys of the curves' CSV, in that order; numbers as numbers.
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
        EXPECT_TRUE(object.value(QStringLiteral("time")).isString());
        EXPECT_EQ(object.value(QStringLiteral("speed_m_s")).toDouble(), 1.5);
        EXPECT_EQ(object.value(QStringLiteral("direction")).toInt(), 1);
    }
}

} // namespace
} // namespace veltrano::testing
