// zentra.conf as the controller reads it at start-up, from any bytes. What
// the reader makes of them, written out and read again, must come back as
// the same record and the same text: a file the controller wrote itself is
// never refused or changed at the next start.
#include <fstream>
#include <iterator>
#include <string>

#include "ConfigRecords.h"
#include "FuzzCheck.h"
#include "FuzzTempDir.h"
#include "plinth/config/ControllerConfig.h"
#include "plinth/log/Log.h"

using plinth::ControllerConfig;
using testsupport::sameWrittenIntegers;

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::TempDir dir;
    static const bool quiet = (plinth::setLogSink([](plinth::LogLevel, const std::string&) {}), true);
    (void)quiet;

    const std::string input = dir.write("input.conf", data, size);
    ControllerConfig read;
    plinth::setDefaultParameters(read);
    (void)plinth::readParameters(read, input);

    const std::string first = dir.path() + "/first.conf";
    FUZZ_CHECK(plinth::writeParameters(read, first) == 0, "cannot write %s", first.c_str());
    ControllerConfig again;
    plinth::setDefaultParameters(again);
    FUZZ_CHECK(plinth::readParameters(again, first) == 0, "the written file is refused");
    FUZZ_CHECK(sameWrittenIntegers(read, again), "an integer setting changed on the way through the file");

    const std::string second = dir.path() + "/second.conf";
    FUZZ_CHECK(plinth::writeParameters(again, second) == 0, "cannot write %s", second.c_str());
    const std::string firstText = fileText(first);
    const std::string secondText = fileText(second);
    FUZZ_CHECK(firstText == secondText, "the file changed when read and written again:\n%s\n---\n%s", firstText.c_str(),
               secondText.c_str());

    // The start-up sequence over the same bytes: whatever it keeps is a
    // record that the file it leaves behind reads back as.
    const std::string startup = dir.write("startup.conf", data, size);
    ControllerConfig loaded;
    FUZZ_CHECK(plinth::loadControllerConfig(loaded, startup) == 0, "start-up could not load or write");
    ControllerConfig reread;
    plinth::setDefaultParameters(reread);
    if (plinth::readParameters(reread, startup) == 0 &&
        fileText(startup) != std::string(reinterpret_cast<const char*>(data), size)) {
        FUZZ_CHECK(sameWrittenIntegers(loaded, reread), "start-up wrote a file that reads back otherwise");
    }
    return 0;
}
