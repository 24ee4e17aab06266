#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "plinth/png/PngWriter.h"
#include "plinth/log/Log.h"
#include "plinth/platform/display/DisplaySurface.h"

namespace plinth::platform {
namespace {

class HeadlessSurface final : public DisplaySurface {
public:
    explicit HeadlessSurface(std::string dumpPath) : dumpPath_(std::move(dumpPath)) {}

    bool create(int, int, int width, int height) override {
        if (width <= 0 || height <= 0) return false;
        width_ = width;
        height_ = height;
        return true;
    }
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
        if (dumpPath_.empty()) return;
        // The moment of the frame, not of its file: encoding takes longer
        // than presenting, and a reader timing the display wants the latter.
        const auto presented =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
        rgb_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
        std::uint8_t* out = rgb_.data();
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* in = bgr + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
            for (int x = 0; x < width_; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        if (!writePngRgb(dumpPath_, rgb_.data(), width_, height_,
                         {{kPresentedKeyword, std::to_string(presented.count())}}))
            logLine("[PLINTH] Display dump failed (%s)\r\n", dumpPath_.c_str());
    }

    void destroy() override {}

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
    const std::string dumpPath_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool pictureChanged_ = false;
    bool repaint_ = false;
};

}  // namespace

std::unique_ptr<DisplaySurface> makeHeadlessSurface(const std::string& dumpPath) {
    return std::make_unique<HeadlessSurface>(dumpPath);
}

}  // namespace plinth::platform
