// The inner display through its headless framebuffer: what a picture looks
// like on the 800 x 600 surface, what happens when one cannot be shown, the
// log, the dump file and the hand-over between the command loop and the
// display thread.
#include "LogCapture.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DisplayTestSupport.h"
#include "plinth/display/InnerDisplay.h"
#include "plinth/display/PngDecoder.h"
#include "plinth/log/Log.h"
#include "plinth/platform/display/DisplaySurface.h"

namespace plinth {
namespace {

using test::LogCapture;

using test::Rgb;
using test::TempDir;
constexpr int kW = InnerDisplay::kWidth;
constexpr int kH = InnerDisplay::kHeight;
// What a window whose connection breaks beyond report would end the process with.
constexpr int kLostExitCode = 6;


// Checks every frame pixel against the picture pixel it must show.
template <typename Expected>
void expectFrame(const std::vector<std::uint8_t>& frame, Expected expected) {
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(test::pixelAt(frame, kW, x, y), expected(x, y)) << "at " << x << "," << y;
}

class HeadlessDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(volume.path().empty());
        volume.makeDir("images");
        display = std::make_unique<InnerDisplay>(platform::makeHeadlessSurface(dumpPath), volume.path());
        ASSERT_EQ(display->init(), 0);
    }
    void TearDown() override { display->shutdown(); }

    void writePattern(const std::string& name, int width, int height) {
        ASSERT_TRUE(test::writePattern(volume / name, width, height));
    }
    void writeSolid(const std::string& name, Rgb colour) {
        ASSERT_TRUE(test::writeSolid(volume / name, 20, 10, colour));
    }
    void expectSolidFrame(Rgb colour) {
        expectFrame(display->frameRgb(), [&](int, int) { return colour; });
    }

    LogCapture log;
    TempDir volume;
    TempDir dumps;
    const std::string dumpPath = dumps / "frame.png";
    std::unique_ptr<InnerDisplay> display;
};

TEST_F(HeadlessDisplay, NothingIsPaintedBeforeTheFirstPicture) {
    EXPECT_TRUE(display->frameRgb().empty());
    EXPECT_EQ(display->paintCount(), 0u);
    EXPECT_NE(access(dumpPath.c_str(), F_OK), 0);
}

struct SizeCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }


class HeadlessDisplaySizes : public HeadlessDisplay, public ::testing::WithParamInterface<SizeCase> {};

