// veltrano-cli monitor as a gateway runs it: against the virtual sensor on one side and a real
// Mosquitto broker on the other, judged by what a subscriber of the broker receives.
#include "BrokerProcess.h"
#include "SimulatorProcess.h"

#include "curves/SampleFields.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>

namespace veltrano::testing {
namespace {

// The sensor, the monitor's --port option and the topics expected below all use this name, so a
// published topic can be matched against the port it came from.
constexpr const char* kPort = "ttyMON";
constexpr const char* kPrefix = "veltrano/test-gateway";
// Limits one wait, in milliseconds, and not a whole test. Waits for many readings pass a longer
// limit of their own, such as the 90 s for 61 readings a second apart.
constexpr int kLimitMs = 20'000;

// For "01" and "status" this gives veltrano/test-gateway/ttyMON/01/status. The four values go in
// with one arg() call, so a percent sign inside one of them would not be taken for a placeholder.
QString SensorTopic(const char* address, const char* leaf) {
    return QStringLiteral("%1/%2/%3/%4")
        .arg(QString::fromUtf8(kPrefix), QString::fromUtf8(kPort), QString::fromUtf8(address),
             QString::fromUtf8(leaf));
}

QString GatewayTopic() {
    return QString::fromUtf8(kPrefix) + QStringLiteral("/state");
}

// A payload that is not a JSON object gives an empty object, whose values read as empty strings or
// the caller's default. A bad message therefore shows as a failed comparison, not a crash.
QJsonObject JsonOf(const QByteArray& payload) {
    return QJsonDocument::fromJson(payload).object();
}

// A missing or malformed time gives an invalid QDateTime, and msecsTo() on one returns 0, so check
// isValid() before working out a gap. The offset in the text is parsed too, which makes
// comparisons between instants and not between wall clock readings.
QDateTime TimeOf(const QByteArray& payload) {
    return QDateTime::fromString(JsonOf(payload).value(QStringLiteral("time")).toString(),
                                 Qt::ISODateWithMs);
}

// Every reading of a sensor once, in the order read, one a second: the time identifies a
// reading, so a reading that came twice, out of order or not at all shows. A busy machine may
// read late, by less than a period, without losing a reading; a lost one leaves a gap of two.
void ExpectEveryReadingOnceInOrder(const QList<Subscription::Message>& readings,
                                   const char* sensor) {
    // At least two readings are needed for one gap, and front() and back() below need a list that
    // is not empty.
    ASSERT_GE(readings.size(), 2) << sensor;
    for (qsizetype i = 1; i < readings.size(); ++i) {
        const QDateTime before = TimeOf(readings[i - 1].payload);
        const QDateTime after = TimeOf(readings[i].payload);
        ASSERT_TRUE(before.isValid() && after.isValid()) << readings[i].payload.toStdString();
        const qint64 gap = before.msecsTo(after);
        // A reading delivered twice gives a gap of 0, and one out of order a negative gap.
        EXPECT_GT(gap, 0) << sensor << ": reading " << i << " not after the one before it, "
                          << readings[i - 1].payload.toStdString() << " then "
                          << readings[i].payload.toStdString();
        // With one reading a second, a reading 800 ms late gives a gap of 1800 and passes, while a
        // lost one leaves about 2000 and fails.
        EXPECT_LT(gap, 1900) << sensor << ": a reading is missing before "
                             << readings[i].payload.toStdString();
    }
    // Rounds the time covered to whole seconds and compares it with the count. Ten readings over
    // 9040 ms give (9040 + 500) / 1000 + 1 = 10; with one missing in between, nine readings would
    // face the same 10. This holds for an interval of one second, so tests that pass another
    // --interval can't use this helper.
    const qint64 span = TimeOf(readings.front().payload).msecsTo(TimeOf(readings.back().payload));
    EXPECT_EQ(readings.size(), (span + 500) / 1000 + 1) << sensor << ": a reading a second";
}

// Holds the two ends the monitor sits between, the virtual sensor and the broker, and starts the
// monitor as a separate process. Tests open a subscription before starting the monitor when they
// count messages from the first one on. The monitor itself is a local of each test, so it is gone
// before the sensor, the broker and their folder are.
class MonitorTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a folder
    // for its files.
    void SetUp() override { ASSERT_TRUE(files_.isValid()); }

