#pragma once
// The inner display: a display thread owns an 800 x 600 surface (an SDL2
// window, or a headless framebuffer chosen by PLINTH_DISPLAY) and tiles the
// current picture over it. Pictures lie under PLINTH_MOUNTED_VOLUME.
#include <string>

namespace plinth {

int initDisplay();  // 0 thread and surface ready; -1 otherwise (within 3000 ms)
// relativePath: NUL-terminated 8-bit text relative to the picture volume
// ("images/x.png", "Images\\start.png"). 0 shown; -1 not shown (the old frame stays).
int displayImage(const char* relativePath);
int displayPngFile(const std::string& fullPath);  // 0 shown; -1 cannot be decoded
int startScreensaver();                           // always 1
int showStartImage();                             // 0 / -1
// Asks the display thread to end and waits at most waitMs for it.
void shutdownDisplay(int waitMs = 5000);

}  // namespace plinth