// The bitmap is the picture widened to a multiple of 4 by repeating each
// row's last pixel, repeated over the surface and cut at its edges.
TEST_P(HeadlessDisplaySizes, ShowsThePicturePaddedAndTiled) {
    const SizeCase c = GetParam();
    writePattern("images/picture.png", c.width, c.height);
    ASSERT_EQ(display->displayImage("images/picture.png"), 0);
    const int padded = (c.width + 3) / 4 * 4;
    expectFrame(display->frameRgb(),
                [&](int x, int y) { return test::patternPixel(std::min(x % padded, c.width - 1), y % c.height); });
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pictures, HeadlessDisplaySizes,
                         ::testing::Values(SizeCase{"TwoRowsOfTwo", 400, 300},
                                           SizeCase{"Width798", 798, 600},
                                           SizeCase{"FillsOnce", 800, 600},
                                           SizeCase{"CutAtTheEdges", 1024, 768},
                                           SizeCase{"Narrow", 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(HeadlessDisplay, APictureThatCannotBeShownKeepsThePreviousOne) {
    writeSolid("images/shown.png", {10, 200, 30});
    std::ofstream(volume / "images/broken.png") << "\x89PNG\r\n\x1a\n broken";
    symlink((volume / "images/shown.png").c_str(), (dumps / "outside.png").c_str());
    ASSERT_EQ(display->displayImage("images/shown.png"), 0);
    const std::uint64_t paints = display->paintCount();

    for (const char* path :
         {"images/missing.png", "images/broken.png", "images", "../images/shown.png", "/images/shown.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(display->displayImage(path), -1);
        expectSolidFrame({10, 200, 30});
    }
    const std::string padded = std::string("images/missing.png\0x", 20);
    EXPECT_EQ(display->displayImage(padded.data(), padded.size()), -1);
    EXPECT_EQ(display->displayImage(std::string(485, 'a').c_str()), -1);
    EXPECT_EQ(display->displayImage(nullptr), -1);
    EXPECT_EQ(display->paintCount(), paints);
}

TEST_F(HeadlessDisplay, PayloadPaddedWithNulsIsShown) {
    writeSolid("images/shown.png", {1, 2, 3});
    const std::string payload = std::string("images/shown.png\0\0\0\0", 20);
    EXPECT_EQ(display->displayImage(payload.data(), payload.size()), 0);
    expectSolidFrame({1, 2, 3});
}

// The full path in the device's form, quoted whole as every outside text of
// a line is: a backslash of the name, one that spells an escape and the byte
// it spells each read apart.
TEST_F(HeadlessDisplay, LogsTheFullPathInTheDevicesForm) {
    writeSolid("images/chart.png", {0, 0, 0});
    const struct {
        const char* payload;
        const char* line;
    } cases[] = {
        {"images/chart.png", "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\chart.png)\r\n"},
        {"images/sub/none.png", "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\sub\\\\none.png)\r\n"},
        {"images\\x1b.png", "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\x1b.png)\r\n"},
        {"images/\\x1b.png", "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\\\\\x1b.png)\r\n"},
        {"images/\x1b.png", "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\\\x1b.png)\r\n"},
        {"images\\\x1b[2J\n\xff.png", "[PLINTH] filename (\\\\MountedVolume\\\\images\\\\\\x1b[2J\\n\\xff.png)\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        log.clear();
        display->displayImage(c.payload);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }
}

// The controller names its own pictures "Images\..."; the folder on disk
// may be spelt in another case.
TEST_F(HeadlessDisplay, StartPictureAndScreensaver) {
    writeSolid("images/start.png", {1, 1, 1});
    writeSolid("images/Screensaver.PNG", {2, 2, 2});

    EXPECT_EQ(display->showStartImage(), 0);
    expectSolidFrame({1, 1, 1});

    log.clear();
    EXPECT_EQ(display->startScreensaver(), 1);
    expectSolidFrame({2, 2, 2});
    EXPECT_EQ(log.lines().front(), "[PLINTH] Start Screensaver Mode --> \r\n");

    ASSERT_EQ(display->displayImage("images/start.png"), 0);
    unlink((volume / "images/Screensaver.PNG").c_str());
    EXPECT_EQ(display->startScreensaver(), 1);  // a missing screensaver is not reported
    expectSolidFrame({1, 1, 1});

    unlink((volume / "images/start.png").c_str());
    EXPECT_EQ(display->showStartImage(), -1);
}

TEST_F(HeadlessDisplay, DumpsEveryNewFrameAsAPng) {
    for (Rgb colour : {Rgb{200, 0, 0}, Rgb{0, 0, 200}}) {
        writeSolid("images/frame.png", colour);
        ASSERT_EQ(display->displayImage("images/frame.png"), 0);
        RgbaImage dumped;
        std::string error;
        ASSERT_TRUE(decodePng(dumpPath, dumped, &error)) << error;
        ASSERT_EQ(dumped.width, kW);
        ASSERT_EQ(dumped.height, kH);
        std::vector<std::uint8_t> rgb;
        for (std::size_t i = 0; i < dumped.pixels.size(); i += 4)
            rgb.insert(rgb.end(), dumped.pixels.begin() + i, dumped.pixels.begin() + i + 3);
        EXPECT_EQ(rgb, display->frameRgb());
    }
    EXPECT_EQ(test::filesOf(dumps.path(), ""), std::vector<std::string>{"frame.png"});
}

// A reader times the display by the moment each dump carries: that of
// its own frame, on the monotonic clock.
TEST_F(HeadlessDisplay, EachDumpCarriesTheMomentItsFrameWasPresented) {
    long long previous = 0;
    for (Rgb colour : {Rgb{1, 0, 0}, Rgb{0, 1, 0}}) {
        writeSolid("images/frame.png", colour);
        const auto before = std::chrono::steady_clock::now().time_since_epoch();
        ASSERT_EQ(display->displayImage("images/frame.png"), 0);
        const auto after = std::chrono::steady_clock::now().time_since_epoch();
        const std::optional<std::string> text = readPngText(dumpPath, platform::kPresentedKeyword);
        ASSERT_TRUE(text);
        const long long presented = std::stoll(*text);
        EXPECT_GE(presented, std::chrono::duration_cast<std::chrono::nanoseconds>(before).count());
        EXPECT_LE(presented, std::chrono::duration_cast<std::chrono::nanoseconds>(after).count());
        EXPECT_GT(presented, previous);
        previous = presented;
    }
}

// A command returns as soon as its frame is presented and its dump follows:
// frames that come faster than they are written give way to the latest,
// whose dump (with its own moment) is written at the latest as the display
// ends, and no temporary file stays behind.
TEST_F(HeadlessDisplay, DumpsOfCommandsFollowWithTheLatestFrame) {
    const Rgb colours[] = {{9, 0, 0}, {0, 9, 0}, {0, 0, 9}, {9, 9, 0}};
    for (std::size_t i = 0; i < std::size(colours); ++i)
        writeSolid("images/c" + std::to_string(i) + ".png", colours[i]);
    long long before = 0, after = 0;
    for (std::size_t i = 0; i < std::size(colours); ++i) {
        before =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        ASSERT_EQ(display->displayImage(("images/c" + std::to_string(i) + ".png").c_str(), OnPresented::Return), 0);
        after =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        expectSolidFrame(colours[i]);
    }
    display->shutdown();

    RgbaImage dumped;
    std::string error;
    ASSERT_TRUE(decodePng(dumpPath, dumped, &error)) << error;
    ASSERT_EQ(dumped.pixels.size(), static_cast<std::size_t>(kW) * kH * 4);
    const Rgb last = colours[std::size(colours) - 1];
    EXPECT_EQ((Rgb{dumped.pixels[0], dumped.pixels[1], dumped.pixels[2]}), last);
    const std::optional<std::string> text = readPngText(dumpPath, platform::kPresentedKeyword);
    ASSERT_TRUE(text);
    EXPECT_GE(std::stoll(*text), before);
    EXPECT_LE(std::stoll(*text), after);
    EXPECT_EQ(test::filesOf(dumps.path(), ""), std::vector<std::string>{"frame.png"});
}

TEST_F(HeadlessDisplay, IsCreatedOncePerDisplay) {
    EXPECT_EQ(display->init(), -1);
    EXPECT_TRUE(display->running());
    display->shutdown();
    EXPECT_FALSE(display->running());
    EXPECT_EQ(display->init(), -1);
}

// Pictures from outside: each conformance picture (32 x 32) shows tiled;
// each damaged file is refused or shown, and a refusal keeps the frame.
class OutsidePictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::filesOf(test::sharedDataDir("pngsuite"), ".png").empty())
            GTEST_SKIP() << "no outside PNG data in " << test::sharedDataDir("");
        display = std::make_unique<InnerDisplay>(platform::makeHeadlessSurface(""), test::sharedDataDir(""));
        ASSERT_EQ(display->init(), 0);
    }
    LogCapture log;
    std::unique_ptr<InnerDisplay> display;
};

TEST_F(OutsidePictures, EveryConformancePictureShowsTiled) {
    const std::string folder = test::sharedDataDir("pngsuite");
    for (const std::string& name : test::filesOf(folder, ".png")) {
        SCOPED_TRACE(name);
        RgbaImage image;
        ASSERT_TRUE(decodePng(folder + "/" + name, image));
        ASSERT_EQ(display->displayImage(("pngsuite/" + name).c_str()), 0);
        expectFrame(display->frameRgb(), [&](int x, int y) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y % 32) * 32 + x % 32) * 4];
            return Rgb{p[0], p[1], p[2]};
        });
    }
}