    // The ASSERT_ macros need a function returning void, and a failure returns from this helper,
    // not from the test that called it. The same goes for the other void helpers here.
    void StartSensor(QStringList options) {
        sensor_ = std::make_unique<SimulatorProcess>(runtime_.Path(), QString::fromUtf8(kPort),
                                                     std::move(options));
        ASSERT_TRUE(sensor_->Started()) << "sensor-sim did not come up";
    }

    // The lines go to the broker in two groups: the TLS test gives its password rules as broker
    // lines, and its certificates and require_certificate as listener lines.
    void StartBroker(QStringList brokerLines = {}, QStringList listenerLines = {}) {
        broker_ = std::make_unique<BrokerProcess>(files_.path(), std::move(brokerLines),
                                                  std::move(listenerLines));
        ASSERT_TRUE(broker_->Start()) << broker_->Log().toStdString();
    }

    // Needs broker_ to exist but not to be running: one test takes the URL before it starts the
    // broker. The scheme chooses plain MQTT or, as "mqtts", TLS.
    QString BrokerUrl(const char* scheme = "mqtt") const {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(QString::fromUtf8(scheme))
            .arg(broker_->Port());
    }

    // Runs the monitor on the sensor's port, under a time zone that is not UTC.
    void StartMonitor(QProcess& monitor, const QStringList& arguments) const {
        // Takes over the test's own environment and sets TZ alone. With a zone eight hours from
        // UTC, a time published in UTC or without its offset would not end in +08:00.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Shanghai"));
        monitor.setProcessEnvironment(environment);
        // The port and the topic prefix are the same for all tests; whatever a test varies follows
        // them.
        monitor.start(QStringLiteral(VELTRANO_CLI_PATH),
                      QStringList{QStringLiteral("monitor"), QStringLiteral("--port"),
                                  QString::fromUtf8(kPort), QStringLiteral("--topic-prefix"),
                                  QString::fromUtf8(kPrefix)} +
                          arguments);
        ASSERT_TRUE(monitor.waitForStarted(kLimitMs));
    }

    // Runs the monitor to its end: exit code and what it said.
    std::pair<int, QString> RunMonitor(const QStringList& arguments) const {
        // For runs in which the monitor is expected to give up by itself. Nothing here signals it,
        // so one that kept running would fail after kLimitMs.
        QProcess monitor;
        StartMonitor(monitor, arguments);
        EXPECT_TRUE(monitor.waitForFinished(kLimitMs));
        // A crash is turned into -1, which can't be mistaken for the exit codes 1 and 2 the
        // refusals are checked against.
        return {monitor.exitStatus() == QProcess::NormalExit ? monitor.exitCode() : -1,
                QString::fromUtf8(monitor.readAllStandardError())};
    }

    static void Stop(QProcess& monitor, int signal = SIGTERM) {
        // The check must come before kill(): processId() is 0 for a process that has ended, and
        // kill() with 0 signals the whole process group, the test included.
        ASSERT_EQ(monitor.state(), QProcess::Running)
            << monitor.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(monitor.processId()), signal);
        // After this wait the exit code is final and the monitor writes nothing more, so callers
        // can read both.
        ASSERT_TRUE(monitor.waitForFinished(kLimitMs));
    }

    // Files are readable by their owner alone unless a test asks otherwise, because the monitor
    // turns down a password file that others can read. The checks are EXPECT_ and not ASSERT_
    // since the function returns a value.
    QString WriteFile(const QString& name, const QByteArray& content,
                      QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) const {
        const QString path = files_.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        file.setPermissions(permissions);
        return path;
    }

    // Runs a tool the tests need (openssl, mosquitto_passwd) in the test's folder.
    void Tool(const QString& program, const QStringList& arguments) const {
        // The working directory lets the command lines use bare names such as ca.key. A program
        // that isn't installed fails at the wait, since it never starts.
        QProcess tool;
        tool.setWorkingDirectory(files_.path());
        tool.start(program, arguments);
        ASSERT_TRUE(tool.waitForFinished(kLimitMs));
        ASSERT_EQ(tool.exitCode(), 0)
            << program.toStdString() << ": " << tool.readAllStandardError().toStdString();
    }

