#include "cli/Monitor.h"

#include "cli/Interrupt.h"
#include "cli/MonitorMessages.h"
#include "cli/Output.h"
#include "cli/Program.h"
#include "cli/Schedule.h"
#include "cli/SensorClient.h"
#include "cli/SensorWatch.h"
#include "cli/SerialLine.h"
#include "cli/StatusText.h"
#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/SensorRegisters.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace veltrano::cli {

namespace {

using Clock = SerialLine::Clock;
using namespace std::chrono_literals;

// A sensor that did not answer its last read is asked again only in the time the round has
// left, and only when that leaves it at least this beyond the reply's time on the line.
constexpr std::chrono::milliseconds kShortestProbe{50};
// What a stop gives the broker to take the readings still kept.
constexpr std::chrono::milliseconds kStopFlush{5000};
// How long the start waits for the broker's first answer before polling goes on without it.
constexpr std::chrono::milliseconds kFirstConnectWait{10000};
constexpr std::chrono::minutes kDropReportPause{10};
// Status request and reply: 8 bytes out, 5 + 2 a register back.
constexpr std::size_t kStatusExchangeBytes = 8 + 5 + 2 * sensor::kStatusRegisters;

void Say(const std::string& message) {
    std::cerr << "veltrano-cli: " << message << std::endl;
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Where the messages go: the outbox of a broker connection, or standard output.
class Publisher {
public:
    Publisher(const MonitorSettings& settings, Outbox* outbox)
        : outbox_(outbox), prefix_(settings.topicPrefix),
          portLevel_(PortTopicLevel(settings.port)) {
        for (const auto address : settings.addresses) {
            const std::string topic = SensorTopic(prefix_, portLevel_, address, kStatusLeaf);
            queues_.push_back(outbox_ != nullptr ? outbox_->AddQueue(topic) : 0);
            statusTopics_.push_back(topic);
        }
    }

    void Reading(std::size_t sensor, std::string payload) {
        if (outbox_ != nullptr)
            outbox_->AddReading(queues_[sensor], std::move(payload));
        else
            Print(statusTopics_[sensor] + ' ' + payload + '\n');
    }

    void Retained(std::uint8_t address, std::string_view leaf, std::string payload) {
        const std::string topic = SensorTopic(prefix_, portLevel_, address, leaf);
        if (outbox_ != nullptr)
            outbox_->SetRetained(topic, std::move(payload));
        else
            Print(topic + ' ' + payload + '\n');
    }

    // What a round publishes goes over together at its end.
    std::unique_ptr<Outbox::Hold> Round() {
        return outbox_ != nullptr ? std::make_unique<Outbox::Hold>(*outbox_) : nullptr;
    }

    std::uint64_t Dropped() const {
        std::uint64_t dropped = 0;
        if (outbox_ != nullptr)
            for (const auto queue : queues_)
                dropped += outbox_->Dropped(queue);
        return dropped;
    }

private:
    Outbox* outbox_;
    std::string prefix_;
    std::string portLevel_;
    std::vector<std::size_t> queues_;
    std::vector<std::string> statusTopics_;
};

class BusMonitor {
public:
    BusMonitor(const MonitorSettings& settings, SerialLine& line, Publisher& publisher)
        : settings_(settings), line_(line), publisher_(publisher) {
        for (const auto address : settings.addresses)
            sensors_.emplace_back(address);
    }

    void Run();

private:
    void ReadSensor(std::size_t index);
    void PortLost();
    void Publish(const SensorWatch& sensor, std::vector<SensorWatch::Retained> changes);
    void SayOverrunOnce(Clock::duration round);
    void SayDrops();

    const MonitorSettings& settings_;
    SerialLine& line_;
    Publisher& publisher_;
    std::vector<SensorWatch> sensors_;
    bool lostSaid_ = false;
    bool overrunSaid_ = false;
    std::uint64_t droppedSaid_ = 0;
    Clock::time_point dropsSaidAt_;
    Clock::time_point roundEnd_;
};

void BusMonitor::Publish(const SensorWatch& sensor, std::vector<SensorWatch::Retained> changes) {
    for (auto& change : changes) {
        if (change.leaf == kStateLeaf && sensor.State() != SensorState::PortLost)
            Say(settings_.port + ", address " + HexByte(sensor.Address()) + ": " +
                std::string(StateWord(*sensor.State())));
        publisher_.Retained(sensor.Address(), change.leaf, std::move(change.payload));
    }
}

void BusMonitor::PortLost() {
    if (!lostSaid_)
        Say(settings_.port + ": the port was lost; it is opened again by its name every " +
            FormatDecimal(static_cast<double>(std::max(settings_.interval, 500ms).count()) / 1000) +
            " s");
    lostSaid_ = true;
    for (auto& sensor : sensors_)
        Publish(sensor, sensor.OnPortLost(NowMs()));
}

void BusMonitor::ReadSensor(std::size_t index) {
    SensorWatch& sensor = sensors_[index];
    SensorClient client(line_, sensor.Address());
    try {
        if (!sensor.InfoRead()) {
            const std::string version = client.Version();
            const WorkingParameters parameters = client.Parameters();
            publisher_.Retained(sensor.Address(), kInfoLeaf,
                                InfoJson(version, parameters, NowMs()));
            sensor.SetInfoRead();
        }
        const StatusReading reading = client.Status();
        const std::int64_t now = NowMs();
        // A change of state or alarm goes before the reading that brought it.
        Publish(sensor, sensor.OnReading(reading, now));
        publisher_.Reading(index, StatusJsonLine({now, reading}));
    } catch (const DeviceError& error) {
        if (settings_.verbose)
            Say(settings_.port + ", address " + HexByte(sensor.Address()) + ": " + error.what());
        Publish(sensor, sensor.OnMiss(NowMs()));
    }
}

void BusMonitor::SayOverrunOnce(Clock::duration round) {
    if (overrunSaid_ || round <= settings_.interval)
        return;
    overrunSaid_ = true;
    Say("reading " + std::to_string(sensors_.size()) +
        (sensors_.size() == 1 ? " sensor" : " sensors") + " took " +
        FormatDecimal(static_cast<double>(
                          std::chrono::duration_cast<std::chrono::milliseconds>(round).count()) /
                      1000) +
        " s of the line at " + std::to_string(settings_.baudRate) +
        " bit/s, more than the interval of " +
        FormatDecimal(static_cast<double>(settings_.interval.count()) / 1000) +
        " s: each is read as often as the line allows");
}

// Said when the first reading is dropped, then at most every ten minutes while more go, so a
// night without the broker leaves a handful of lines in the journal, not one a second.
void BusMonitor::SayDrops() {
    const std::uint64_t dropped = publisher_.Dropped();
    if (dropped == droppedSaid_)
        return;
    const auto now = Clock::now();
    if (droppedSaid_ != 0 && now < dropsSaidAt_ + kDropReportPause)
        return;
    Say(droppedSaid_ == 0
            ? "the broker has been away longer than the " + std::to_string(settings_.readingsKept) +
                  " readings a sensor kept for it: the oldest are dropped (" +
                  std::to_string(dropped) + " so far)"
            : std::to_string(dropped) + " readings dropped so far while the broker is away");
    droppedSaid_ = dropped;
    dropsSaidAt_ = now;
}

// Rounds on a fixed schedule: the sensors that answered their last read first, each given the
// whole timeout; then those that did not, each only in the time left before the next round, so
// a sensor that is off costs the others nothing.
void BusMonitor::Run() {
    const auto reopenPause = std::max<Clock::duration>(settings_.interval, 500ms);
    Schedule rounds(Clock::now(), settings_.interval);
    Clock::time_point earliest = Clock::now();
    const auto timeout = line_.Timeout();
    for (;;) {
        const Clock::time_point start = std::max(rounds.Next(Clock::now()), earliest);
        line_.WaitUntil(start);
        const Clock::time_point nextRound = start + settings_.interval;
        if (!line_.IsOpen()) {
            if (!line_.TryReopen()) {
                PortLost();
                earliest = Clock::now() + reopenPause;
                continue;
            }
            Say(settings_.port + ": the port is back");
            lostSaid_ = false;
        }
        std::vector<std::size_t> order(sensors_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_partition(order.begin(), order.end(),
                              [this](std::size_t i) { return sensors_[i].Answering(); });
        const auto round = publisher_.Round();
        try {
            for (const std::size_t index : order) {
                line_.SetTimeout(timeout);
                if (!sensors_[index].Answering()) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        nextRound - Clock::now() - line_.WireTime(kStatusExchangeBytes));
                    if (left < kShortestProbe && settings_.interval > 0ms)
                        continue;
                    if (settings_.interval > 0ms)
                        line_.SetTimeout(std::min(timeout, left));
                }
                ReadSensor(index);
            }
        } catch (const cli::PortLost&) {
            PortLost();
        }
        line_.SetTimeout(timeout);
        SayOverrunOnce(Clock::now() - start);
        SayDrops();
    }
}

} // namespace

