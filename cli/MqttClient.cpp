#include "cli/MqttClient.h"

#include "cli/Backoff.h"
#include "cli/MonitorMessages.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

namespace veltrano::cli {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long one turn of the library's loop may wait for the socket. A message handed over, an
// acknowledgement and the broker's data wake it at once; the turn's end only lets a stop be
// noticed, so it may be long: an idle gateway then wakes once a second.
constexpr int kLoopMilliseconds = 1000;
// A broker that accepted the connection but says nothing is given up after this.
constexpr auto kShortestConnackWait = 10s;
// What a stop gives the broker to acknowledge the gateway's "offline".
constexpr auto kOfflineWait = 2s;
// The library's keep-alive must be at least this.
constexpr int kLeastKeepAlive = 5;

// libmosquitto must be set up once, before any thread uses it.
void InitLibraryOnce() {
    static const bool initialised = [] {
        mosquitto_lib_init();
        return true;
    }();
    (void)initialised;
}

struct ClientDeleter {
    void operator()(mosquitto* client) const { mosquitto_destroy(client); }
};
using ClientHandle = std::unique_ptr<mosquitto, ClientDeleter>;

std::string Describe(int code, int error) {
    if (code == MOSQ_ERR_ERRNO)
        return std::system_category().message(error);
    if (code == MOSQ_ERR_EAI)
        return "its host name cannot be resolved";
    std::string reason = mosquitto_strerror(code);
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    return reason;
}

// Whether a failure before the broker accepted the connection says the broker is not there (a
// service tries again) or that it is there and will not take this gateway as configured: the
// wrong user or password, a certificate it does not trust, TLS spoken to a plain listener or
// plain MQTT to a TLS one, which it answers by closing the connection.
MqttClient::Outcome Classify(int code, int error) {
    if (code == MOSQ_ERR_EAI || code == MOSQ_ERR_NO_CONN)
        return MqttClient::Outcome::Unreachable;
    if (code == MOSQ_ERR_ERRNO) {
        switch (error) {
        case ECONNREFUSED:
        case EHOSTUNREACH:
        case ENETUNREACH:
        case ENETDOWN:
        case EHOSTDOWN:
        case ETIMEDOUT:
        case EADDRNOTAVAIL:
        case EAGAIN:
        case EINTR:
            return MqttClient::Outcome::Unreachable;
        default:
            break;
        }
    }
    return MqttClient::Outcome::Refused;
}

} // namespace

// The outbox's view of one connection.
class MqttClient::Session : public BrokerSession {
public:
    explicit Session(mosquitto* client) : client_(client) {}

    std::optional<int> Publish(const std::string& topic, std::string_view payload,
                               bool retained) override {
        int id = 0;
        const int code = mosquitto_publish(client_, &id, topic.c_str(),
                                           static_cast<int>(payload.size()), payload.data(),
                                           /*qos=*/1, retained);
        if (code != MOSQ_ERR_SUCCESS)
            return std::nullopt;
        return id;
    }

private:
    mosquitto* client_;
};

// What the library's callbacks tell the attempt that runs on the same thread.
struct CallbackState {
    MqttClient* owner = nullptr;
    Outbox* outbox = nullptr;
    std::optional<int> connack;
    // The library's own words for the last error, such as OpenSSL's reason for a failed
    // handshake, which its error codes do not carry.
    std::string lastError;
};

MqttClient::MqttClient(BrokerSettings settings, Outbox& outbox,
                       std::function<void(std::string)> say)
    : settings_(std::move(settings)), outbox_(outbox), say_(std::move(say)) {
    InitLibraryOnce();
    settings_.keepAlive = std::max(settings_.keepAlive, std::chrono::seconds(kLeastKeepAlive));
}

MqttClient::~MqttClient() {
    Stop(0ms);
}