    // Members are destroyed in reverse order: the broker and the sensor go first, then the folder
    // with their files, and the runtime directory last.
    RuntimeDirOverride runtime_;
    QTemporaryDir files_;
    std::unique_ptr<SimulatorProcess> sensor_;
    std::unique_ptr<BrokerProcess> broker_;
};

TEST_F(MonitorTest, PublishesEachSensorsTopicsFromAConfigurationFile) {
    StartSensor({QStringLiteral("--frozen"), QStringLiteral("--addresses"), QStringLiteral("01-02"),
                 QStringLiteral("--version"), QStringLiteral("1A2B")});
    StartBroker();
    // Subscribed before the monitor starts, so that it sees "online" and later "offline" as
    // messages one and two of the gateway's topic.
    Subscription early(broker_->Port(), QString::fromUtf8(kPrefix) + QStringLiteral("/#"));
    // The comment, the empty line and the blanks around names and values are there on purpose: the
    // monitor has to read past them and still find both addresses and the interval.
    const QString config = WriteFile(
        QStringLiteral("monitor.conf"),
        QStringLiteral("# a gateway's file\n\nbroker = %1\naddress = 01-02\n interval = 0.5 \n")
            .arg(BrokerUrl())
            .toUtf8());
    QProcess monitor;
    StartMonitor(monitor, {QStringLiteral("--config"), config});
    ASSERT_TRUE(early.WaitFor(SensorTopic("02", "status"), 3, kLimitMs))
        << monitor.readAllStandardError().toStdString();

    // The JSON of status --json, its keys in the same order, in the local time with its offset;
    // never retained.
    const auto status = early.On(SensorTopic("01", "status"));
    // QJsonObject keeps its keys sorted, not in the order received. The parsed object therefore
    // serves for the values and the number of keys, while the order is checked on the raw bytes.
    const QJsonObject reading = JsonOf(status.front().payload);
    QStringList keys;
    for (const SampleField& field : SampleFields())
        keys << QString::fromUtf8(field.key.data(), static_cast<qsizetype>(field.key.size()));
    EXPECT_EQ(QJsonDocument::fromJson(status.front().payload).object().keys().size(), keys.size());
    EXPECT_TRUE(status.front().payload.startsWith("{\"time\":\""));
    // The quotes belong to the search, so that a key is not found inside a longer one. A key that
    // is missing gives -1 and fails as the later one of its pair.
    for (qsizetype i = 1; i < keys.size(); ++i)
        EXPECT_LT(status.front().payload.indexOf('"' + keys[i - 1].toUtf8() + '"'),
                  status.front().payload.indexOf('"' + keys[i].toUtf8() + '"'))
            << keys[i].toStdString();
    EXPECT_TRUE(
        reading.value(QStringLiteral("time")).toString().endsWith(QStringLiteral("+08:00")));
    // 1.5 has an exact binary form, so comparing doubles for equality is sound here.
    EXPECT_EQ(reading.value(QStringLiteral("speed_m_s")).toDouble(), 1.5);
    for (const auto& message : status)
        EXPECT_FALSE(message.retained);

    // A subscriber that comes later gets the gateway's and each sensor's retained state, alarm
    // and information.
    Subscription late(broker_->Port(), QString::fromUtf8(kPrefix) + QStringLiteral("/#"));
    ASSERT_TRUE(late.WaitFor(SensorTopic("02", "info"), 1, kLimitMs));
    ASSERT_TRUE(late.WaitFor(GatewayTopic(), 1, kLimitMs));
    EXPECT_EQ(late.On(GatewayTopic()).front().payload, "online");
    EXPECT_TRUE(late.On(GatewayTopic()).front().retained);
    for (const char* address : {"01", "02"}) {
        for (const char* leaf : {"state", "alarm", "info"}) {
            ASSERT_TRUE(late.WaitFor(SensorTopic(address, leaf), 1, kLimitMs)) << leaf;
            EXPECT_TRUE(late.On(SensorTopic(address, leaf)).front().retained) << leaf;
        }
        const QJsonObject state = JsonOf(late.On(SensorTopic(address, "state")).front().payload);
        EXPECT_EQ(state.value(QStringLiteral("state")).toString(), QStringLiteral("online"));
        const QJsonObject alarm = JsonOf(late.On(SensorTopic(address, "alarm")).front().payload);
        // The default of -1 keeps a missing key apart from a real 0, which would otherwise pass as
        // "no alarm".
        EXPECT_EQ(alarm.value(QStringLiteral("stuck")).toInt(-1), 0);
        EXPECT_EQ(alarm.value(QStringLiteral("limit")).toInt(-1), 0);
        const QJsonObject info = JsonOf(late.On(SensorTopic(address, "info")).front().payload);
        EXPECT_EQ(info.value(QStringLiteral("version")).toString(), QStringLiteral("1A2B"));
        EXPECT_TRUE(info.contains(QStringLiteral("threshold-max")));
        EXPECT_TRUE(
            info.value(QStringLiteral("time")).toString().endsWith(QStringLiteral("+08:00")));
    }

    // Stopped as a service is: it says the gateway is offline, and ends well.
    Stop(monitor);
    EXPECT_EQ(monitor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(monitor.exitCode(), 0) << monitor.readAllStandardError().toStdString();
    // Two messages are awaited because "online" was the first; back() is then the message sent on
    // stopping.
    ASSERT_TRUE(early.WaitFor(GatewayTopic(), 2, kLimitMs));
    EXPECT_EQ(early.On(GatewayTopic()).back().payload, "offline");
    // and leaves it so for whoever looks later.
    Subscription afterwards(broker_->Port(), GatewayTopic());
    ASSERT_TRUE(afterwards.WaitFor(GatewayTopic(), 1, kLimitMs));
    EXPECT_EQ(afterwards.On(GatewayTopic()).front().payload, "offline");
    EXPECT_TRUE(afterwards.On(GatewayTopic()).front().retained);
}

TEST_F(MonitorTest, ReadingsOfABrokerOutageArriveInOrderOnceItIsBack) {
    StartSensor({QStringLiteral("--addresses"), QStringLiteral("01-02")});
    // The broker keeps the subscriber's session over its restart.
    StartBroker({QStringLiteral("persistence true"),
                 QStringLiteral("persistence_location %1/").arg(files_.path()),
                 QStringLiteral("max_queued_messages 0")});
    // The fixed client id and the session that is not cleaned let the restarted broker recognise
    // this subscriber. Readings that arrive before it has reconnected are queued for it instead of
    // being lost, and a max_queued_messages of 0 sets no limit to that queue.
    const QStringList persistent{QStringLiteral("-c"), QStringLiteral("-i"),
                                 QStringLiteral("outage-watcher")};
    // The two + levels stand for the port and the address, so one session carries the readings of
    // both sensors.
    auto watcher = std::make_unique<Subscription>(
        broker_->Port(), QString::fromUtf8(kPrefix) + QStringLiteral("/+/+/status"), persistent);
    QProcess monitor;
    StartMonitor(monitor, {QStringLiteral("--address"), QStringLiteral("01-02"),
                           QStringLiteral("--broker"), BrokerUrl()});
    ASSERT_TRUE(watcher->WaitFor(SensorTopic("02", "status"), 3, kLimitMs));
    // The broker goes between two rounds. A reading it takes at the very moment it goes, whose
    // acknowledgement never reaches the gateway, is sent again and arrives twice: QoS 1 allows
    // that, and the reading's time tells it.
    const auto seen = watcher->On(SensorTopic("01", "status")).size();
    // Waiting for one more reading than seen so far finds the start of a round. The 300 ms after
    // it leave time for sensor 02 and the acknowledgements, well before the next round a second
    // later.
    ASSERT_TRUE(
        watcher->WaitFor(SensorTopic("01", "status"), static_cast<int>(seen) + 1, kLimitMs));
    QTest::qWait(300);

    ASSERT_TRUE(broker_->Stop());
    // Counted once the broker is down, when no reading can be added until it is back.
    const int before = static_cast<int>(watcher->On(SensorTopic("01", "status")).size());
    // At one reading a second this makes 30 readings to keep. The 33 awaited below are those and
    // three read after the restart.
    QTest::qWait(30'000);
    ASSERT_TRUE(broker_->Start()) << broker_->Log().toStdString();
    // The 30 readings of the outage, and some after it.
    ASSERT_TRUE(watcher->WaitFor(SensorTopic("01", "status"), before + 33, 30'000))
        << monitor.readAllStandardError().toStdString();
    ASSERT_TRUE(watcher->WaitFor(SensorTopic("02", "status"), before + 33, kLimitMs));
    Stop(monitor);
    EXPECT_EQ(monitor.exitCode(), 0);
    // Reading the output also empties it. The earlier reads stand in failure messages, which
    // GoogleTest evaluates only on a failure, so on the passing path the whole text is still here.
    const QString said = QString::fromUtf8(monitor.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("readings are kept"))) << said.toStdString();

    ExpectEveryReadingOnceInOrder(watcher->On(SensorTopic("01", "status")), "01");
    ExpectEveryReadingOnceInOrder(watcher->On(SensorTopic("02", "status")), "02");
}

TEST_F(MonitorTest, ASensorThatStopsAnsweringIsNoReplyThenOnlineAndALostPortIsSaid) {
    StartSensor({QStringLiteral("--frozen")});
    StartBroker();
    // Open before the monitor starts, so that the first state has index 0 and the sequence below
    // can be checked by position.
    Subscription states(broker_->Port(), SensorTopic("01", "state"));
    QProcess monitor;
    // The short interval and timeout let a sensor that stops answering be noticed soon.
    StartMonitor(monitor,
                 {QStringLiteral("--broker"), BrokerUrl(), QStringLiteral("--interval"),
                  QStringLiteral("0.5"), QStringLiteral("--timeout"), QStringLiteral("0.2")});
    // Call it only after WaitFor() has seen index + 1 messages, since at() needs an element at
    // that index.
    const auto stateAt = [&states](qsizetype index) {
        return JsonOf(states.On(SensorTopic("01", "state")).at(index).payload)
            .value(QStringLiteral("state"))
            .toString();
    };
    ASSERT_TRUE(states.WaitFor(SensorTopic("01", "state"), 1, kLimitMs));
    EXPECT_EQ(stateAt(0), QStringLiteral("online"));

    // The sensor stops answering, and answers again.
    ASSERT_EQ(::kill(static_cast<pid_t>(sensor_->ProcessId()), SIGSTOP), 0);
    ASSERT_TRUE(states.WaitFor(SensorTopic("01", "state"), 2, kLimitMs));
    EXPECT_EQ(stateAt(1), QStringLiteral("no reply"));
    ASSERT_EQ(::kill(static_cast<pid_t>(sensor_->ProcessId()), SIGCONT), 0);
    ASSERT_TRUE(states.WaitFor(SensorTopic("01", "state"), 3, kLimitMs));
    EXPECT_EQ(stateAt(2), QStringLiteral("online"));

    // The port goes away with the virtual sensor.
    ASSERT_TRUE(sensor_->Stop());
    ASSERT_TRUE(states.WaitFor(SensorTopic("01", "state"), 4, kLimitMs));
    EXPECT_EQ(stateAt(3), QStringLiteral("port lost"));
    // Stop() first checks that the monitor is running, so this also shows that a lost port does
    // not end it.
    Stop(monitor);
    EXPECT_EQ(monitor.exitCode(), 0);
}

TEST_F(MonitorTest, AKilledGatewayIsOfflineByItsLastWill) {
    StartSensor({QStringLiteral("--frozen")});
    StartBroker();
    Subscription gateway(broker_->Port(), GatewayTopic());
    QProcess monitor;
    // A broker sends the will when the connection closes without a goodbye, or at the latest after
    // one and a half times the keep-alive. With 5 s that is 7.5 s, well inside kLimitMs.
    StartMonitor(monitor, {QStringLiteral("--broker"), BrokerUrl(), QStringLiteral("--keep-alive"),
                           QStringLiteral("5")});
    ASSERT_TRUE(gateway.WaitFor(GatewayTopic(), 1, kLimitMs));
    EXPECT_EQ(gateway.On(GatewayTopic()).front().payload, "online");
    // SIGKILL can't be caught, so the monitor has no chance to publish anything itself, and
    // "offline" has to come from the broker.
    Stop(monitor, SIGKILL);
    ASSERT_TRUE(gateway.WaitFor(GatewayTopic(), 2, kLimitMs));
    EXPECT_EQ(gateway.On(GatewayTopic()).back().payload, "offline");
}

// Words of a command line that hold no blanks themselves.
QStringList Words(const QString& line) {
    // An empty line gives an empty list, which is how a case without further options adds no
    // argument. The test's folder is put into such lines, so its path must hold no blank either.
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST_F(MonitorTest, ATlsBrokerWithAPasswordTakesOnlyTheRightGateway) {
    StartSensor({QStringLiteral("--frozen")});
    // A CA, and certificates of the broker's address and of the gateway signed by it.
    const QString newKey =
        QStringLiteral("-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes");
    const QString openssl = QStringLiteral("openssl");
    // Makes a self-signed certificate, which then signs the other two.
    Tool(openssl, Words(QStringLiteral("req -x509 %1 -keyout ca.key -out ca.crt -days 2 -subj "
                                       "/CN=TestCA")
                            .arg(newKey)));
    // The monitor connects to an address and not to a host name, so the broker's certificate has
    // to name that address. Both .ext files must exist before the loop, which picks them by the
    // name of the certificate.
    WriteFile(QStringLiteral("broker.ext"), "subjectAltName=IP:127.0.0.1\n");
    WriteFile(QStringLiteral("gateway.ext"), "extendedKeyUsage=clientAuth\n");
    for (const QString& who : {QStringLiteral("broker"), QStringLiteral("gateway")}) {
        // First a key and a signing request, then the certificate the CA makes from that request;
        // the second command reads the .csr the first one writes.
        Tool(
            openssl,
            Words(
                QStringLiteral("req %1 -keyout %2.key -out %2.csr -subj /CN=%2").arg(newKey, who)));
        Tool(openssl, Words(QStringLiteral("x509 -req -in %1.csr -CA ca.crt -CAkey ca.key "
                                           "-CAcreateserial -out %1.crt -days 2 -extfile %1.ext")
                                .arg(who)));
    }
    // With -c the password file is created, and with -b the password comes from the command line,
    // so the tool doesn't stop to ask for it.
    Tool(QStringLiteral("mosquitto_passwd"),
         Words(QStringLiteral("-c -b passwords gateway s3cret")));
    // The broker's and the monitor's arguments use full paths, as those programs are not started
    // in this folder by Tool().
    const QString dir = files_.path() + QLatin1Char('/');
    StartBroker({QStringLiteral("allow_anonymous false"),
                 QStringLiteral("password_file %1passwords").arg(dir)},
                {QStringLiteral("cafile %1ca.crt").arg(dir),
                 QStringLiteral("certfile %1broker.crt").arg(dir),
                 QStringLiteral("keyfile %1broker.key").arg(dir),
                 QStringLiteral("require_certificate true")});
    // The file ends in a line break that the password known to the broker lacks, so the monitor
    // has to leave it out to be let in.
    const QString right = WriteFile(QStringLiteral("right.password"), "s3cret\n");
    const QString wrong = WriteFile(QStringLiteral("wrong.password"), "guess\n");
    const QString open = WriteFile(QStringLiteral("open.password"), "s3cret\n",
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QString tlsUrl = BrokerUrl("mqtts");
    // Every %1 in the further options becomes the test's folder. The URL must stay at index 1,
    // where the check of the refusal messages looks for it.
    const auto over = [&](const QString& url, const QString& password, const QString& more) {
        return QStringList{QStringLiteral("--broker"),        url,
                           QStringLiteral("--user"),          QStringLiteral("gateway"),
                           QStringLiteral("--password-file"), password} +
               Words(more.arg(dir));
    };
    const QString trusted = QStringLiteral("--ca-file %1ca.crt");
    const QString withCertificate =
        trusted + QStringLiteral(" --cert-file %1gateway.crt --key-file %1gateway.key");

    // The right password and certificate over TLS: connected, and stopped well.
    QProcess monitor;
    // The case that works comes first: it shows that this broker accepts the gateway, so the
    // refusals below come from what they change.
    StartMonitor(monitor, over(tlsUrl, right, withCertificate));
    QElapsedTimer waited;
    waited.start();
    QByteArray said;
    // The text is gathered over several reads, as a read may end in the middle of a message. The
    // loop also ends when the monitor does, so an early exit shows at once with what was said.
    while (!said.contains("connected to the broker") && waited.elapsed() < kLimitMs &&
           monitor.state() == QProcess::Running) {
        // waitForReadyRead() watches standard output by default, while the awaited text comes on
        // standard error. The short wait keeps the loop looking at the other channel too.
        monitor.waitForReadyRead(100);
        said += monitor.readAllStandardError();
    }
    EXPECT_TRUE(said.contains("connected to the broker")) << said.toStdString();
    Stop(monitor);
    EXPECT_EQ(monitor.exitCode(), 0);

    // Exit code 1 goes with a connection the broker or the TLS check turned down, and 2 with a
    // password file the monitor won't use.
    struct Refusal {
        const char* what;
        QStringList arguments;
        int exitCode;
        const char* said;
    };
    // Four of the rows change one part of the accepted setup: the password, the client
    // certificate, the CA or the password file's permissions. The plain MQTT row changes the
    // scheme and leaves out the TLS options.
    const std::vector<Refusal> refusals = {
        {"a wrong password", over(tlsUrl, wrong, withCertificate), 1, "not authorised"},
        {"plain MQTT to the TLS listener", over(BrokerUrl("mqtt"), right, {}), 1,
         "refused the gateway"},
        {"no client certificate", over(tlsUrl, right, trusted), 1, "refused the gateway"},
        {"a broker certificate no trusted CA signed",
         over(tlsUrl, right,
              QStringLiteral("--ca-file %1gateway.crt --cert-file %1gateway.crt --key-file "
                             "%1gateway.key")),
         1, "refused the gateway"},
        {"a password file others can read", over(tlsUrl, open, withCertificate), 2, "chmod 600"},
    };
    for (const auto& refusal : refusals) {
        // A refusal has to end the monitor by itself. A broker that merely can't be reached does
        // not, as the last test shows.
        const auto [exitCode, message] = RunMonitor(refusal.arguments);
        EXPECT_EQ(exitCode, refusal.exitCode) << refusal.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(refusal.said), Qt::CaseInsensitive))
            << refusal.what << ": " << message.toStdString();
        if (refusal.exitCode == 1) {
            EXPECT_TRUE(message.contains(refusal.arguments[1]))
                << refusal.what << ": the message names the broker: " << message.toStdString();
        }
    }
}

TEST_F(MonitorTest, EightSensorsOnOneLineAreReadEverySecondBesideASilentOne) {
    StartSensor({QStringLiteral("--addresses"), QStringLiteral("01-08")});
    StartBroker();
    Subscription watcher(broker_->Port(), QString::fromUtf8(kPrefix) + QStringLiteral("/#"));
    QProcess monitor;
    // 09 is not on the line: it costs the others nothing.
    StartMonitor(monitor, {QStringLiteral("--address"), QStringLiteral("01-09"),
                           QStringLiteral("--broker"), BrokerUrl()});
    // 61 readings a second apart take about 60 s, so kLimitMs would be too short.
    ASSERT_TRUE(watcher.WaitFor(SensorTopic("08", "status"), 61, 90'000))
        << monitor.readAllStandardError().toStdString();
    Stop(monitor);
    EXPECT_EQ(monitor.exitCode(), 0);
    const char* const sensors[] = {"01", "02", "03", "04", "05", "06", "07", "08"};
    for (const char* sensor : sensors) {
        const auto readings = watcher.On(SensorTopic(sensor, "status"));
        // One fewer than awaited from sensor 08, so that a sensor may be one reading behind when
        // the monitor is stopped.
        EXPECT_GE(readings.size(), 60) << sensor;
        ExpectEveryReadingOnceInOrder(readings, sensor);
    }
    const auto silent = watcher.On(SensorTopic("09", "state"));
    ASSERT_FALSE(silent.isEmpty());
    EXPECT_EQ(JsonOf(silent.back().payload).value(QStringLiteral("state")).toString(),
              QStringLiteral("no reply"));
    // A silent sensor gets a state but no reading, not even an empty one.
    EXPECT_TRUE(watcher.On(SensorTopic("09", "status")).isEmpty());
}

TEST_F(MonitorTest, WithoutABrokerPrintsEachMessageAndSaysOnceWhenTheLineIsTooSlow) {
    StartSensor(
        {QStringLiteral("--frozen"), QStringLiteral("--addresses"), QStringLiteral("01-08")});
    QProcess monitor;
    // Eight status reads take over half a second at 9600 bit/s: more than the interval.
    StartMonitor(monitor, {QStringLiteral("--address"), QStringLiteral("01-08"),
                           QStringLiteral("--interval"), QStringLiteral("0.2")});
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    // Without a broker a message is printed as its topic, a blank and its JSON; the brace ties the
    // count to complete topic names followed by a payload.
    const QByteArray lastStatus = SensorTopic("08", "status").toUtf8() + " {";
    while (out.count(lastStatus) < 3 && waited.elapsed() < kLimitMs &&
           monitor.state() == QProcess::Running) {
        monitor.waitForReadyRead(100);
        out += monitor.readAllStandardOutput();
    }
    Stop(monitor);
    EXPECT_EQ(monitor.exitCode(), 0);
    const QString said = QString::fromUtf8(monitor.readAllStandardError());
    // At least three rounds have overrun the interval by now, so a count of exactly 1 shows that
    // the message is not repeated with each round.
    EXPECT_EQ(said.count(QStringLiteral("more than the interval of 0.2 s")), 1)
        << said.toStdString();
    EXPECT_GE(out.count(lastStatus), 3) << out.toStdString();
    EXPECT_TRUE(out.contains(SensorTopic("01", "info").toUtf8() + " {\"version\":"));
    EXPECT_TRUE(out.contains(SensorTopic("05", "state").toUtf8() + " {\"state\":\"online\""));
}

TEST_F(MonitorTest, ABrokerAwayAtTheStartGetsTheNewestReadingsKeptAndTheDropsAreSaid) {
    StartSensor({QStringLiteral("--frozen")});
    // Made, but not started yet: nothing listens on its port.
    broker_ = std::make_unique<BrokerProcess>(files_.path());
    QProcess monitor;
    // At five readings a second, a buffer of three is full after less than a second, and the next
    // reading pushes out the oldest.
    StartMonitor(monitor, {QStringLiteral("--broker"), BrokerUrl(), QStringLiteral("--interval"),
                           QStringLiteral("0.2"), QStringLiteral("--buffer"), QStringLiteral("3")});
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains("dropped") && waited.elapsed() < kLimitMs &&
           monitor.state() == QProcess::Running) {
        monitor.waitForReadyRead(100);
        said += monitor.readAllStandardError();
    }
    EXPECT_TRUE(said.contains("readings are kept")) << said.toStdString();
    EXPECT_TRUE(said.contains("the oldest are dropped")) << said.toStdString();

    // The subscriber's session is kept from before the broker sees the gateway.
    ASSERT_TRUE(broker_->Start()) << broker_->Log().toStdString();
    {
        // Opened just to register the session under the id "late", then closed at the end of the
        // block. From then on the broker queues readings for that id.
        Subscription session(broker_->Port(), SensorTopic("01", "status"),
                             {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("late")});
        ASSERT_TRUE(session.Subscribed());
        QTest::qWait(300);
    }
    // Takes up the session under the same id. The first subscription must be gone by then, because
    // a broker disconnects a client when another connects with its id.
    Subscription readings(broker_->Port(), SensorTopic("01", "status"),
                          {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("late")});
    // Six readings cover the three that were kept and three newer ones.
    ASSERT_TRUE(readings.WaitFor(SensorTopic("01", "status"), 6, kLimitMs))
        << monitor.readAllStandardError().toStdString();
    Stop(monitor);
    // The kept readings come first, in order, and no older one than the three kept.
    const auto received = readings.On(SensorTopic("01", "status"));
    // Strictly rising times rule out repeats as well as wrong order. Gaps are not checked, since
    // dropped readings are expected here.
    for (qsizetype i = 1; i < received.size(); ++i)
        EXPECT_LT(TimeOf(received[i - 1].payload), TimeOf(received[i].payload));
}

} // namespace
} // namespace veltrano::testing
