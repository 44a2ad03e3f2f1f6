// The monitor's messages on their way to the broker: order, retained values, the window of
// unacknowledged messages, and what a broken connection gives back.
#include "cli/Outbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace veltrano::testing {
namespace {

using Texts = std::vector<std::string>;

// A connection that keeps what it was handed as "topic payload", retained ones marked, and
// gives ids from 1 as a new client library instance does. It never acknowledges from inside
// Publish, where the outbox holds its lock: the tests do, as the library's thread would.
class FakeSession : public cli::BrokerSession {
public:
    struct Message {
        int id;
        std::string text;
    };

    std::optional<int> Publish(const std::string& topic, std::string_view payload,
                               bool retained) override {
        const std::lock_guard lock(mutex_);
        if (refusals_ > 0) {
            --refusals_;
            return std::nullopt;
        }
        handed_.push_back(
            {nextId_++, topic + ' ' + std::string(payload) + (retained ? " (retained)" : "")});
        changed_.notify_all();
        return handed_.back().id;
    }

    void RefuseNext(int count) {
        const std::lock_guard lock(mutex_);
        refusals_ = count;
    }

    std::size_t Count() const {
        const std::lock_guard lock(mutex_);
        return handed_.size();
    }

    Message At(std::size_t index) const {
        const std::lock_guard lock(mutex_);
        return handed_.at(index);
    }

    Texts Handed() const {
        const std::lock_guard lock(mutex_);
        Texts texts;
        for (const auto& message : handed_)
            texts.push_back(message.text);
        return texts;
    }

    // Waits until more than `count` were handed; false when none came within `limit`.
    bool WaitForMore(std::size_t count, std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return handed_.size() > count; });
    }

    // Acknowledges, in order, what was handed and not yet acknowledged here, including what
    // those acknowledgements make the outbox hand over.
    void AcknowledgeAll(cli::Outbox& outbox) {
        while (acknowledged_ < Count())
            outbox.Acknowledged(At(acknowledged_++).id);
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Message> handed_;
    int nextId_ = 1;
    int refusals_ = 0;
    std::size_t acknowledged_ = 0;
};

TEST(OutboxTest, ReadingsLeaveInTheOrderTheyWereAdded) {
    cli::Outbox outbox(100);
    const auto a = outbox.AddQueue("a");
    const auto b = outbox.AddQueue("b");
    const auto c = outbox.AddQueue("c");
    EXPECT_TRUE(outbox.Idle());
    outbox.AddReading(b, "b0");
    outbox.AddReading(a, "a0");
    outbox.AddReading(c, "c0");
    outbox.AddReading(a, "a1");
    outbox.AddReading(b, "b1");
    EXPECT_EQ(outbox.WaitingReadings(), 5u);
    EXPECT_FALSE(outbox.Connected());
    EXPECT_FALSE(outbox.Idle());

    FakeSession session;
    outbox.SessionStarted(session);
    EXPECT_TRUE(outbox.Connected());
    EXPECT_EQ(session.Handed(), (Texts{"b b0", "a a0", "c c0", "a a1", "b b1"}));
    EXPECT_EQ(outbox.InFlight(), 5u);
    EXPECT_FALSE(outbox.Idle());
    session.AcknowledgeAll(outbox);
    EXPECT_TRUE(outbox.Idle());
    EXPECT_EQ(outbox.WaitingReadings(), 0u);
}

// A subscriber that connects after a change sees the latest state, and a broker that lost its
// retained messages gets them again from the next connection.
TEST(OutboxTest, RetainedGoFirstWithTheirLatestValueOnEveryConnection) {
    cli::Outbox outbox(100, 1);
    const auto a = outbox.AddQueue("a/status");
    outbox.SetRetained("a/state", "online");
    EXPECT_FALSE(outbox.Idle()) << "a stop waits for the last state change as well";
    outbox.AddReading(a, "r0");
    outbox.SetRetained("a/alarm", "stuck");
    outbox.SetRetained("a/state", "no reply");
    EXPECT_FALSE(outbox.Idle());

    FakeSession first;
    outbox.SessionStarted(first);
    first.AcknowledgeAll(outbox);
    // A change while readings wait goes before them.
    outbox.AddReading(a, "r1");
    outbox.AddReading(a, "r2");
    outbox.SetRetained("a/alarm", "clear");
    first.AcknowledgeAll(outbox);
    EXPECT_EQ(first.Handed(),
              (Texts{"a/state no reply (retained)", "a/alarm stuck (retained)", "a/status r0",
                     "a/status r1", "a/alarm clear (retained)", "a/status r2"}));
    EXPECT_TRUE(outbox.Idle());
    outbox.SessionEnded();
    EXPECT_TRUE(outbox.Idle()) << "nothing waits while no connection is there to take it";

    FakeSession second;
    outbox.SessionStarted(second);
    second.AcknowledgeAll(outbox);
    EXPECT_EQ(second.Handed(), (Texts{"a/state no reply (retained)", "a/alarm clear (retained)"}));
    EXPECT_TRUE(outbox.Idle());
}

