// The PC tool against the real PLINTH through linked pseudo-terminals:
// what the tool sends arrives at the transfer client, byte for byte.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "EndToEndRig.h"
#include "LinkHarness.h"
#include "linkwire/SubCommandWords.h"

using namespace updatertest;

namespace {

// Writes patterned files below updates/device, lets the link send them group by group, and
// compares what the transfer client stored with the same patterns. Each Part row pairs one send
// method with the files it has to deliver. The groups go out one after the other, each awaited
// through the recorder's count of finished parts, and the contents are compared after the last
// one.
struct Part {
    const char* name;
    void (pcupdater::ZentraCom::*send)();
    std::vector<std::pair<QString, qint64>> files;  // below updates/device, with their sizes
};

TEST(EndToEnd, PicturesTemplatesAndProgramsArriveByteIdentical) {
    EndToEndRig rig;
    ASSERT_TRUE(rig.start()) << rig.plinth().log();

    auto options = testOptions();
    options.readTimeoutMs = 2000;
    LinkHarness h(rig.toolPath(), options);
    ASSERT_TRUE(h.connect(20000)) << rig.plinth().log();
    EXPECT_EQ(h.link().getDeviceInfoList(), (QStringList{"1.0.005", "311", "0001", "Mirelta"}));

    const std::vector<Part> parts = {
        {"images",
         &pcupdater::ZentraCom::sendImages,
         {{"Images/chart.png", 54321},
          {"Images/chart.png-info", 120},
          {"Images/empty.png", 0},
          {"Images/edge.png", 1380}}},
        {"templates",
         &pcupdater::ZentraCom::sendTemplates,
         {{"Templates/Screening.vax", 4000}, {"Templates/b.vax", 1}}},
        {"exam program", &pcupdater::ZentraCom::sendExamProgram, {{"Mirelta_Exam.exe", 200000}}},
        {"main program", &pcupdater::ZentraCom::sendMainProgram, {{"Mirelta_Main.exe", 7000}}},
        {"controller program", &pcupdater::ZentraCom::sendControllerProgram, {{"PLINTH.exe", 90001}}},
    };
    int seed = 0;
    for (const Part& part : parts)
        for (const auto& [file, size] : part.files) h.writeFile(QStringLiteral("updates/device/") + file, size, ++seed);

    // Each group waits until exactly one more part is finished, so two sends never overlap and a
    // part reported twice fails the wait.
    int done = 0;
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        (h.link().*part.send)();
        ASSERT_TRUE(eventually([&] { return h.recorder().nextParts() == done + 1; }, 60000)) << rig.plinth().log();
        ++done;
    }
    EXPECT_EQ(h.recorder().failedParts(), 0);

    // The seed restarts so that the same walk through the table gives each file the seed it was
    // written with: chart.png 1, b.vax 6, PLINTH.exe 9.
    seed = 0;
    for (const Part& part : parts) {
        for (const auto& [file, size] : part.files) {
            SCOPED_TRACE(file.toStdString());
            // The store is flat: Images/chart.png is looked up there as chart.png.
            const std::string name = file.section(QLatin1Char('/'), -1).toStdString();
            EXPECT_TRUE(rig.client().waitForLine("stored " + name + " " + std::to_string(size), 5000));
            EXPECT_EQ(readWhole(QString::fromStdString(rig.stored(name))), patternBytes(size, ++seed));
        }
    }
    // 4 + 2 + 1 + 1 + 1 files; hidden ones count too, so a leftover partial file would show.
    EXPECT_EQ(QDir(QString::fromStdString(rig.storeFolder())).entryList(QDir::Files | QDir::Hidden).size(), 9);
}

}  // namespace
