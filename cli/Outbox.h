#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano::cli {

// A connection to the broker, as the outbox needs it.
class BrokerSession {
public:
    virtual ~BrokerSession() = default;
    // Hands one QoS 1 message to the client library: the id its acknowledgement will carry, or
    // nothing when the connection does not take it.
    virtual std::optional<int> Publish(const std::string& topic, std::string_view payload,
                                       bool retained) = 0;
};

// The messages of a gateway on their way to the broker, kept by the program itself so that a
// broker that is away for a day loses nothing a person could miss, in a memory that is bounded
// and accounted for:
//
// - Readings wait in one queue a sensor, at most `readingsPerQueue` each (a day at 1 Hz, by
//   default); past that the oldest goes and is counted. They leave oldest first, and a reading
//   handed to a connection that broke before the broker acknowledged it goes again, in its
//   place, on the next: so they reach the broker in the order they were read, before newer
//   ones.
// - Retained messages keep only their latest value a topic, and go first on every new
//   connection, so a broker that lost its retained messages gets them again.
// - At most `window` messages are handed and not yet acknowledged, so a long backlog does not
//   all move into the client library at once, and a broken connection returns few.
//
// Each connection starts with nothing of the last one in the client library: what was not
// acknowledged is the outbox's alone to send again. A message can reach the broker twice only
// when the connection broke after the broker took it and before its acknowledgement came back,
// which QoS 1 allows.
//
// Safe to use from the polling thread and the client library's thread; one lock is held while a
// message is handed over, so an acknowledgement can never overtake the record of its handing.
class Outbox {
public:
    static constexpr std::size_t kDefaultWindow = 20;

    explicit Outbox(std::size_t readingsPerQueue, std::size_t window = kDefaultWindow);

    // A queue of readings for one topic; its index.
    std::size_t AddQueue(std::string topic);
    void AddReading(std::size_t queue, std::string payload);
    // One still waiting for the same topic is replaced.
    void SetRetained(const std::string& topic, std::string payload);

    // The session stays in use until SessionEnded.
    void SessionStarted(BrokerSession& session);
    void SessionEnded();
    void Acknowledged(int messageId);
    // Hands waiting messages to the session while the window has room.
    void Pump();

    // While a Hold lasts, what is added waits, and goes over together when the last Hold ends:
    // the messages of a round of reads then wake the client library's thread once, not once
    // each, which is most of what publishing costs a gateway.
    class Hold {
    public:
        explicit Hold(Outbox& outbox);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Outbox& outbox_;
    };

    bool Connected() const;
    std::size_t WaitingReadings() const;
    std::size_t InFlight() const;
    bool Idle() const;
    // Readings of a queue dropped past the bound since the start.
    std::uint64_t Dropped(std::size_t queue) const;

private:
    struct Reading {
        std::uint64_t sequence;
        std::string payload;
    };
    struct Queue {
        std::string topic;
        std::deque<Reading> readings;
        std::uint64_t dropped = 0;
    };
    struct RetainedValue {
        std::string payload;
        bool waiting = true;
    };
    struct Handed {
        std::optional<std::size_t> queue; // a reading; otherwise a retained message
        std::string topic;                // of a retained message
        Reading reading;
    };

    // The next message to hand over, taken out of its queue or marked as handed; false when
    // none waits.
    bool TakeNext(Handed& next);
    void Return(Handed handed);

    mutable std::mutex mutex_;
    std::size_t readingsPerQueue_;
    std::size_t window_;
    std::vector<Queue> queues_;
    std::map<std::string, RetainedValue> retained_;
    std::vector<std::string> retainedOrder_; // first set first
    std::map<int, Handed> inFlight_;
    BrokerSession* session_ = nullptr;
    std::uint64_t nextSequence_ = 0;
    int holds_ = 0;
};

} // namespace veltrano::cli
