#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "plinth/png/PngWriter.h"
#include "plinth/log/Log.h"
#include "plinth/log/QuotedText.h"
#include "plinth/platform/display/DisplaySurface.h"

namespace plinth::platform {
namespace {

// Writes the dump of presented frames on a thread of its own, so that
// encoding a frame (far slower than presenting it) holds up neither the
// display thread nor the command whose picture it is. Frames that come
// while one is being written replace each other: only the latest is
// written next, as only the latest is on the surface.
class DumpWriter {
public:
    DumpWriter(std::string path, int width, int height)
        : path_(std::move(path)), width_(width), height_(height), thread_([this] { run(); }) {}
    ~DumpWriter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    DumpWriter(const DumpWriter&) = delete;
    DumpWriter& operator=(const DumpWriter&) = delete;

    void hand(const std::uint8_t* bgr, int stride, std::chrono::nanoseconds presented) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const std::size_t row = static_cast<std::size_t>(width_) * 3;
            pending_.resize(row * static_cast<std::size_t>(height_));
            for (int y = 0; y < height_; ++y)
                std::memcpy(pending_.data() + row * static_cast<std::size_t>(y),
                            bgr + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride), row);
            pendingPresented_ = presented;
            ++handed_;
        }
        changed_.notify_all();
    }

    // Returns once the dump holds the last frame handed so far (or its
    // write has failed).
    void flush() {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::uint64_t target = handed_;
        changed_.wait(lock, [&] { return written_ >= target; });
    }

private:
    void run() {
        std::vector<std::uint8_t> bgr;
        std::vector<std::uint8_t> rgb;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || handed_ > written_; });
            if (handed_ == written_) return;  // stopping, with nothing left to write
            bgr.swap(pending_);
            const std::chrono::nanoseconds presented = pendingPresented_;
            const std::uint64_t taken = handed_;
            lock.unlock();
            rgb.resize(bgr.size());
            for (std::size_t i = 0; i + 2 < bgr.size(); i += 3) {
                rgb[i] = bgr[i + 2];
                rgb[i + 1] = bgr[i + 1];
                rgb[i + 2] = bgr[i];
            }
            if (!writePngRgb(path_, rgb.data(), width_, height_,
                             {{kPresentedKeyword, std::to_string(presented.count())}}))
                logLine(LogLevel::Error, "[PLINTH] Display dump failed (%s)\r\n", quotedPath(path_).c_str());
            lock.lock();
            written_ = taken;
            changed_.notify_all();
        }
    }

    const std::string path_;
    const int width_;
    const int height_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::uint8_t> pending_;  // B, G, R rows of the latest frame handed
    std::chrono::nanoseconds pendingPresented_{0};
    std::uint64_t handed_ = 0;   // frames handed so far
    std::uint64_t written_ = 0;  // the frame count the dump is up to
    bool stop_ = false;
    std::thread thread_;  // last: it starts on the members above
};

class HeadlessSurface final : public DisplaySurface {
public:
    explicit HeadlessSurface(std::string dumpPath) : dumpPath_(std::move(dumpPath)) {}

    CreateResult create(int, int, int width, int height, std::string& reason) override {
        if (width <= 0 || height <= 0) {
            reason = "no room for a frame";
            return CreateResult::Failed;
        }
        if (!dumpPath_.empty()) {
            auto writer = std::make_shared<DumpWriter>(dumpPath_, width, height);
            std::lock_guard<std::mutex> lock(writerMutex_);
            writer_ = std::move(writer);
        }
        return CreateResult::Created;
    }
    std::string displayName() const override { return "headless"; }
    void hidePointer() override {}
    void clipPointer(const PointerRect&) override {}  // no pointer here
    void raise() override {}

    // Requests coalesce as a window system's invalidations do: however many
    // repaints are asked for, one paint follows, and a quit goes first.
    SurfaceEvent waitEvent() override {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return quit_ || pictureChanged_ || repaint_; });
        if (quit_) return SurfaceEvent::Quit;
        const bool changed = pictureChanged_;
        pictureChanged_ = repaint_ = false;
        return changed ? SurfaceEvent::PictureChanged : SurfaceEvent::Repaint;
    }

    void present(const std::uint8_t* bgr, int stride) override {
        // The moment of the frame, not of its file: a reader timing the
        // display wants the former.
        const auto presented =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
        if (const std::shared_ptr<DumpWriter> writer = currentWriter()) writer->hand(bgr, stride, presented);
    }

    void flushOutput() override {
        if (const std::shared_ptr<DumpWriter> writer = currentWriter()) writer->flush();
    }

    // The last frame's dump is still written before the writer ends.
    void destroy() override {
        std::shared_ptr<DumpWriter> writer;
        {
            std::lock_guard<std::mutex> lock(writerMutex_);
            writer.swap(writer_);
        }
    }

    void requestRepaint(bool pictureChanged) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            (pictureChanged ? pictureChanged_ : repaint_) = true;
        }
        wake_.notify_one();
    }
    void requestQuit() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
    }

private:
    std::shared_ptr<DumpWriter> currentWriter() {
        std::lock_guard<std::mutex> lock(writerMutex_);
        return writer_;
    }

    const std::string dumpPath_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool pictureChanged_ = false;
    bool repaint_ = false;
    // Made and ended by the display thread; flushOutput may hold it from
    // another thread meanwhile.
    std::mutex writerMutex_;
    std::shared_ptr<DumpWriter> writer_;
};

}  // namespace

std::unique_ptr<DisplaySurface> makeHeadlessSurface(const std::string& dumpPath) {
    return std::make_unique<HeadlessSurface>(dumpPath);
}

}  // namespace plinth::platform