TEST_F(OutsidePictures, DamagedFilesAreRefusedOrShown) {
    const auto names = test::filesOf(test::sharedDataDir("png-crashers"), ".png");
    if (names.empty()) GTEST_SKIP() << "no damaged PNG files";
    ASSERT_EQ(display->displayImage("pngsuite/basn2c08.png"), 0);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto before = display->frameRgb();
        const int result = display->displayImage(("png-crashers/" + name).c_str());
        if (result != 0) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(display->frameRgb(), before);
        }
    }
}

// A surface under the test's control: events come from the test, and every
// call and presented frame is recorded. Repaint requests coalesce as on the
// real surfaces.
class ScriptedSurface final : public platform::DisplaySurface {
public:
    // The first missingTries creates find no window system, the next
    // refusedTries one that turns the connection down, the next silentTries
    // one that does not answer; then it is there unless canCreate says the
    // window cannot be made on it. The try numbered stoppedAtTry is cut
    // short by a stop.
    platform::CreateResult create(int left, int top, int width, int height, std::string& reason) override {
        created = {left, top, width, height};
        const int attempt = ++tries;
        if (attempt == stoppedAtTry) return platform::CreateResult::Stopped;
        if (attempt <= missingTries) {
            reason = "no server";
            return platform::CreateResult::NoWindowSystem;
        }
        if (attempt - missingTries <= refusedTries) {
            reason = "not authorized";
            return platform::CreateResult::Refused;
        }
        if (attempt - missingTries - refusedTries <= silentTries) return platform::CreateResult::NoAnswer;
        if (!canCreate) reason = "no window";
        return canCreate ? platform::CreateResult::Created : platform::CreateResult::Failed;
    }
    std::string displayName() const override { return display; }
    void hidePointer() override {}
    void clipPointer(const platform::PointerRect& rect) override {
        std::lock_guard<std::mutex> lock(mutex);
        clips.push_back(rect);
    }
    void raise() override { ++raises; }
    platform::SurfaceEvent waitEvent() override {
        std::unique_lock<std::mutex> lock(mutex);
        waiting = true;  // the previous event is fully handled
        processed.notify_all();
        wake.wait(lock, [this] { return anythingPending(); });
        waiting = false;
        if (quit) return platform::SurfaceEvent::Quit;
        if (pointerMoves > 0) {
            --pointerMoves;
            return platform::SurfaceEvent::Pointer;
        }
        const bool changed = pictureChanged;
        pictureChanged = repaint = false;
        return changed ? platform::SurfaceEvent::PictureChanged : platform::SurfaceEvent::Repaint;
    }
    void present(const std::uint8_t* bgr, int stride) override {
        if (onPresent) onPresent(bgr, stride);
    }
    void destroy() override { destroyed = true; }
    void requestRepaint(bool changed) override {
        update([&] { (changed ? pictureChanged : repaint) = true; });
    }
    void requestQuit() override {
        update([&] { quit = true; });
    }
    void movePointer() {
        update([&] { ++pointerMoves; });
    }

