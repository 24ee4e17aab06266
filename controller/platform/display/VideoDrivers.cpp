/*
 * Settles which SDL video driver the display's start will use. askedDrivers splits the
 * environment's list, and chooseDrivers walks it in order: a Wayland compositor is asked whether
 * it answers, x11 ends the search untried, and another known driver is tried through look. The
 * resulting DriverChoice is then turned into SDL's hint by applyDriverChoice, which has to come
 * second because the looking may end SDL and drop its hints.
 */
#include "plinth/platform/display/VideoDrivers.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "plinth/log/QuotedText.h"
#include "plinth/platform/display/DisplaySurface.h"
#include "plinth/platform/display/WaylandQuestion.h"

namespace plinth::platform {
namespace {

// SDL's name of the driver that a name of SDL_VIDEODRIVER's list names (in
// any letter case); empty where SDL has no such driver.
std::string sdlDriverNamed(std::string_view asked) {
    // The view has no terminating null, so the lengths are compared first and then bound
    // strncasecmp; a mere prefix such as "x1" doesn't match "x11".
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name && !asked.empty() && std::strlen(name) == asked.size() &&
            ::strncasecmp(name, asked.data(), asked.size()) == 0)
            return name;
    }
    return {};
}

}  // namespace

std::vector<std::string> askedDrivers() {
    std::vector<std::string> names;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) return names;
    for (std::string_view list = asked;;) {
        const std::size_t comma = list.find(',');
        // Empty names are kept: ",x11" gives "" and "x11". Without a comma, npos makes substr take
        // the whole rest.
        names.emplace_back(list.substr(0, comma));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

bool driverAsked(std::string_view driver) {
    for (const std::string& name : askedDrivers())
        if (!name.empty() && name.size() == driver.size() &&
            ::strncasecmp(name.data(), driver.data(), name.size()) == 0)
            return true;
    return false;
}

bool isInvisibleDriver(const char* driver) {
    if (!driver) return true;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    return !driverAsked(driver);
}

// One that is not there ("… not available") is passed over; one that is
// there but fails to start is SDL's all the same, as SDL goes no further
// down the list then.
bool sdlTakesDriver(const std::string& name) {
    if (SDL_VideoInit(name.c_str()) == 0) {
        SDL_VideoQuit();
        return true;
    }
    // SDL's error text is the only thing that tells a missing driver from one that failed to
    // start, so the whole message is compared.
    const bool there = std::string(SDL_GetError()) != name + " not available";
    SDL_ClearError();
    return there;
}

DriverChoice chooseDrivers(int cancel, ToldOnce& told, const DriverLook& look) {
    DriverChoice choice;
    const std::vector<std::string> asked = askedDrivers();
    if (asked.empty()) return choice;
    choice.toX11 = false;
    bool looked = false;
    bool decided = false;
    bool passedOver = false;
    std::string kept;
    for (const std::string& each : asked) {
        const std::string name = sdlDriverNamed(each);
        if (!decided && name == "wayland") {
            const WaylandAnswer answer = askWaylandCompositor(cancel);
            if (answer.verdict == WaylandVerdict::Stopped) {
                // Leaves only the loop, so that SDL is still ended below if an earlier name was
                // looked at.
                choice.stopped = true;
                break;
            }
            if (answer.verdict == WaylandVerdict::NoAnswer) {
                told.log(LogLevel::Warning, "[PLINTH] The Wayland compositor >" + quotedPath(answer.socket) +
                                                "< took the connection and did not answer for " +
                                                std::to_string(kAnswerBound.count() / 1000) +
                                                " s: the display's start passes over SDL's wayland driver\r\n");
                passedOver = true;
                choice.silentCompositor = answer.socket;
                // Skips the append below, which keeps the silent driver out of the list. With
                // "wayland,x11" and a silent compositor, kept ends as "x11" and toX11 as true.
                continue;
            }
        }
        kept += (kept.empty() ? "" : ",") + each;
        // Names after the decided one are still kept as written, but are neither asked nor tried.
        if (decided) continue;
        if (name == "x11") {
            choice.toX11 = true;
            decided = true;
        } else if (!name.empty()) {
            looked = true;
            decided = look(name);
        }
    }
    if (looked) {
        // What the look started, and this thread's error text: a wait
        // looks again at every try.
        SDL_Quit();
        SDL_TLSCleanup();
    }
    if (passedOver) {
        // With "wayland" alone and silent, passedOverList is empty just as when nothing was passed
        // over; noneAnswers tells the two apart.
        choice.noneAnswers = kept.empty();
        choice.passedOverList = kept;
    }
    return choice;
}

void applyDriverChoice(const DriverChoice& choice) {
    // The override priority is needed for the hint to win over SDL_VIDEODRIVER, which SDL
    // otherwise prefers. The reset goes back to the variable's own value, dropping a shortened
    // list set by an earlier try.
    if (!choice.passedOverList.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice.passedOverList.c_str(), SDL_HINT_OVERRIDE);
    else if (!askedDrivers().empty())
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    else
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
}

}  // namespace plinth::platform