TEST(OutboxTest, NoMoreThanTheWindowUnacknowledged) {
    constexpr std::size_t kWindow = 3;
    cli::Outbox outbox(100, kWindow);
    const auto a = outbox.AddQueue("a");
    FakeSession session;
    outbox.SessionStarted(session);
    for (int i = 0; i < 10; ++i)
        outbox.AddReading(a, std::to_string(i));
    EXPECT_EQ(session.Handed(), (Texts{"a 0", "a 1", "a 2"}));
    EXPECT_EQ(outbox.InFlight(), kWindow);
    EXPECT_EQ(outbox.WaitingReadings(), 7u);

    // An acknowledgement out of order frees its place as well.
    outbox.Acknowledged(session.At(1).id);
    EXPECT_EQ(session.Count(), 4u);
    EXPECT_EQ(session.At(3).text, "a 3");
    // One of no message handed frees nothing.
    outbox.Acknowledged(99);
    EXPECT_EQ(session.Count(), 4u);
    EXPECT_EQ(outbox.InFlight(), kWindow);

    for (std::size_t next = 0; session.Count() < 10 || outbox.InFlight() > 0; ++next) {
        outbox.Acknowledged(session.At(next).id);
        ASSERT_LE(outbox.InFlight(), kWindow);
    }
    EXPECT_EQ(session.Count(), 10u);
    EXPECT_TRUE(outbox.Idle());
}

// A connection that breaks returns what its broker had not acknowledged; the next sends those
// first, in their order, then what came in between: nothing is lost and nothing acknowledged
// goes twice.
TEST(OutboxTest, WhatABrokenConnectionHadGoesFirstOnTheNext) {
    cli::Outbox outbox(100, 3);
    const auto a = outbox.AddQueue("a");
    const auto b = outbox.AddQueue("b");
    FakeSession first;
    outbox.SessionStarted(first);
    for (const auto& [queue, payload] : std::vector<std::pair<std::size_t, std::string>>{
             {a, "a0"}, {b, "b0"}, {a, "a1"}, {b, "b1"}, {a, "a2"}})
        outbox.AddReading(queue, payload);
    EXPECT_EQ(first.Handed(), (Texts{"a a0", "b b0", "a a1"}));
    outbox.Acknowledged(first.At(0).id); // a0
    outbox.Acknowledged(first.At(3).id); // b1
    EXPECT_EQ(first.Handed(), (Texts{"a a0", "b b0", "a a1", "b b1", "a a2"}));
    // It waits behind the window when the connection breaks: the returned b0 goes before it.
    outbox.AddReading(b, "b2");
    outbox.SessionEnded();
    EXPECT_FALSE(outbox.Connected());
    EXPECT_EQ(outbox.InFlight(), 0u);
    EXPECT_EQ(outbox.WaitingReadings(), 4u);

    outbox.AddReading(a, "a3");
    outbox.AddReading(b, "b3");
    EXPECT_EQ(first.Count(), 5u) << "nothing goes to a connection that ended";

    // Its ids start at 1 again, as the first connection's did.
    FakeSession second;
    outbox.SessionStarted(second);
    EXPECT_EQ(second.Handed(), (Texts{"b b0", "a a1", "a a2"}));
    EXPECT_FALSE(outbox.Idle());
    second.AcknowledgeAll(outbox);
    EXPECT_EQ(second.Handed(), (Texts{"b b0", "a a1", "a a2", "b b2", "a a3", "b b3"}));
    EXPECT_TRUE(outbox.Idle());
}

TEST(OutboxTest, TheBoundDropsTheOldestAndCountsThem) {
    cli::Outbox outbox(3);
    const auto a = outbox.AddQueue("a");
    const auto b = outbox.AddQueue("b");
    for (int i = 0; i < 5; ++i)
        outbox.AddReading(a, std::to_string(i));
    outbox.AddReading(b, "x");
    EXPECT_EQ(outbox.Dropped(a), 2u);
    EXPECT_EQ(outbox.Dropped(b), 0u);
    EXPECT_EQ(outbox.WaitingReadings(), 4u);
    FakeSession session;
    outbox.SessionStarted(session);
    EXPECT_EQ(session.Handed(), (Texts{"a 2", "a 3", "a 4", "b x"}));
}