    // Returns once every event so far has been handled.
    void waitIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        processed.wait_for(lock, std::chrono::seconds(10), [this] { return waiting && !anythingPending(); });
    }
    std::vector<platform::PointerRect> clipsSoFar() {
        std::lock_guard<std::mutex> lock(mutex);
        return clips;
    }

    bool canCreate = true;
    int missingTries = 0;
    int refusedTries = 0;
    int silentTries = 0;
    int stoppedAtTry = 0;
    std::string display = ":9";
    std::atomic<int> tries{0};
    std::array<int, 4> created{};
    std::atomic<int> raises{0};
    std::atomic<bool> destroyed{false};
    std::function<void(const std::uint8_t*, int)> onPresent;

private:
    bool anythingPending() const { return quit || pointerMoves > 0 || pictureChanged || repaint; }
    template <typename Change>
    void update(Change change) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            change();
        }
        wake.notify_one();
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable processed;
    bool waiting = false;
    bool quit = false;
    bool pictureChanged = false;
    bool repaint = false;
    int pointerMoves = 0;
    std::vector<platform::PointerRect> clips;
};

TEST(DisplayThread, CreatesThe800x600SurfaceAt0x600AndKeepsThePointerOffIt) {
    TempDir volume;
    ASSERT_TRUE(test::writeSolid(volume / "p.png", 4, 4, {0, 0, 0}));
    auto owned = std::make_unique<ScriptedSurface>();
    ScriptedSurface& surface = *owned;
    InnerDisplay display(std::move(owned), volume.path());
    ASSERT_EQ(display.init(), 0);
    EXPECT_EQ(surface.created, (std::array<int, 4>{0, 600, 800, 600}));

    surface.movePointer();
    surface.waitIdle();
    ASSERT_EQ(display.displayPngFile(volume / "p.png"), 0);
    surface.waitIdle();
    const auto clips = surface.clipsSoFar();
    ASSERT_EQ(clips.size(), 3u);  // at creation, on the pointer, on the new picture
    for (const auto& rect : clips) {
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, 799);
        EXPECT_EQ(rect.bottom, 580);
    }
    EXPECT_EQ(surface.raises, 1);
    display.shutdown();
    EXPECT_TRUE(surface.destroyed);
}

