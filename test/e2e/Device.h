#pragma once
// The whole device seen from outside: the real PLINTH on simulated hardware
// (tmcl-sim, the simulated board, the headless display dumping its frame)
// with the device's pictures, a private X screen for the touch panel, and
// the real Mirelta_Exam on it, connected to PLINTH on the device's port.
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PlinthRig.h"
#include "TempFolder.h"
#include "XScreen.h"

namespace e2e {

// The places of the build this rig runs from.
struct BuildPlaces {
    std::string examProgram;    // Mirelta_Exam
    std::string programFolder;  // its folder: the sample Settings.ini, Languages/, Images/
    std::string pictures;       // the device's pictures as the build drew them
};

class Device {
public:
    explicit Device(BuildPlaces places);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // PLINTH listens on the device's command port 3490, under the demo's
    // supervisor with its restart peer.
    bool startPlinth();
    // PLINTH killed from outside (the supervisor stays and starts it again
    // on the exam program's restart request); true once it is down.
    bool killPlinth();
    // True once PLINTH takes a connection there (closed again at once: it
    // serves one client at a time).
    bool waitForCommandPort(int timeoutMs) const;
    bool startScreen() { return screen_.start(); }
    // Mirelta_Exam with the template, its folder holding the build's sample
    // Settings.ini with the report going to reportPath() and any further lines.
    bool startExam(const std::string& templatePath, const std::vector<std::string>& settingsLines = {});
    // True once its main window is on the screen; false at the deadline or
    // when the program has ended before.
    bool waitForMainWindow(int timeoutMs);
    // Ends it (SIGTERM) and waits for it, so that it may be started again.
    void stopExam();

    plinthtest::PlinthRig& plinth() { return *plinth_; }
    XScreen& screen() { return screen_; }
    std::string examLog() const;
    std::string reportPath() const { return folder_.file("report.pdf"); }

    // The file name of every picture PLINTH loaded, in order.
    std::vector<std::string> picturesLoaded() const;
    // Whether the dumped frame is the named picture as PLINTH paints it (tiled
    // over 800 x 600); false while either cannot be read.
    bool frameShows(const std::string& picture);
    // What the frame shows against the picture, for a failure's message.
    std::string frameAgainst(const std::string& picture);
    // Waits until PLINTH has loaded more than `after` pictures and the frame
    // shows the last of them; that one's name, or empty at the deadline.
    std::string waitForNewPicture(std::size_t after, int timeoutMs);

private:
    bool prepareProgramFolder(const std::vector<std::string>& settingsLines);
    const std::vector<std::uint8_t>& expectedFrame(const std::string& picture);

    BuildPlaces places_;
    testsupport::TempDir folder_{"mirelta-e2e"};
    std::unique_ptr<plinthtest::PlinthRig> plinth_;
    XScreen screen_{800, 480};
    std::unique_ptr<testsupport::ChildProcess> exam_ = std::make_unique<testsupport::ChildProcess>();
    std::map<std::string, std::vector<std::uint8_t>> frames_;  // RGB, 800 x 600, by picture
};

// The file name of every picture a PLINTH log says it loaded, in order, as
// the file is named on disk (the log quotes it); a line still being written
// is left out.
std::vector<std::string> picturesInLog(const std::string& log);

}  // namespace e2e
