#pragma once

#include "cli/BrokerUrl.h"
#include "cli/Outbox.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct mosquitto;

namespace veltrano::cli {

struct BrokerSettings {
    std::string url; // as given, for messages
    BrokerUrl address;
    std::string clientId;
    std::chrono::seconds keepAlive{30};
    std::string caFile; // empty: the system's CA certificates
    std::string certFile;
    std::string keyFile;
    std::optional<std::string> user;
    std::optional<std::string> password;
    // The gateway's own state: "online" while connected, the last will "offline".
    std::string stateTopic;
};

// The gateway's connection to the broker through libmosquitto, the Eclipse Mosquitto client
// library, on a thread of its own: connecting (TLS, user and password, the last will), keeping
// the connection alive, and handing the outbox's messages over at QoS 1. A connection that
// breaks or cannot be made is tried again after 1 s, then 2, 4, ... up to 30 s, for as long as
// the program runs.
//
// Every attempt starts with a new client instance, clean session: what the last connection had
// not got acknowledged is sent again from the outbox, never also by the library.
class MqttClient {
public:
    enum class Outcome { Connected, Unreachable, Refused };

    // `say` gets what a person running the gateway should know (connected, lost, refused), as a
    // line without the program's name; it is called from the client's thread.
    MqttClient(BrokerSettings settings, Outbox& outbox, std::function<void(std::string)> say);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // Starts connecting and waits for the first attempt's outcome, at most `wait`; a broker that
    // has not answered by then counts as unreachable. `why` gets the reason of a failure.
    Outcome Start(std::chrono::milliseconds wait, std::string& why);

    // Gives the outbox up to `flush` to deliver what it holds, publishes the gateway's
    // "offline" and disconnects. Returns the number of readings that were not delivered.
    std::size_t Stop(std::chrono::milliseconds flush);

private:
    class Session;
    struct Attempt {
        std::optional<Outcome> failure; // nothing when it ended after being connected
        std::string why;
    };

    void Run();
    Attempt Connect(mosquitto* client, bool& connected);
    // True when this was the first attempt's outcome, which Start hands to the caller to say.
    bool Report(Outcome outcome, const std::string& why);
    // Waits until `until` or a stop; false once a stop was asked for.
    bool Sleep(std::chrono::steady_clock::time_point until);
    void FinishOnline(mosquitto* client, Session& session);

    BrokerSettings settings_;
    Outbox& outbox_;
    std::function<void(std::string)> say_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Outcome> firstOutcome_;
    std::string firstWhy_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point flushUntil_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace veltrano::cli