// A window system that is not there yet, or turns PLINTH down, is tried
// again until the wait's bound; the log tells the wait's begin (each state
// it meets) and its end once each, however many tries it took.
struct WindowWaitCase {
    const char* name;
    int missingTries;  // creates that find no window system before it is there
    bool canCreate;    // once it is there, the window can be made
    int boundMs;
    int result;
    int tries;  // creates tried (-1: more than one, as the bound allows)
    std::vector<std::string> lines;
    int refusedTries = 0;        // then creates that it refuses
    const char* display = ":9";  // the surface's name for it
    int silentTries = 0;         // then creates it does not answer
    int stoppedAtTry = 0;        // the create a stop cut short (0: none)
};

TEST(DisplayThread, WaitsForAWindowSystemThatIsNotThereYet) {
    const char* const begin5 =
        "[PLINTH] No window system for the display >:9<: no server; waiting up to 5 s for it\r\n";
    const char* const begin1 =
        "[PLINTH] No window system for the display >:9<: no server; waiting up to 1 s for it\r\n";
    const char* const refused5 =
        "[PLINTH] The window system for the display >:9< refused the connection: not authorized; waiting up to 5 s "
        "for it\r\n";
    const char* const refused1 =
        "[PLINTH] The window system for the display >:9< refused the connection: not authorized; waiting up to 1 s "
        "for it\r\n";
    const char* const silent5 =
        "[PLINTH] The window system for the display >:9< does not answer; waiting up to 5 s for it\r\n";
    const char* const silent1 =
        "[PLINTH] The window system for the display >:9< does not answer; waiting up to 1 s for it\r\n";
    // clang-format off
    const WindowWaitCase cases[] = {
        {"there at once", 0, true, 5000, 0, 1, {}},
        {"there after three tries", 3, true, 5000, 0, 4, {begin5, "[PLINTH] Window system for the display >:9< found after"}},
        {"never there", 1000000, true, 1000, -1, -1, {begin1, "[PLINTH] No window system for the display >:9< within 1 s: no server\r\n"}},
        {"not waited for", 1000000, true, 0, -1, 1, {"[PLINTH] No window system for the display >:9<: no server\r\n"}},
        {"there but no window", 0, false, 5000, -1, 1, {"[PLINTH] Cannot create the display window on >:9<: no window\r\n"}},
        {"no window once there", 2, false, 5000, -1, 3, {begin5, "[PLINTH] Window system for the display >:9< found after", "[PLINTH] Cannot create the display window on >:9<: no window\r\n"}},
        {"refused, then let in", 0, true, 5000, 0, 4, {refused5, "[PLINTH] Window system for the display >:9< found after"}, 3},
        {"not there, then refusing, then let in", 2, true, 5000, 0, 6, {begin5, refused5, "[PLINTH] Window system for the display >:9< found after"}, 3},
        {"refusing for the whole wait", 0, true, 1000, -1, -1, {refused1, "[PLINTH] The window system for the display >:9< still refused the connection after 1 s: not authorized\r\n"}, 1000000},
        {"refused, not waited for", 0, true, 0, -1, 1, {"[PLINTH] The window system for the display >:9< refused the connection: not authorized\r\n"}, 1000000},
        {"no display named", 1000000, true, 1000, -1, -1, {"[PLINTH] No window system: no server; waiting up to 1 s for it\r\n", "[PLINTH] No window system within 1 s: no server\r\n"}, 0, ""},
        {"no display named, then there", 2, false, 5000, -1, 3, {"[PLINTH] No window system: no server; waiting up to 5 s for it\r\n", "[PLINTH] Window system found after", "[PLINTH] Cannot create the display window: no window\r\n"}, 0, ""},
        {"not answering, then let in", 0, true, 5000, 0, 3, {silent5, "[PLINTH] Window system for the display >:9< found after"}, 0, ":9", 2},
        {"refusing, then not answering, then let in", 0, true, 5000, 0, 4, {refused5, silent5, "[PLINTH] Window system for the display >:9< found after"}, 2, ":9", 1},
        {"not answering for the whole wait", 0, true, 1000, -1, -1, {silent1, "[PLINTH] The window system for the display >:9< still does not answer after 1 s\r\n"}, 0, ":9", 1000000},
        {"not answering, not waited for", 0, true, 0, -1, 1, {"[PLINTH] The window system for the display >:9< does not answer\r\n"}, 0, ":9", 1000000},
        // A stop that cuts a try short: the line names what the wait waited on.
        {"stopped in the first try", 0, true, 5000, -1, 1, {"[PLINTH] The window's start for the display >:9< was still under way: the wait ends with the shut-down\r\n"}, 0, ":9", 0, 1},
        {"stopped after a try not answered", 0, true, 5000, -1, 2, {silent5, "[PLINTH] The window system for the display >:9< does not answer: the wait ends with the shut-down\r\n"}, 0, ":9", 1, 2},
    };
    // clang-format on
    for (const WindowWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto owned = std::make_unique<ScriptedSurface>();
        ScriptedSurface& surface = *owned;
        surface.missingTries = c.missingTries;
        surface.refusedTries = c.refusedTries;
        surface.silentTries = c.silentTries;
        surface.stoppedAtTry = c.stoppedAtTry;
        surface.display = c.display;
        surface.canCreate = c.canCreate;
        InnerDisplay display(std::move(owned), "/nonexistent");
        EXPECT_EQ(display.init(WindowWait{std::chrono::milliseconds(c.boundMs), {}}), c.result);
        EXPECT_EQ(display.running(), c.result == 0);
        if (c.tries >= 0)
            EXPECT_EQ(surface.tries, c.tries);
        else
            EXPECT_GT(surface.tries, 1);
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
        display.shutdown();
    }
}