// Readings a broken connection gives back count against the bound as well: the queue keeps
// the newest, and the oldest, given back or not, are dropped and counted.
TEST(OutboxTest, TheBoundHoldsForWhatABrokenConnectionGivesBack) {
    cli::Outbox outbox(2, 2);
    const auto a = outbox.AddQueue("a");
    FakeSession first;
    outbox.SessionStarted(first);
    for (int i = 0; i < 4; ++i)
        outbox.AddReading(a, std::to_string(i));
    ASSERT_EQ(first.Handed(), (Texts{"a 0", "a 1"}));
    outbox.SessionEnded();
    EXPECT_EQ(outbox.WaitingReadings(), 2u);
    EXPECT_EQ(outbox.Dropped(a), 2u);
    FakeSession second;
    outbox.SessionStarted(second);
    EXPECT_EQ(second.Handed(), (Texts{"a 2", "a 3"}));
}

// A round's messages go over together when it ends, in the order they came.
TEST(OutboxTest, WhatIsAddedDuringAHoldGoesOverWhenItEnds) {
    cli::Outbox outbox(10);
    const auto a = outbox.AddQueue("a");
    FakeSession session;
    outbox.SessionStarted(session);
    {
        const cli::Outbox::Hold round(outbox);
        outbox.SetRetained("a/state", "online");
        outbox.AddReading(a, "a0");
        outbox.AddReading(a, "a1");
        EXPECT_TRUE(session.Handed().empty());
    }
    EXPECT_EQ(session.Handed(), (Texts{"a/state online (retained)", "a a0", "a a1"}));
}

// A client library that will not take a message (its connection just broke) loses nothing:
// the message waits in its place, first of all, for the next try.
TEST(OutboxTest, ARefusedMessageKeepsItsPlace) {
    cli::Outbox outbox(100);
    const auto a = outbox.AddQueue("a");
    const auto b = outbox.AddQueue("b");
    outbox.SetRetained("state", "online");
    outbox.AddReading(a, "a0");
    FakeSession session;
    session.RefuseNext(2);
    outbox.SessionStarted(session);
    outbox.AddReading(b, "b0");
    EXPECT_EQ(session.Count(), 0u);
    EXPECT_EQ(outbox.InFlight(), 0u);
    EXPECT_EQ(outbox.WaitingReadings(), 2u);

    outbox.AddReading(a, "a1");
    EXPECT_EQ(session.Handed(), (Texts{"state online (retained)", "a a0", "b b0", "a a1"}));

    session.RefuseNext(1);
    outbox.AddReading(b, "b1");
    outbox.AddReading(a, "a2");
    EXPECT_EQ(session.Count(), 6u);
    EXPECT_EQ(session.At(4).text, "b b1");
    EXPECT_EQ(session.At(5).text, "a a2");
    session.AcknowledgeAll(outbox);
    EXPECT_TRUE(outbox.Idle());
}

// The polling thread adds while the client library's thread acknowledges and its connection
// breaks now and then: every reading reaches the broker once, in the order it was read.
// Appended, not concatenated: GCC 12 at -O3 takes "s" + string for an overflow.
std::string QueueTopic(int queue) {
    std::string topic(1, 's');
    topic += std::to_string(queue);
    return topic;
}

TEST(OutboxTest, ReadingsFromOneThreadAcknowledgedOnAnother) {
    constexpr int kReadings = 10'000;
    constexpr int kQueues = 3;
    constexpr std::size_t kAcknowledgementsAConnection = 997;
    cli::Outbox outbox(kReadings, 7);
    for (int q = 0; q < kQueues; ++q)
        outbox.AddQueue(QueueTopic(q));
    FakeSession session;
    outbox.SessionStarted(session);

    std::thread polling([&] {
        for (int i = 0; i < kReadings; ++i)
            outbox.AddReading(static_cast<std::size_t>(i % kQueues), std::to_string(i));
    });
    Texts delivered;
    std::size_t next = 0;
    while (delivered.size() < kReadings) {
        if (!session.WaitForMore(next, std::chrono::seconds(20))) {
            ADD_FAILURE() << "nothing handed after " << delivered.size() << " acknowledged";
            break;
        }
        const auto message = session.At(next++);
        outbox.Acknowledged(message.id);
        delivered.push_back(message.text);
        if (delivered.size() % kAcknowledgementsAConnection == 0) {
            outbox.SessionEnded();
            // What the ended connection was handed and did not acknowledge never will be.
            next = session.Count();
            outbox.SessionStarted(session);
        }
    }
    polling.join();

    Texts expected;
    for (int i = 0; i < kReadings; ++i)
        expected.push_back(QueueTopic(i % kQueues) + ' ' + std::to_string(i));
    EXPECT_EQ(delivered, expected);
    EXPECT_TRUE(outbox.Idle());
}

} // namespace
} // namespace veltrano::testing
