#pragma once
// The PC tool against the real PLINTH: two linked pseudo-terminals stand in
// for the USB cable (the tool opens one end, PLINTH the other as its COM3),
// and the transfer-client stand-in, connected to PLINTH's transfer port,
// stores what the tool sends in a folder of its own.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "LinkedPseudoTerminals.h"
#include "PlinthRig.h"
#include "TempFolder.h"

namespace updatertest {

// transfer-client as a child: its output lines are collected as they come.
class TransferClientProcess {
public:
    TransferClientProcess(std::uint16_t port, const std::string& storeFolder, const std::string& deviceInfo = "",
                          const std::vector<std::string>& extraArguments = {});
    ~TransferClientProcess();
    TransferClientProcess(const TransferClientProcess&) = delete;
    TransferClientProcess& operator=(const TransferClientProcess&) = delete;

    bool started() const { return started_; }
    // Waits until a line equal to `line` has come.
    bool waitForLine(const std::string& line, int timeoutMs = 20000);
    std::vector<std::string> lines() const;

    static std::string binaryPath();

private:
    void collect();

    testsupport::ChildProcess child_;
    bool started_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::thread reader_;
};

class EndToEndRig {
public:
    EndToEndRig();
    // Starts PLINTH on the cable's second end and the transfer client;
    // true once the client is ready.
    bool start();

    const std::string& toolPath() const { return cable_.firstPath(); }
    const std::string& devicePath() const { return cable_.secondPath(); }
    std::string storeFolder() const { return store_.path(); }
    std::string stored(const std::string& name) const { return store_.file(name); }
    plinthtest::PlinthRig& plinth() { return *plinth_; }
    TransferClientProcess& client() { return *client_; }
    testsupport::LinkedPseudoTerminals& cable() { return cable_; }

private:
    testsupport::LinkedPseudoTerminals cable_;
    testsupport::TempDir store_{"transfer-store"};
    std::unique_ptr<plinthtest::PlinthRig> plinth_;
    std::unique_ptr<TransferClientProcess> client_;
};

}  // namespace updatertest