MqttClient::Outcome MqttClient::Start(std::chrono::milliseconds wait, std::string& why) {
    outbox_.SetRetained(settings_.stateTopic, std::string(kGatewayOnline));
    thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [this] { return firstOutcome_.has_value(); });
    if (!firstOutcome_) {
        why = "no answer yet";
        return Outcome::Unreachable;
    }
    why = firstWhy_;
    return *firstOutcome_;
}

std::size_t MqttClient::Stop(std::chrono::milliseconds flush) {
    {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable())
            return outbox_.WaitingReadings() + outbox_.InFlight();
        stopping_ = true;
        flushUntil_ = Clock::now() + flush;
    }
    changed_.notify_all();
    // A connection being made to a host that does not answer blocks in the library until the
    // system gives up; the gateway does not wait for that to stop.
    std::unique_lock lock(mutex_);
    const bool ended =
        changed_.wait_for(lock, flush + kOfflineWait + 3s, [this] { return finished_; });
    lock.unlock();
    if (ended)
        thread_.join();
    else
        thread_.detach();
    return outbox_.WaitingReadings() + outbox_.InFlight();
}

bool MqttClient::Report(Outcome outcome, const std::string& why) {
    {
        const std::lock_guard lock(mutex_);
        if (firstOutcome_)
            return false;
        firstOutcome_ = outcome;
        firstWhy_ = why;
    }
    changed_.notify_all();
    return true;
}

bool MqttClient::Sleep(Clock::time_point until) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, until, [this] { return stopping_; });
    return !stopping_;
}

void MqttClient::Run() {
    Backoff backoff;
    std::string lastSaid;
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_)
                break;
        }
        CallbackState state{this, &outbox_, std::nullopt, {}};
        ClientHandle client(
            mosquitto_new(settings_.clientId.c_str(), /*clean_session=*/true, &state));
        if (!client) {
            Report(Outcome::Refused, "the MQTT client cannot be made");
            break;
        }
        bool connected = false;
        const Attempt attempt = Connect(client.get(), connected);
        client.reset();
        if (connected) {
            backoff.Reset();
            lastSaid.clear();
        } else if (attempt.failure && Report(*attempt.failure, attempt.why) &&
                   *attempt.failure == Outcome::Refused) {
            // Start's caller says it, and ends the program.
            lastSaid = "broker " + settings_.url + ": " + attempt.why;
        }
        {
            const std::lock_guard lock(mutex_);
            if (stopping_)
                break;
        }
        const auto retry = backoff.Next();
        const auto seconds = retry.count();
        const std::string said = connected ? "the connection to the broker " + settings_.url +
                                                 " was lost (" + attempt.why + ")"
                                           : "broker " + settings_.url + ": " + attempt.why;
        // A broker away for a night is said once, not at every attempt.
        if (said != lastSaid)
            say_(said + "; readings are kept and it is tried again in " + std::to_string(seconds) +
                 " s" + (retry < Backoff::kLongest ? ", then less often" : ""));
        lastSaid = said;
        if (!Sleep(Clock::now() + retry))
            break;
    }
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

