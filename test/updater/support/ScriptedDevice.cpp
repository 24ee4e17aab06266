/*
 * Plays the device's end of the link on a pseudo-terminal: one thread polls the master side, cuts
 * the incoming bytes into packets, records each and writes back the chunks the current script
 * returns. The free functions build wire packets and the ready-made replies that scripts are put
 * together from. mutex_ guards the script, the flags and the record, while writeMutex_ covers
 * sending and closing; the two are not held together. Two eventfds wake the thread out of its
 * poll, one to end it and one to have it close the master.
 */
#include "ScriptedDevice.h"

#include <memory>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>

#include "linkwire/CommandWords.h"
#include "linkwire/LinkWire.h"
#include "linkwire/SubCommandWords.h"

namespace updatertest {
namespace {

// The buffer starts as zeros, so a word shorter than its field is zero-padded, as fieldText()
// expects. length is only written into the header; the caller appends the payload.
Bytes header(const char* word, std::uint16_t number, std::uint32_t reserved, std::size_t length) {
    Bytes h(linkwire::kHeaderSize, 0);
    linkwire::setLeadIn(h.data());
    linkwire::writeU16(h.data() + linkwire::kOffsetNumber, number);
    if (word) std::memcpy(h.data() + linkwire::kOffsetCommand, word, std::strlen(word));
    linkwire::writeU32(h.data() + linkwire::kOffsetReserved, reserved);
    linkwire::writeU32(h.data() + linkwire::kOffsetLength, static_cast<std::uint32_t>(length));
    return h;
}

std::string fieldText(const std::uint8_t* field) {
    // A word that fills the whole field has no closing zero, so the scan is bounded by the field's
    // size.
    std::size_t n = 0;
    while (n < linkwire::kCommandSize && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

// size must be at least kHeaderSize: the header fields are read unchecked and the payload begins
// right behind them.
Received parse(const std::uint8_t* bytes, std::size_t size) {
    Received r;
    r.bytes.assign(bytes, bytes + size);
    r.command = fieldText(bytes + linkwire::kOffsetCommand);
    r.number = linkwire::readU16(bytes + linkwire::kOffsetNumber);
    r.reserved = linkwire::readU32(bytes + linkwire::kOffsetReserved);
    r.payload.assign(bytes + linkwire::kHeaderSize, bytes + size);
    if (r.command == linkwire::command::word(linkwire::command::DATA_TRANSFER) &&
        r.payload.size() >= linkwire::kHeaderSize) {
        const std::uint8_t* s = r.payload.data();
        r.hasSub = true;
        r.sub = fieldText(s + linkwire::kOffsetCommand);
        r.subNumber = linkwire::readU16(s + linkwire::kOffsetNumber);
        r.subReserved = linkwire::readU32(s + linkwire::kOffsetReserved);
        // The inner length is cut to what really came: if it says 100 and 40 bytes follow the
        // inner header, subPayload gets 40. Bytes beyond the stated length stay in payload only.
        const std::size_t length =
            std::min<std::size_t>(linkwire::payloadLength(s), r.payload.size() - linkwire::kHeaderSize);
        r.subPayload.assign(s + linkwire::kHeaderSize, s + linkwire::kHeaderSize + length);
    }
    return r;
}

}  // namespace

Bytes linkPacket(int command, std::uint16_t number, const Bytes& payload, std::uint32_t reserved) {
    Bytes p = header(linkwire::command::word(command), number, reserved, payload.size());
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

Bytes subPacket(int subcommand, std::uint32_t reserved, const Bytes& payload, std::uint16_t number) {
    Bytes p = header(linkwire::subcommand::word(subcommand), number, reserved, payload.size());
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// number goes to the outer packet and reserved to the inner one; the inner number and the outer
// reserved stay 0.
Bytes dataTransfer(int subcommand, std::uint32_t reserved, const Bytes& payload, std::uint16_t number) {
    return linkPacket(linkwire::command::DATA_TRANSFER, number, subPacket(subcommand, reserved, payload));
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Reply receivedThenSuccess(const Received& packet) {
    return {{concat({linkPacket(linkwire::command::RE_RECEIVED, packet.number),
                     linkPacket(linkwire::command::RE_SUCCESS, packet.number)})}};
}

Reply receivedThenSuccessApart(const Received& packet) {
    return {{linkPacket(linkwire::command::RE_RECEIVED, packet.number)},
            {linkPacket(linkwire::command::RE_SUCCESS, packet.number), 20}};
}

// The pauses add up: the first 8 bytes go out 20 ms after RE_RECEIVED, the other 24 another 20 ms
// later.
Reply headerSplit(const Received& packet) {
    const Bytes success = linkPacket(linkwire::command::RE_SUCCESS, packet.number);
    return {{linkPacket(linkwire::command::RE_RECEIVED, packet.number)},
            {Bytes(success.begin(), success.begin() + 8), 20},
            {Bytes(success.begin() + 8, success.end()), 20}};
}

Reply answerWith(int command, const Received& packet) { return {{linkPacket(command, packet.number)}}; }

Script plinthLike(const std::string& deviceInfo) {
    return [deviceInfo](const Received& packet, int) {
        Reply reply = receivedThenSuccess(packet);
        // The device info follows as a packet of its own, numbered 0, 5 ms after the two answers.
        if (packet.hasSub && packet.sub == linkwire::subcommand::word(linkwire::subcommand::GET_DEVINFO))
            reply.push_back({dataTransfer(linkwire::subcommand::SET_DEVINFO, 0, text(deviceInfo)), 5});
        return reply;
    };
}

Script refusesThePictureOnTheResend(const std::string& deviceInfo) {
    // The device's thread answers from copies of the script: the count is
    // shared by them.
    auto refusals = std::make_shared<int>(0);
    return [refusals, answer = plinthLike(deviceInfo)](const Received& packet, int index) {
        // The first SET_IMG packet numbered 2 gets RE_SYNTAX_ERROR, the next such packet and those
        // after it RE_FAIL. Other packets get the ordinary answer.
        if (packet.hasSub && packet.sub == linkwire::subcommand::word(linkwire::subcommand::SET_IMG) &&
            packet.number == 2)
            return answerWith((*refusals)++ == 0 ? linkwire::command::RE_SYNTAX_ERROR : linkwire::command::RE_FAIL,
                              packet);
        return answer(packet, index);
    };
}

ScriptedDevice::ScriptedDevice(Script script) : script_(std::move(script)) {
    stopFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    hangUpFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The eventfds must exist before the thread starts, since it polls them at once. Without a
    // working terminal no thread runs, which is why joinable() is asked elsewhere.
    if (end_.ok()) thread_ = std::thread([this] { serve(); });
}

ScriptedDevice::~ScriptedDevice() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    const std::uint64_t one = 1;
    // With the master open the poll has no timeout, so the flag alone would not end it. The join
    // comes before the closes, so that the thread does not poll a closed descriptor; a reply under
    // way is finished first.
    [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    ::close(stopFd_);
    ::close(hangUpFd_);
}

// Holds from the next recorded packet on; a reply under way goes on with the copy serve() took.
void ScriptedDevice::setScript(Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(script);
}

void ScriptedDevice::setSilent(bool silent) {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = silent;
}

void ScriptedDevice::send(const Bytes& bytes) {
    // Keeps one chunk whole against another thread's. Bytes sent by a test can still fall between
    // two chunks of a scripted reply.
    std::lock_guard<std::mutex> lock(writeMutex_);
    end_.send(bytes);
}

void ScriptedDevice::hangUp() {
    // A script may call this on the serve thread, which would then wait for itself for ever;
    // there, and when no thread runs, the end is closed directly.
    if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id()) {
        std::lock_guard<std::mutex> lock(writeMutex_);
        end_.hangUp();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    hangUpAsked_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(hangUpFd_, &one, sizeof one);
    // mutex_ is held from setting the request until the wait lets go of it, so the serve thread
    // cannot report the closing before this one listens.
    hungUp_.wait(lock, [this] { return !hangUpAsked_ || stop_; });
}

std::vector<Received> ScriptedDevice::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::size_t ScriptedDevice::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
}

// n counts from the device's start, not from this call: with 3 packets recorded, waiting for 3
// returns at once.
bool ScriptedDevice::waitForPackets(std::size_t n, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= n; });
}

bool ScriptedDevice::staysQuiet(int quietMs) const {
    const std::size_t before = count();
    std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
    return count() == before;
}

void ScriptedDevice::serve() {
    linkwire::PacketFramer framer;
    std::uint8_t buffer[4096];
    for (;;) {
        int master = -1;
        {
            // Fetched anew in each round, because a hang-up closes the master. poll() skips a
            // negative descriptor, and the 50 ms timeout then makes the loop look again.
            std::lock_guard<std::mutex> lock(writeMutex_);
            master = end_.masterFd();
        }
        pollfd fds[3] = {{master, POLLIN, 0}, {stopFd_, POLLIN, 0}, {hangUpFd_, POLLIN, 0}};
        if (::poll(fds, 3, master < 0 ? 50 : -1) < 0) continue;
        if (fds[1].revents) return;
        if (fds[2].revents) {
            std::uint64_t count = 0;
            // Reading sets the eventfd back to zero; otherwise it would stay readable and each
            // later poll would return for it again.
            [[maybe_unused]] const ssize_t n = ::read(hangUpFd_, &count, sizeof count);
            {
                std::lock_guard<std::mutex> lock(writeMutex_);
                end_.hangUp();
            }
            std::lock_guard<std::mutex> lock(mutex_);
            // Cleared only after the master is closed, so that hangUp() returns with the cable
            // really pulled.
            hangUpAsked_ = false;
            hungUp_.notify_all();
            continue;
        }
        if (master < 0 || !(fds[0].revents & POLLIN)) {
            // With nobody holding the tty open the master reports a hang-up in every poll; the 5
            // ms pause keeps the loop from spinning until it is opened again.
            if (master >= 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) ::poll(nullptr, 0, 5);
            continue;
        }
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) continue;
        const auto now = linkwire::PacketFramer::Clock::now();
        framer.feed(buffer, static_cast<std::size_t>(n), now);
        // One read may bring several packets or a piece of one: complete ones are handled in turn,
        // and the rest waits in the framer for the next read.
        for (;;) {
            const linkwire::PacketFramer::Frame frame = framer.next(now);
            if (frame.outcome == linkwire::PacketFramer::Outcome::NeedMore) break;
            if (frame.outcome != linkwire::PacketFramer::Outcome::Packet) {
                framer.drop(frame.size, now);
                continue;
            }
            // parse() copies the bytes, so it has to run before drop() discards them.
            const Received packet = parse(framer.data(), frame.size);
            framer.drop(frame.size, now);
            Script script;
            int index = 0;
            bool silent = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                received_.push_back(packet);
                index = static_cast<int>(received_.size()) - 1;
                // Copied out and called without the lock, so a script may itself call setScript(),
                // send() or hangUp().
                script = script_;
                silent = silent_;
            }
            // Waiters wake before the reply is written: a test past waitForPackets() cannot take
            // the answer as already sent.
            arrived_.notify_all();
            if (silent || !script) continue;
            for (const Chunk& chunk : script(packet, index)) {
                // The pause holds up this whole thread, so later packets and a hang-up request
                // wait until the reply is out.
                if (chunk.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(chunk.delayMs));
                send(chunk.bytes);
            }
        }
    }
}

}  // namespace updatertest
