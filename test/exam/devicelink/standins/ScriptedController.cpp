/*
 * Plays a controller on a loopback port: it cuts the received bytes into requests, records each
 * one and answers it with the next scripted reaction, or with the default when the script is
 * empty. One thread does the socket work and finishes a reaction before it polls again. Callers
 * share flags, script and records with it under the mutex; a byte in the pipe ends its poll, and
 * changed_ ends waits on both sides. The client socket and its pending bytes belong to the thread
 * and are touched without the lock.
 */
#include "ScriptedController.h"

#include "linkwire/LinkWire.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace standin {

Reaction receivedThenSuccess() { return {Step::answer("RE_RECEIVED"), Step::answer("RE_SUCCESS")}; }

// Starts from the request's own header, so fields other than command and length come back as they
// were sent. A request shorter than a header leaves zeros in the rest.
Bytes answerTo(const Bytes& request, const std::string& word, std::uint32_t payloadLength) {
    Bytes answer(linkwire::kHeaderSize, 0);
    std::copy_n(request.begin(), std::min<std::size_t>(request.size(), linkwire::kHeaderSize), answer.begin());
    std::fill(answer.begin() + linkwire::kOffsetCommand,
              answer.begin() + linkwire::kOffsetCommand + linkwire::kCommandSize, 0);
    // Copies at most kCommandSize - 1 characters into the cleared field, so it ends in a zero byte
    // and keeps nothing of the request's command.
    std::memcpy(answer.data() + linkwire::kOffsetCommand, word.data(),
                std::min(word.size(), linkwire::kCommandSize - 1));
    linkwire::writeU32(answer.data() + linkwire::kOffsetLength, payloadLength);
    return answer;
}

ScriptedController::ScriptedController(bool listening) : wantListening_(listening), default_(receivedThenSuccess()) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    // Opened before the thread starts, so a client can connect as soon as the constructor returns;
    // the kernel queues it until the thread accepts.
    if (listening) {
        port_.listen();
        listening_ = true;
    }
    thread_ = std::thread([this] { run(); });
}

ScriptedController::~ScriptedController() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // Both signals are needed: changed_ ends a pause or gate inside a reaction, the pipe byte ends
    // a poll.
    changed_.notify_all();
    wake();
    thread_.join();
    closeClient();
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

void ScriptedController::wake() {
    const char byte = 1;
    // A write that fails on a full pipe does no harm, as the bytes already in it wake the thread.
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
}

void ScriptedController::script(std::vector<Reaction> reactions) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& r : reactions) script_.push_back(std::move(r));
}

void ScriptedController::setDefault(Reaction reaction) {
    std::lock_guard<std::mutex> lock(mutex_);
    default_ = std::move(reaction);
}

void ScriptedController::openGate() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted, so that a gate opened early is not lost: with 1 opened and 0 passed the next
        // gate lets the thread through at once, and the one after it waits again.
        ++gatesOpened_;
    }
    changed_.notify_all();
}

void ScriptedController::listen() {
    std::unique_lock<std::mutex> lock(mutex_);
    wantListening_ = true;
    wake();
    // The thread changes the listening state only between reactions, so this can wait as long as a
    // reaction stands at a closed gate.
    changed_.wait(lock, [this] { return listening_ || stop_; });
}

// Closes only the listening socket; a client already accepted stays connected.
void ScriptedController::stopListening() {
    std::unique_lock<std::mutex> lock(mutex_);
    wantListening_ = false;
    wake();
    changed_.wait(lock, [this] { return !listening_ || stop_; });
}

std::size_t ScriptedController::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

std::vector<Bytes> ScriptedController::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

Bytes ScriptedController::request(std::size_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return index < requests_.size() ? requests_[index] : Bytes{};
}

std::vector<Clock::time_point> ScriptedController::requestTimes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestTimes_;
}

std::vector<Clock::time_point> ScriptedController::reactionEndTimes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reactionEndTimes_;
}

std::size_t ScriptedController::connectionCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

std::vector<Clock::time_point> ScriptedController::connectionTimes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connectionTimes_;
}

bool ScriptedController::waitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // A request is recorded before its reaction starts, so this can return while a gate still
    // holds the answer back.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
}

bool ScriptedController::waitForConnections(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return connections_ >= count; });
}

void ScriptedController::applyListening() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (wantListening_ && !listening_) port_.listen();
    if (!wantListening_ && listening_) port_.stopListening();
    // Changed under the same lock as the socket itself, so waiting callers see the new state only
    // once the port is in it.
    listening_ = wantListening_;
    changed_.notify_all();
}

