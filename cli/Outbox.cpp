/*
 * Queues sensor readings and the latest value of each retained topic, and hands them to a broker
 * session as far as the window allows. AddReading and SetRetained store a message, and Pump moves
 * what waits into inFlight_, where it stays until Acknowledged removes it. When a session ends,
 * what is still in flight goes back to be sent again on the next one. One mutex guards the shared
 * state; Pump locks it itself, so callers release it first.
 */
#include "cli/Outbox.h"

#include <algorithm>

namespace veltrano::cli {

// Both limits are raised to at least 1: with a window of 0, Pump would never hand anything over.
Outbox::Outbox(std::size_t readingsPerQueue, std::size_t window)
    : readingsPerQueue_(std::max<std::size_t>(readingsPerQueue, 1)),
      window_(std::max<std::size_t>(window, 1)) {}

std::size_t Outbox::AddQueue(std::string topic) {
    const std::lock_guard lock(mutex_);
    queues_.push_back({std::move(topic), {}, 0});
    return queues_.size() - 1;
}

void Outbox::AddReading(std::size_t queue, std::string payload) {
    {
        const std::lock_guard lock(mutex_);
        Queue& target = queues_.at(queue);
        if (target.readings.size() >= readingsPerQueue_) {
            target.readings.pop_front();
            ++target.dropped;
        }
        // A string built by appending holds spare room; a day of readings should not.
        payload.shrink_to_fit();
        target.readings.push_back({nextSequence_++, std::move(payload)});
        // Under a Hold the message stays queued until the end of the Hold calls Pump. Otherwise
        // Pump runs after this block, because it locks the same mutex, which is not recursive.
        if (holds_ > 0)
            return;
    }
    Pump();
}

void Outbox::SetRetained(const std::string& topic, std::string payload) {
    {
        const std::lock_guard lock(mutex_);
        auto [value, inserted] = retained_.try_emplace(topic);
        if (inserted)
            retainedOrder_.push_back(topic);
        value->second = {std::move(payload), true};
        if (holds_ > 0)
            return;
    }
    Pump();
}

void Outbox::SessionStarted(BrokerSession& session) {
    {
        const std::lock_guard lock(mutex_);
        session_ = &session;
        for (auto& [topic, value] : retained_)
            value.waiting = true;
    }
    Pump();
}

void Outbox::SessionEnded() {
    const std::lock_guard lock(mutex_);
    session_ = nullptr;
    // Back to the front of their queues, the newest first, so the oldest ends up in front.
    for (auto handed = inFlight_.rbegin(); handed != inFlight_.rend(); ++handed)
        Return(std::move(handed->second));
    inFlight_.clear();
}

void Outbox::Return(Handed handed) {
    if (handed.queue) {
        auto& readings = queues_[*handed.queue].readings;
        // The sequence number decides the place: 5 coming back to a queue that holds 7 and 9 goes
        // in front of 7.
        const auto place = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) {
            return r.sequence > handed.reading.sequence;
        });
        readings.insert(place, std::move(handed.reading));
        // The bound holds for what comes back too; the oldest goes, as ever.
        Queue& queue = queues_[*handed.queue];
        while (queue.readings.size() > readingsPerQueue_) {
            queue.readings.pop_front();
            ++queue.dropped;
        }
        return;
    }
    // A retained message is sent again only as its topic's latest value.
    retained_[handed.topic].waiting = true;
}

void Outbox::Acknowledged(int messageId) {
    {
        const std::lock_guard lock(mutex_);
        // An id that is no longer recorded, such as one from before SessionEnded, erases nothing.
        inFlight_.erase(messageId);
    }
    Pump();
}

bool Outbox::TakeNext(Handed& next) {
    for (const auto& topic : retainedOrder_) {
        RetainedValue& value = retained_[topic];
        if (value.waiting) {
            value.waiting = false;
            next = {std::nullopt, topic, {0, value.payload}};
            return true;
        }
    }
    // The queues share one run of sequence numbers, so comparing their front readings finds the
    // oldest overall. Fronts of 12, 8 and 10 give the 8, from the queue with index 1.
    Queue* oldest = nullptr;
    std::size_t index = 0;
    for (std::size_t q = 0; q < queues_.size(); ++q) {
        Queue& queue = queues_[q];
        if (!queue.readings.empty() &&
            (oldest == nullptr ||
             queue.readings.front().sequence < oldest->readings.front().sequence)) {
            oldest = &queue;
            index = q;
        }
    }
    if (oldest == nullptr)
        return false;
    next = {index, {}, std::move(oldest->readings.front())};
    oldest->readings.pop_front();
    return true;
}

void Outbox::Pump() {
    const std::lock_guard lock(mutex_);
    // With a window of 20 and 18 messages in flight, two more go over; the loop then ends until an
    // acknowledgement makes room.
    while (session_ != nullptr && inFlight_.size() < window_) {
        Handed next;
        if (!TakeNext(next))
            return;
        const std::string& topic = next.queue ? queues_[*next.queue].topic : next.topic;
        // A message without a queue index is a retained one, hence the last argument.
        const auto id = session_->Publish(topic, next.reading.payload, !next.queue);
        if (!id) {
            // The connection would not take it: it waits for the next one, in its place.
            Return(std::move(next));
            return;
        }
        inFlight_.insert_or_assign(*id, std::move(next));
    }
}

Outbox::Hold::Hold(Outbox& outbox) : outbox_(outbox) {
    const std::lock_guard lock(outbox_.mutex_);
    ++outbox_.holds_;
}

Outbox::Hold::~Hold() {
    {
        const std::lock_guard lock(outbox_.mutex_);
        --outbox_.holds_;
    }
    outbox_.Pump();
}

bool Outbox::Connected() const {
    const std::lock_guard lock(mutex_);
    return session_ != nullptr;
}

std::size_t Outbox::WaitingReadings() const {
    const std::lock_guard lock(mutex_);
    // Readings handed over but not yet acknowledged are not counted here; InFlight counts those,
    // together with the retained messages.
    std::size_t waiting = 0;
    for (const auto& queue : queues_)
        waiting += queue.readings.size();
    return waiting;
}

std::size_t Outbox::InFlight() const {
    const std::lock_guard lock(mutex_);
    return inFlight_.size();
}

bool Outbox::Idle() const {
    const std::lock_guard lock(mutex_);
    if (!inFlight_.empty())
        return false;
    for (const auto& queue : queues_)
        if (!queue.readings.empty())
            return false;
    return std::none_of(retained_.begin(), retained_.end(),
                        [](const auto& value) { return value.second.waiting; });
}

std::uint64_t Outbox::Dropped(std::size_t queue) const {
    const std::lock_guard lock(mutex_);
    return queues_.at(queue).dropped;
}

} // namespace veltrano::cli
