/*
 * Runs Mosquitto and its client mosquitto_sub as child processes, so that tests talk to a real
 * broker over loopback. The broker's constructor picks a port and writes the configuration, and
 * Start() then launches the process and probes the port until it accepts. A subscription collects
 * the client's output as bytes, which are cut into messages whenever a caller asks for them. No
 * event loop is needed: the QProcess wait calls move the output and notice when a process ends.
 */
#include "BrokerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace veltrano::testing {

namespace {

// Bounds each wait on its own, so Start() can take up to about 20 s: 10 to launch and 10 to
// accept.
constexpr int kStartLimitMs = 10'000;

bool AcceptsConnections(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(200);
}

} // namespace

quint16 FreeLoopbackPort() {
    // Port 0 lets the system choose. The server closes on return, which frees the number for the
    // broker; 0 means that listening failed.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

BrokerProcess::BrokerProcess(const QString& dir, QStringList brokerLines, QStringList listenerLines)
    : dir_(dir), configPath_(dir + QStringLiteral("/mosquitto.conf")), port_(FreeLoopbackPort()) {
    QStringList lines = std::move(brokerLines);
    // Mosquitto 2 refuses clients without a user unless told otherwise.
    if (lines.filter(QStringLiteral("allow_anonymous")).isEmpty())
        lines << QStringLiteral("allow_anonymous true");
    // Run as root, the broker would change to its own user, who may not read the test's files.
    if (::geteuid() == 0)
        lines << QStringLiteral("user root");
    lines << QStringLiteral("log_dest stderr") << QStringLiteral("log_type error")
          << QStringLiteral("log_type warning") << QStringLiteral("log_type notice");
    // Mosquitto applies listener options to the listener named last, so listenerLines must follow
    // this line.
    lines << QStringLiteral("listener %1 127.0.0.1").arg(port_);
    lines << listenerLines;
    QFile config(configPath_);
    if (config.open(QIODevice::WriteOnly))
        config.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

BrokerProcess::~BrokerProcess() {
    Stop();
}

bool BrokerProcess::Start() {
    process_.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), configPath_});
    if (!process_.waitForStarted(kStartLimitMs))
        return false;
    ++starts_;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kStartLimitMs) {
        // A broker that exits early, say over a bad configuration line, fails here without using
        // up the limit.
        if (process_.state() != QProcess::Running)
            return false;
        if (AcceptsConnections(port_))
            return true;
        // Serves as the pause between probes, and also updates state() for the check above.
        process_.waitForFinished(50);
    }
    return false;
}

bool BrokerProcess::Stop() {
    // A broker that never ran or has already ended counts as stopped, so the destructor may follow
    // an explicit Stop().
    if (process_.state() == QProcess::NotRunning)
        return true;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (process_.waitForFinished(kStartLimitMs))
        return true;
    process_.kill();
    process_.waitForFinished(kStartLimitMs);
    return false;
}

QString BrokerProcess::Log() const {
    // Reading drains the buffer: each call returns only what came since the last one.
    return QString::fromUtf8(const_cast<QProcess&>(process_).readAll());
}

Subscription::Subscription(quint16 port, const QString& filter, QStringList extra) {
    QStringList arguments{QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("-p"), QString::number(port),
                          QStringLiteral("-t"), filter,
                          QStringLiteral("-q"), QStringLiteral("1"),
                          QStringLiteral("-F"), QStringLiteral("%r %t %p")};
    process_.start(QStringLiteral("mosquitto_sub"), arguments + extra);
    // Reflects only that the client process started.
    subscribed_ = process_.waitForStarted(kStartLimitMs);
}

Subscription::~Subscription() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(kStartLimitMs))
            process_.kill();
        process_.waitForFinished(kStartLimitMs);
    }
}

void Subscription::Take() {
    pending_ += process_.readAllStandardOutput();
    for (;;) {
        const auto end = pending_.indexOf('\n');
        // An unfinished line stays in pending_ until its rest arrives.
        if (end < 0)
            return;
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        const auto first = line.indexOf(' ');
        const auto second = line.indexOf(' ', first + 1);
        if (first < 0 || second < 0)
            continue;
        // "1 a/b x y" has its first spaces at 1 and 5, giving retained, topic "a/b" and payload "x
        // y"; later spaces belong to the payload.
        messages_.append({line.left(first) == "1",
                          QString::fromUtf8(line.mid(first + 1, second - first - 1)),
                          line.mid(second + 1)});
    }
}

const QList<Subscription::Message>& Subscription::Messages() {
    process_.waitForReadyRead(0);
    Take();
    return messages_;
}

QList<Subscription::Message> Subscription::On(const QString& topic) {
    QList<Message> on;
    for (const auto& message : Messages())
        if (message.topic == topic)
            on.append(message);
    return on;
}

bool Subscription::WaitFor(const QString& topic, int count, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Counts everything since the subscription began, and comes before the process check so
        // that messages from a client that has ended still count.
        if (On(topic).size() >= count)
            return true;
        if (process_.state() == QProcess::NotRunning) {
            ADD_FAILURE() << "mosquitto_sub ended: "
                          << process_.readAllStandardError().toStdString();
            return false;
        }
        if (waited.elapsed() > limitMs)
            return false;
        process_.waitForReadyRead(100);
    }
}

} // namespace veltrano::testing