MqttClient::Attempt MqttClient::Connect(mosquitto* client, bool& connected) {
    auto& state = *static_cast<CallbackState*>(mosquitto_userdata(client));
    mosquitto_threaded_set(client, true);
    mosquitto_connect_callback_set(client, [](mosquitto*, void* data, int code) {
        static_cast<CallbackState*>(data)->connack = code;
    });
    mosquitto_publish_callback_set(client, [](mosquitto*, void* data, int id) {
        static_cast<CallbackState*>(data)->outbox->Acknowledged(id);
    });
    mosquitto_log_callback_set(client, [](mosquitto*, void* data, int level, const char* text) {
        if ((level & MOSQ_LOG_ERR) != 0 && text != nullptr)
            static_cast<CallbackState*>(data)->lastError = text;
    });
    const auto describe = [&state](int code, int error) {
        std::string reason = Describe(code, error);
        if (code == MOSQ_ERR_TLS && !state.lastError.empty())
            reason += " (" + state.lastError + ")";
        return reason;
    };
    const std::string offline(kGatewayOffline);
    mosquitto_will_set(client, settings_.stateTopic.c_str(), static_cast<int>(offline.size()),
                       offline.data(), 1, true);
    if (settings_.user)
        mosquitto_username_pw_set(client, settings_.user->c_str(),
                                  settings_.password ? settings_.password->c_str() : nullptr);
    if (settings_.address.tls) {
        const auto orNull = [](const std::string& path) {
            return path.empty() ? nullptr : path.c_str();
        };
        const int code = mosquitto_tls_set(
            client, orNull(settings_.caFile), settings_.caFile.empty() ? "/etc/ssl/certs" : nullptr,
            orNull(settings_.certFile), orNull(settings_.keyFile), nullptr);
        if (code != MOSQ_ERR_SUCCESS)
            return {Outcome::Refused, "the TLS files cannot be used: " + Describe(code, errno)};
    }

    const int code =
        mosquitto_connect(client, settings_.address.host.c_str(), settings_.address.port,
                          static_cast<int>(settings_.keepAlive.count()));
    const int error = errno;
    if (code != MOSQ_ERR_SUCCESS)
        return {Classify(code, error), describe(code, error)};

    Session session(client);
    const auto connackBy =
        Clock::now() + std::max<Clock::duration>(settings_.keepAlive, kShortestConnackWait);
    for (;;) {
        const int loop = mosquitto_loop(client, kLoopMilliseconds, 1);
        const int loopError = errno;
        if (state.connack && !connected) {
            if (*state.connack != 0)
                return {Outcome::Refused, std::string("the broker refused the connection: ") +
                                              mosquitto_connack_string(*state.connack)};
            connected = true;
            Report(Outcome::Connected, {});
            say_("connected to the broker " + settings_.url);
            outbox_.SessionStarted(session);
        }
        if (loop != MOSQ_ERR_SUCCESS) {
            if (connected) {
                outbox_.SessionEnded();
                return {std::nullopt, describe(loop, loopError)};
            }
            // The broker took the connection and closed it without a word: it does not speak
            // MQTT this way (a TLS listener) or will not have this client (no certificate).
            return {Classify(loop, loopError) == Outcome::Unreachable ? Outcome::Unreachable
                                                                      : Outcome::Refused,
                    loop == MOSQ_ERR_CONN_LOST
                        ? "the broker closed the connection without accepting it: it may "
                          "expect TLS (mqtts://) or a client certificate"
                        : describe(loop, loopError)};
        }
        if (!connected && Clock::now() > connackBy)
            return {Outcome::Unreachable, "the broker does not answer the connection request"};
        bool stopping = false;
        {
            const std::lock_guard lock(mutex_);
            stopping = stopping_;
        }
        if (stopping) {
            if (connected) {
                FinishOnline(client, session);
                outbox_.SessionEnded();
            }
            return {};
        }
    }
}

// A gateway that is stopped says so itself: the broker publishes the last will only for a
// connection that breaks.
void MqttClient::FinishOnline(mosquitto* client, Session&) {
    Clock::time_point flushUntil;
    {
        const std::lock_guard lock(mutex_);
        flushUntil = flushUntil_;
    }
    while (!outbox_.Idle() && Clock::now() < flushUntil)
        if (mosquitto_loop(client, kLoopMilliseconds, 1) != MOSQ_ERR_SUCCESS)
            return;
    outbox_.SetRetained(settings_.stateTopic, std::string(kGatewayOffline));
    const auto offlineBy = Clock::now() + kOfflineWait;
    while (outbox_.InFlight() > 0 && Clock::now() < offlineBy)
        if (mosquitto_loop(client, kLoopMilliseconds, 1) != MOSQ_ERR_SUCCESS)
            return;
    mosquitto_disconnect(client);
    for (int turn = 0; turn < 5; ++turn)
        if (mosquitto_loop(client, kLoopMilliseconds, 1) != MOSQ_ERR_SUCCESS)
            break;
}

} // namespace veltrano::cli