// A controller stopped while it waits for its window system ends at once:
// the wait ends with the stop, and the display thread with the shut-down.
TEST(DisplayThread, AStopEndsTheWaitForTheWindowSystem) {
    LogCapture log;
    auto owned = std::make_unique<ScriptedSurface>();
    ScriptedSurface& surface = *owned;
    surface.missingTries = 1000000;
    InnerDisplay display(std::move(owned), "/nonexistent");
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        while (surface.tries < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
    });
    EXPECT_EQ(display.init(WindowWait{std::chrono::seconds(60), [&] { return stop.load(); }}), -1);
    stopper.join();
    display.shutdown(5000);
    EXPECT_FALSE(display.running());
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "[PLINTH] No window system for the display >:9<: the wait ends with the shut-down\r\n");
}

// While the command loop replaces the picture again and again and the
// surface is repainted in between, every frame shows one whole picture.
TEST(DisplayThread, APaintNeverSeesAPictureBeingReplaced) {
    TempDir volume;
    ASSERT_TRUE(test::writeSolid(volume / "a.png", kW, kH, {255, 0, 0}));
    ASSERT_TRUE(test::writeSolid(volume / "b.png", kW, kH, {0, 0, 255}));
    auto owned = std::make_unique<ScriptedSurface>();
    ScriptedSurface& surface = *owned;
    std::atomic<int> mixedFrames{0};
    std::atomic<int> frames{0};
    surface.onPresent = [&](const std::uint8_t* bgr, int stride) {
        ++frames;
        for (int x = 1; x < kW; ++x)
            if (std::memcmp(bgr + x * 3, bgr, 3) != 0) {
                ++mixedFrames;
                return;
            }
        for (int y = 1; y < kH; ++y)
            if (std::memcmp(bgr + static_cast<std::size_t>(y) * stride, bgr, static_cast<std::size_t>(stride)) != 0) {
                ++mixedFrames;
                return;
            }
    };
    InnerDisplay display(std::move(owned), volume.path());
    ASSERT_EQ(display.init(), 0);

    std::atomic<bool> stop{false};
    std::thread repainter([&] {
        while (!stop) {
            surface.requestRepaint(false);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int i = 0; i < 40; ++i) ASSERT_EQ(display.displayPngFile(volume / (i % 2 ? "b.png" : "a.png")), 0);
    stop = true;
    repainter.join();
    display.shutdown();
    EXPECT_GE(frames, 40);
    EXPECT_EQ(mixedFrames, 0);
}

// However many repaints are asked for, the headless surface paints once,
// a new picture counts over a plain repaint, and a quit comes first.
TEST(HeadlessSurface, CoalescesRequestsAndPutsQuitFirst) {
    auto surface = platform::makeHeadlessSurface("");
    std::string reason;
    ASSERT_EQ(surface->create(0, 600, kW, kH, reason), platform::CreateResult::Created);
    for (int i = 0; i < 1000; ++i) surface->requestRepaint(false);
    surface->requestRepaint(true);
    EXPECT_EQ(surface->waitEvent(), platform::SurfaceEvent::PictureChanged);
    surface->requestRepaint(false);
    EXPECT_EQ(surface->waitEvent(), platform::SurfaceEvent::Repaint);
    for (int i = 0; i < 1000; ++i) surface->requestRepaint(i % 2 == 0);
    surface->requestQuit();
    EXPECT_EQ(surface->waitEvent(), platform::SurfaceEvent::Quit);
    EXPECT_EQ(surface->waitEvent(), platform::SurfaceEvent::Quit);
}

TEST(PointerClip, MovesThePointToTheNearestInsideTheRectangle) {
    const platform::PointerRect rect{0, 0, 799, 580};
    struct Case {
        int x, y, cx, cy;
    };
    // clang-format off
    const Case cases[] = {
        Case{10, 10, 10, 10},
        Case{799, 580, 799, 580},
        Case{400, 900, 400, 580},
        Case{900, 700, 799, 580},
        Case{-5, 300, 0, 300},
        Case{1000, -1, 799, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        platform::clampToRect(rect, x, y);
        EXPECT_EQ(x, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(y, c.cy) << c.x << "," << c.y;
    }
}

// The controller's one display, chosen and placed by the environment.
TEST(ControllerDisplay, FollowsTheEnvironment) {
    TempDir volume;
    TempDir dumps;
    LogCapture log;
    volume.makeDir("Images");
    ASSERT_TRUE(test::writeSolid(volume / "Images/start.png", 8, 8, {7, 7, 7}));

    EXPECT_EQ(displayImage("Images/start.png"), -1);  // nothing before initDisplay
    EXPECT_TRUE(displayFrameRgb().empty());

    setenv("PLINTH_DISPLAY", "projector", 1);
    EXPECT_EQ(initDisplay(kLostExitCode), -1);
    EXPECT_EQ(log.lines().back(), "[PLINTH] Unknown display mode (projector)\r\n");

    setenv("PLINTH_DISPLAY", "headless", 1);
    setenv("PLINTH_MOUNTED_VOLUME", volume.path().c_str(), 1);
    setenv("PLINTH_DISPLAY_DUMP", (dumps / "frame.png").c_str(), 1);
    ASSERT_EQ(initDisplay(kLostExitCode), 0);
    EXPECT_EQ(initDisplay(kLostExitCode), -1);
    EXPECT_EQ(showStartImage(), 0);
    EXPECT_EQ(displayImage("images/start.png"), 0);
    EXPECT_EQ(test::pixelAt(displayFrameRgb(), kW, 799, 599), (Rgb{7, 7, 7}));
    EXPECT_EQ(access((dumps / "frame.png").c_str(), R_OK), 0);
    EXPECT_EQ(startScreensaver(), 1);
    EXPECT_EQ(displayPngFile(volume / "Images/start.png"), 0);
    shutdownDisplay();
}

}  // namespace
}  // namespace plinth
