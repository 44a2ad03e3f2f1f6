#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace veltrano::testing {

// A real Mosquitto broker for a test, on a free loopback port, with a configuration file the
// test writes into `dir`: one listener, its own lines after it (TLS files), the broker's own
// lines before it (a password file, persistence). Stopped when this object goes away.
class BrokerProcess {
public:
    BrokerProcess(const QString& dir, QStringList brokerLines = {}, QStringList listenerLines = {});
    ~BrokerProcess();
    BrokerProcess(const BrokerProcess&) = delete;
    BrokerProcess& operator=(const BrokerProcess&) = delete;

    // Starts it and waits until it takes connections; the same port every time.
    bool Start();
    // Stops it as a service manager would (SIGTERM), so that it saves what it persists.
    bool Stop();
    quint16 Port() const { return port_; }
    QString Log() const;

private:
    QString dir_;
    QString configPath_;
    quint16 port_ = 0;
    QProcess process_;
    int starts_ = 0;
};

// mosquitto_sub on a broker, collecting "retained topic payload" lines.
class Subscription {
public:
    struct Message {
        bool retained = false;
        QString topic;
        QByteArray payload;
    };

    // `extra`: further mosquitto_sub options (a persistent session, TLS files).
    Subscription(quint16 port, const QString& filter, QStringList extra = {});
    ~Subscription();

    // The messages so far.
    const QList<Message>& Messages();
    // Waits until `count` messages on `topic` have come, at most `limitMs`.
    bool WaitFor(const QString& topic, int count, int limitMs);
    // The messages on one topic.
    QList<Message> On(const QString& topic);
    bool Subscribed() const { return subscribed_; }

private:
    void Take();

    QProcess process_;
    QByteArray pending_;
    QList<Message> messages_;
    bool subscribed_ = false;
};

// A free TCP port on the loopback interface.
quint16 FreeLoopbackPort();

} // namespace veltrano::testing