int RunMonitor(const MonitorSettings& settings) {
    SerialLine line(settings.port, settings.baudRate, settings.timeout,
                    settings.verbose ? &std::cerr : nullptr);
    line.Open();

    std::unique_ptr<Outbox> outbox;
    std::unique_ptr<MqttClient> client;
    if (settings.broker) {
        outbox = std::make_unique<Outbox>(settings.readingsKept);
        client = std::make_unique<MqttClient>(*settings.broker, *outbox, Say);
        std::string why;
        switch (client->Start(kFirstConnectWait, why)) {
        case MqttClient::Outcome::Connected:
            break;
        case MqttClient::Outcome::Refused:
            Say("broker " + settings.broker->url + " refused the gateway: " + why);
            client->Stop(0ms);
            return kFailure;
        case MqttClient::Outcome::Unreachable:
            // Said by the client; a service goes on and keeps the readings.
            break;
        }
    }
    Publisher publisher(settings, outbox.get());
    BusMonitor monitor(settings, line, publisher);
    try {
        monitor.Run();
    } catch (const Interruption&) {
        // SIGTERM is how a service is stopped: the normal end.
    }
    if (client) {
        const std::size_t undelivered = client->Stop(kStopFlush);
        if (undelivered > 0)
            Say(std::to_string(undelivered) + " readings kept for the broker were not delivered");
    }
    return kSuccess;
}

} // namespace veltrano::cli