void ScriptedController::run() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
        }
        applyListening();
        pollfd fds[3] = {{wakeRead_, POLLIN, 0}, {port_.listenFd(), POLLIN, 0}, {client_, POLLIN, 0}};
        ::poll(fds, 3, -1);
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) acceptClient();
        // The client may have been replaced just above, and then the old poll result must not
        // count for the new one. The numbers differ because the old socket is still open during
        // accept4.
        if (fds[2].fd >= 0 && fds[2].fd == client_ && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) readClient();
    }
}

void ScriptedController::acceptClient() {
    const int fd = ::accept4(port_.listenFd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Like the controller: one client at a time; a new one replaces it.
    closeClient();
    // readClient() reads until the kernel has nothing left, which needs a non-blocking socket.
    prepareClientSocket(fd);
    client_ = fd;
    std::lock_guard<std::mutex> lock(mutex_);
    ++connections_;
    connectionTimes_.push_back(Clock::now());
    changed_.notify_all();
}

void ScriptedController::closeClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
    // Part of a request from this client must not be joined to the next client's bytes.
    pending_.clear();
}

void ScriptedController::readClient() {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
        if (n > 0) {
            pending_.insert(pending_.end(), buffer, buffer + n);
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // Requests that arrived whole before the end of the stream are still recorded and
            // reacted to.
            handleRequests();
            closeClient();
            return;
        }
        if (errno != EINTR) break;
    }
    handleRequests();
}

void ScriptedController::handleRequests() {
    while (client_ >= 0 && pending_.size() >= linkwire::kHeaderSize) {
        std::size_t size = linkwire::kHeaderSize;
        if (linkwire::hasLeadIn(pending_.data())) {
            const std::uint32_t length = linkwire::payloadLength(pending_.data());
            // A payload length of 8 makes the request kHeaderSize + 8 bytes, and it stays pending
            // until all have arrived. A length above kMaxPayload is not waited for: everything
            // pending becomes one request.
            size = length > linkwire::kMaxPayload ? pending_.size() : linkwire::kHeaderSize + length;
            if (pending_.size() < size) return;
        }
        Bytes request(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(size));
        // Removed before the reaction runs, since a close step clears pending_.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(size));
        Reaction reaction;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
            requestTimes_.push_back(Clock::now());
            if (!script_.empty()) {
                reaction = std::move(script_.front());
                script_.pop_front();
            } else {
                reaction = default_;
            }
        }
        changed_.notify_all();
        // Called without the lock, because the steps take the mutex themselves.
        react(request, reaction);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            reactionEndTimes_.push_back(Clock::now());
        }
        changed_.notify_all();
    }
}

void ScriptedController::react(const Bytes& request, const Reaction& reaction) {
    for (const Step& step : reaction) {
        switch (step.kind) {
        case Step::Kind::send: {
            Bytes answer = answerTo(request, step.word, static_cast<std::uint32_t>(step.payload.size()));
            if (!step.leadInOk) std::fill_n(answer.begin(), linkwire::kLeadInSize, 0);
            answer.insert(answer.end(), step.payload.begin(), step.payload.end());
            // Cuts a piece out of header and payload together: from 0 and to 10 sends the first
            // ten bytes, and a later step from 10 can send the rest. An empty range sends nothing.
            const std::size_t to = std::min(step.to, answer.size());
            if (step.from < to) {
                sendAll(Bytes(answer.begin() + static_cast<std::ptrdiff_t>(step.from),
                              answer.begin() + static_cast<std::ptrdiff_t>(to)));
            }
            break;
        }
        case Step::Kind::pause: {
            std::unique_lock<std::mutex> lock(mutex_);
            // Other notifications do not shorten the pause; only stop_ does.
            changed_.wait_for(lock, std::chrono::milliseconds(step.ms), [this] { return stop_; });
            break;
        }
        case Step::Kind::gate: {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || gatesOpened_ > gatesPassed_; });
            ++gatesPassed_;
            break;
        }
        // Drops the remaining steps, and handleRequests() ends its loop because client_ is now -1.
        case Step::Kind::close: closeClient(); return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
    }
}

void ScriptedController::sendAll(const Bytes& bytes) {
    std::size_t sent = 0;
    while (client_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process.
        const ssize_t n = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            // With the send buffer full, waits up to a second for room and then tries the unsent
            // rest again.
            pollfd fd{client_, POLLOUT, 0};
            ::poll(&fd, 1, 1000);
        } else {
            return;
        }
    }
}

}  // namespace standin
