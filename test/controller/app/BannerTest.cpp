#include <gtest/gtest.h>

#include <string>

#include "plinth/app/Banner.h"
#include "plinth/app/Remount.h"

namespace {

TEST(StartBanner, NamesWhereTheProgramStartedFrom) {
    const struct {
        const char* path;
        const char* place;
    } table[] = {
        {"/var/lib/plinth/PLINTH", "<OnboardFlash>"},
        {"/srv/plinth/PLINTH", "<MountedVolume>"},
        {"/opt/unit/bin/PLINTH", "</opt/unit/bin/> folder"},
        {"/var/lib/plinth/sub/PLINTH", "</var/lib/plinth/sub/> folder"},
        {"", "<> folder"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(plinth::startBanner(row.path, "/var/lib/plinth/", "/srv/plinth"),
                  std::string("\r\n\r\n[PLINTH] ***************** PLINTH (SVN revision 311) has started from ") +
                      row.place + " *****************\r\n\r\n");
    }
}

TEST(MountPoint, RootIsOneAndAPlainFolderIsNot) {
    EXPECT_TRUE(plinth::isMountPoint("/"));
    EXPECT_TRUE(plinth::isMountPoint("/proc"));
    EXPECT_FALSE(plinth::isMountPoint("/proc/self"));
    EXPECT_FALSE(plinth::isMountPoint("/no/such/folder"));
}

}  // namespace
