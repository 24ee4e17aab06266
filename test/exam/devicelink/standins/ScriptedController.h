#pragma once
// A stand-in for the controller's command port on loopback: accepts one
// client at a time, records every request byte and answers each request
// from a script of reactions (by default RE_RECEIVED, then RE_SUCCESS).
#include "LoopbackPort.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// One thing the stand-in does after a request.
struct Step {
    enum class Kind { send, pause, gate, close };
    Kind kind = Kind::send;
    std::string word;      // answer word (send)
    bool leadInOk = true;  // false: the lead-in bytes are zeroed
    Bytes payload;         // announced and sent after the header
    std::size_t from = 0;  // part of the answer bytes to send
    std::size_t to = SIZE_MAX;
    int ms = 0;  // pause

    static Step of(Kind kind) {
        Step s;
        s.kind = kind;
        return s;
    }
    static Step answer(std::string word) {
        Step s;
        s.word = std::move(word);
        return s;
    }
    static Step badLeadIn(std::string word = "RE_SUCCESS") {
        Step s = answer(std::move(word));
        s.leadInOk = false;
        return s;
    }
    static Step withPayload(std::string word, Bytes payload) {
        Step s = answer(std::move(word));
        s.payload = std::move(payload);
        return s;
    }
    static Step part(std::string word, std::size_t from, std::size_t to) {
        Step s = answer(std::move(word));
        s.from = from;
        s.to = to;
        return s;
    }
    static Step pause(int ms) {
        Step s = of(Kind::pause);
        s.ms = ms;
        return s;
    }
    // Waits until the test opens the gate.
    static Step gate() { return of(Kind::gate); }
    static Step close() { return of(Kind::close); }
};
using Reaction = std::vector<Step>;

Reaction receivedThenSuccess();
// The 32-byte answer to `request` carrying `word` (number and reserved field
// copied, as the controller does).
Bytes answerTo(const Bytes& request, const std::string& word, std::uint32_t payloadLength = 0);

class ScriptedController {
public:
    explicit ScriptedController(bool listening = true);
    ~ScriptedController();
    ScriptedController(const ScriptedController&) = delete;
    ScriptedController& operator=(const ScriptedController&) = delete;

    std::uint16_t port() const { return port_.port(); }

    // The next requests take these reactions in order; later ones the
    // default.
    void script(std::vector<Reaction> reactions);
    void setDefault(Reaction reaction);
    void openGate();

    // Applied by the stand-in's thread; return once in effect.
    void listen();
    void stopListening();

    std::size_t requestCount() const;
    std::vector<Bytes> requests() const;
    Bytes request(std::size_t index) const;
    std::vector<Clock::time_point> requestTimes() const;
    // When the reaction to each request had been carried out (its last
    // answer written).
    std::vector<Clock::time_point> reactionEndTimes() const;
    std::size_t connectionCount() const;
    // When each client was accepted.
    std::vector<Clock::time_point> connectionTimes() const;

    bool waitForRequests(std::size_t count, int timeoutMs) const;
    bool waitForConnections(std::size_t count, int timeoutMs) const;

private:
    void run();
    void applyListening();
    void acceptClient();
    void readClient();
    void closeClient();
    void handleRequests();
    void react(const Bytes& request, const Reaction& reaction);
    void sendAll(const Bytes& bytes);
    void wake();

    LoopbackPort port_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int client_ = -1;
    Bytes pending_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stop_ = false;
    bool wantListening_ = true;
    bool listening_ = false;
    int gatesOpened_ = 0;
    int gatesPassed_ = 0;
    std::deque<Reaction> script_;
    Reaction default_;
    std::vector<Bytes> requests_;
    std::vector<Clock::time_point> requestTimes_;
    std::vector<Clock::time_point> reactionEndTimes_;
    std::size_t connections_ = 0;
    std::vector<Clock::time_point> connectionTimes_;

    std::thread thread_;
};

}  // namespace standin
