// The demo's screen picture shows what the screen shows: a dialog that a
// Qt program opens over its main window is in the picture as drawn, not a
// black rectangle. The screen is demo-screen.sh's own private Xvfb; the
// dialog's client is this program, started again with "--dialog".
#include "ChildProcess.h"
#include "PrivateXServer.h"
#include "TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "RunTests.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using testsupport::ChildProcess;
using testsupport::TempDir;

std::string selfPath;

// The dialog's client: a main window and, over it, the question box the
// exam program asks before clearing all steps; prints the box's place
// once it has been shown for a moment, then stays until it is stopped.
int showDialog(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel main(QStringLiteral("Hauptfenster"));
    main.setGeometry(0, 0, 800, 480);
    main.show();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Alle Ergebnisse löschen?"),
                    QMessageBox::Yes | QMessageBox::No, &main);
    box.setWindowModality(Qt::WindowModal);
    QTimer::singleShot(300, &box, [&box] { box.show(); });
    QTimer::singleShot(1300, &box, [&box] {
        const QRect place = box.geometry();
        std::printf("%d %d %d %d\n", place.x(), place.y(), place.width(), place.height());
        std::fflush(stdout);
    });
    return app.exec();
}

bool waitForFile(const std::string& path, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (access(path.c_str(), R_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string readLine(int fd, int timeoutMs) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char c = 0;
    while (std::chrono::steady_clock::now() < end) {
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

TEST(DemoScreen, TheScreenPictureShowsAnOpenDialog) {
    if (!testsupport::PrivateXServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    TempDir dir("demo-screen");
    ASSERT_FALSE(dir.path().empty());
    const std::string screenDir = dir.makeDir("screen");

    ChildProcess screen;
    ChildProcess::Options options;
    options.argv = {"/bin/bash", DEMO_SCREEN_SCRIPT, screenDir};
    options.environment = testsupport::ChildEnvironment::inherited()
                              .unset("DISPLAY")
                              .set("RUN_SCREEN", "xvfb")
                              .set("SCREEN_GRAB", SCREEN_GRAB_BINARY);
    options.logFile = dir / "screen.log";
    options.ownProcessGroup = true;
    ASSERT_TRUE(screen.start(options));
    ASSERT_TRUE(waitForFile(screenDir + "/display", 20000)) << "the screen did not come up";
    QFile displayFile(QString::fromStdString(screenDir + "/display"));
    ASSERT_TRUE(displayFile.open(QIODevice::ReadOnly));
    const std::string display = displayFile.readAll().trimmed().toStdString();

    ChildProcess client;
    ChildProcess::Options clientOptions;
    clientOptions.argv = {selfPath, "--dialog"};
    std::vector<std::string> clientSettings = {"DISPLAY=" + display, "XAUTHORITY=" + screenDir + "/Xauthority",
                                               "QT_QPA_PLATFORM=xcb"};
    if (const std::string asan = testsupport::PrivateXServer::clientAsanOptions(); !asan.empty())
        clientSettings.push_back("ASAN_OPTIONS=" + asan);
    clientOptions.environment = testsupport::ChildEnvironment::inherited().unset("ASAN_OPTIONS").set(clientSettings);
    clientOptions.pipeOutput = true;
    clientOptions.logFile = dir / "client.log";
    ASSERT_TRUE(client.start(clientOptions));
    int x = 0, y = 0, width = 0, height = 0;
    const std::string place = readLine(client.output(), 20000);
    ASSERT_EQ(std::sscanf(place.c_str(), "%d %d %d %d", &x, &y, &width, &height), 4) << "no dialog: " << place;
    ASSERT_GT(width, 20);
    ASSERT_GT(height, 20);

    // A picture taken after the dialog was up.
    const std::string picture = screenDir + "/screen.png";
    unlink(picture.c_str());
    ASSERT_TRUE(waitForFile(picture, 10000)) << "no screen picture came";
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 1200));

    // The box is mostly its light background with dark text: far from black.
    int black = 0;
    int pixels = 0;
    for (int row = y + 2; row < y + height - 2; ++row) {
        for (int column = x + 2; column < x + width - 2; ++column) {
            ++pixels;
            if (qGray(image.pixel(column, row)) < 40) ++black;
        }
    }
    EXPECT_LT(black * 4, pixels) << black << " of " << pixels << " pixels of the dialog are black";
}

}  // namespace

int main(int argc, char** argv) {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    selfPath = length > 0 ? std::string(self, size_t(length)) : std::string(argv[0]);
    if (argc > 1 && std::string(argv[1]) == "--dialog") return showDialog(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
