#pragma once
// The device's end of the USB cable for the PC tool's link tests: a
// pseudo-terminal whose master side reads the tool's packets and answers
// each from a script (a table of replies, written in one piece or in
// several, with pauses), records every packet, and can send packets of its
// own, fall silent or pull the cable.
#include "linkwire/PacketFramer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PseudoTerminalEnd.h"

namespace updatertest {

using Bytes = std::vector<std::uint8_t>;

// One packet the tool wrote, with its sub-packet when it carries one.
struct Received {
    Bytes bytes;
    std::string command;
    std::uint16_t number = 0;
    std::uint32_t reserved = 0;
    Bytes payload;
    bool hasSub = false;
    std::string sub;
    std::uint16_t subNumber = 0;
    std::uint32_t subReserved = 0;
    Bytes subPayload;
};

// Bytes written at once, after a pause.
struct Chunk {
    Bytes bytes;
    int delayMs = 0;
};
using Reply = std::vector<Chunk>;

// index: the packet's place among everything received (0 first).
using Script = std::function<Reply(const Received& packet, int index)>;

// Wire packets.
Bytes linkPacket(int command, std::uint16_t number = 0, const Bytes& payload = {}, std::uint32_t reserved = 0);
Bytes subPacket(int subcommand, std::uint32_t reserved = 0, const Bytes& payload = {}, std::uint16_t number = 0);
Bytes dataTransfer(int subcommand, std::uint32_t reserved = 0, const Bytes& payload = {}, std::uint16_t number = 0);
Bytes text(const std::string& s);
Bytes concat(std::initializer_list<Bytes> parts);

// Replies as the controller gives them.
Reply receivedThenSuccess(const Received& packet);       // one write
Reply receivedThenSuccessApart(const Received& packet);  // two writes
Reply headerSplit(const Received& packet);               // RE_SUCCESS's header as 8 + 24 bytes
Reply answerWith(int command, const Received& packet);   // one answer word
// The controller's ordinary answer, and SET_DEVINFO with `deviceInfo` after
// a GET_DEVINFO.
Script plinthLike(const std::string& deviceInfo = "a~b~c~d~");
// plinthLike, but the pictures' second packet is taken as a syntax error
// and, sent again, refused (RE_FAIL): the refusal the tool reports.
Script refusesThePictureOnTheResend(const std::string& deviceInfo);

class ScriptedDevice {
public:
    explicit ScriptedDevice(Script script = plinthLike());
    ~ScriptedDevice();
    ScriptedDevice(const ScriptedDevice&) = delete;
    ScriptedDevice& operator=(const ScriptedDevice&) = delete;

    bool ok() const { return end_.ok(); }
    const std::string& path() const { return end_.path(); }

    void setScript(Script script);
    // Bytes of the device's own (not an answer).
    void send(const Bytes& bytes);
    // Stops answering (packets are still recorded).
    void setSilent(bool silent);
    // Pulls the cable: when it returns, the tty is gone and cannot be
    // opened again.
    void hangUp();

    std::vector<Received> received() const;
    std::size_t count() const;
    // Waits until at least n packets have come.
    bool waitForPackets(std::size_t n, int timeoutMs = 10000) const;
    // True when no further packet arrives within quietMs.
    bool staysQuiet(int quietMs) const;

private:
    void serve();

    testsupport::PseudoTerminalEnd end_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    Script script_;
    bool silent_ = false;
    bool stop_ = false;
    std::vector<Received> received_;
    int stopFd_ = -1;
    // The serve thread closes the master itself when asked: a poll of its
    // holds the master open past a close from another thread.
    int hangUpFd_ = -1;
    bool hangUpAsked_ = false;
    std::condition_variable hungUp_;
    std::mutex writeMutex_;
    std::thread thread_;
};

}  // namespace updatertest
