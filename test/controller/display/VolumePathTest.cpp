// Picture paths: the payload text, the logged full path and the lookup
// under the picture folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "DisplayTestSupport.h"
#include "plinth/display/VolumePath.h"

namespace plinth {
namespace {

using namespace std::string_literals;

// payload is a std::string because it has to carry NUL bytes inside and at its end. A text of
// nullopt means that the payload is refused.
struct PayloadCase {
    std::string payload;
    std::optional<std::string> text;
};

TEST(PicturePayload, TextRunsToTheFirstNulAndOnlyNulsMayFollow) {
    // The s suffix keeps the NULs that a plain literal would lose. The second payload is 15 bytes
    // long, of which the first 12 are the path. A payload with no text before its first NUL is
    // refused, like an empty one.
    const std::vector<PayloadCase> cases = {
        {"images/a.png", "images/a.png"},
        {"images/a.png\0\0\0"s, "images/a.png"},
        {"images/a.png\0x.png"s, std::nullopt},
        {"", std::nullopt},
        {"\0\0"s, std::nullopt},
    };
    for (const PayloadCase& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto text = pathFromPayload(c.payload.data(), c.payload.size());
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (text) {
            EXPECT_EQ(std::string(*text), *c.text);
        }
    }
    // A null pointer with length zero counts as an empty payload and must not be read.
    EXPECT_FALSE(pathFromPayload(nullptr, 0));
}

// Slashes become backslashes, while backslashes already there and the letter case stay as they
// are. No file is needed for this, as the names are only rewritten.
TEST(PicturePath, FullPathIsTheDevicesBackslashForm) {
    EXPECT_EQ(fullPicturePath("images/Fusions_test.png"), "\\MountedVolume\\images\\Fusions_test.png");
    EXPECT_EQ(fullPicturePath("Images\\start.png"), "\\MountedVolume\\Images\\start.png");
    EXPECT_EQ(fullPicturePath(std::string(484, 'a'))->size(), 499u);  // fits 500 bytes with its NUL
    EXPECT_FALSE(fullPicturePath(std::string(485, 'a')));
}

struct LookupCase {
    std::string relative;
    std::optional<std::string> found;  // relative to the picture folder
};

// Builds a picture folder with mixed-case names and three links, one staying inside and two
// leading to a second temporary folder. The tests resolve names against this tree and may add to
// it first.
class PictureLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path would turn the names below into paths outside any temporary folder, so
        // set-up stops here and the test body does not run.
        ASSERT_FALSE(dir.path().empty());
        dir.makeDir("Images");
        dir.makeDir("Images/Sub");
        touch("Images/start.png");
        touch("Images/Sub/deep.png");
        touch("other.png");
        // The relative target is resolved from the link's own folder, so this link stays inside
        // the picture folder and may be followed.
        ASSERT_EQ(symlink("other.png", (dir / "inside-link.png").c_str()), 0);
        ASSERT_EQ(symlink(outside.path().c_str(), (dir / "link-out").c_str()), 0);
        // The file behind both outward links really exists. A refused lookup is therefore due to
        // where it lies, not to a missing file.
        std::ofstream(outside / "secret.png") << "x";
        ASSERT_EQ(symlink((outside / "secret.png").c_str(), (dir / "Images/escape.png").c_str()), 0);
    }
    // Leaves a one-byte file, replacing an existing one. The folder has to exist already, since
    // the stream does not create it.
    void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    void expectLookups(const std::vector<LookupCase>& cases) const {
        for (const LookupCase& c : cases) {
            SCOPED_TRACE(c.relative);
            const auto found = resolvePicturePath(dir.path(), c.relative);
            ASSERT_EQ(found.has_value(), c.found.has_value()) << found.value_or("");
            if (found) {
                // The result carries the names as they are on disk, not as the caller spelt them.
                // For a link it is the link's own name, not its target.
                EXPECT_EQ(*found, dir / *c.found);
            }
        }
    }

    test::TempDir dir;
    test::TempDir outside;
};

std::string repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST_F(PictureLookup, FollowsTheRulesOfRelativePictureNames) {
    // Both separators work, and empty or single-dot parts are skipped. A leading separator and any
    // double-dot part are refused, even where the path would end inside the folder. The last two
    // entries straddle the length limit: 238 * 2 + 9 = 485 is refused, 237 * 2 + 10 = 484 is
    // found.
    const std::vector<LookupCase> cases = {
        {"images/start.png", "Images/start.png"},
        {"Images\\start.png", "Images/start.png"},
        {"IMAGES/START.PNG", "Images/start.png"},
        {"images\\sub/DEEP.png", "Images/Sub/deep.png"},
        {"images//start.png", "Images/start.png"},
        {"./images/./start.png", "Images/start.png"},
        {"other.png", "other.png"},
        {"inside-link.png", "inside-link.png"},
        {"/etc/passwd", std::nullopt},
        {"\\images\\start.png", std::nullopt},
        {"..", std::nullopt},
        {"../other.png", std::nullopt},
        {"images/../other.png", std::nullopt},
        {"images\\..\\other.png", std::nullopt},
        {"images/missing.png", std::nullopt},
        {"missing/start.png", std::nullopt},
        {"link-out/secret.png", std::nullopt},
        {"images/escape.png", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"images/start.png\0.txt"s, std::nullopt},
        {repeat("./", 238) + "other.png", std::nullopt},  // 485 characters
        {repeat("./", 237) + "/other.png", "other.png"},  // 484 characters
    };
    expectLookups(cases);
}

TEST_F(PictureLookup, ExactNameWinsOverOtherLetterCases) {
    // Start.png now stands beside start.png, which needs a file system that tells letter cases
    // apart. In byte order the capital S comes first, which settles a spelling that matches
    // neither.
    touch("Images/Start.png");
    EXPECT_EQ(resolvePicturePath(dir.path(), "images/Start.png"), dir / "Images/Start.png");
    EXPECT_EQ(resolvePicturePath(dir.path(), "images/start.png"), dir / "Images/start.png");
    // Neither matches exactly: the first in byte order, whatever the folder's order.
    EXPECT_EQ(resolvePicturePath(dir.path(), "images/START.png"), dir / "Images/Start.png");
}

// A volume with both images/ and Images/: a picture in either is found by
// either spelling, and where both hold it the exact spelling wins.
TEST_F(PictureLookup, EveryFolderThatMatchesIsSearched) {
    dir.makeDir("images");
    touch("images/lower-only.png");
    touch("images/both.png");
    touch("Images/both.png");
    dir.makeDir("images/sub");      // no deep.png in it
    dir.makeDir("Images/sub.png");  // a folder is no picture
    touch("images/SUB.PNG");
    // An exact match is tried first but does not end the search. images/sub exists without
    // deep.png, so the lookup goes on to Images/Sub; Images/sub.png is a folder, so SUB.PNG in the
    // other folder is taken.
    const std::vector<LookupCase> cases = {
        {"images/start.png", "Images/start.png"},
        {"Images/lower-only.png", "images/lower-only.png"},
        {"IMAGES/lower-only.png", "images/lower-only.png"},
        {"images/both.png", "images/both.png"},
        {"Images/both.png", "Images/both.png"},
        {"images/sub/deep.png", "Images/Sub/deep.png"},
        {"Images/sub.png", "images/SUB.PNG"},
        {"images/nowhere.png", std::nullopt},
    };
    expectLookups(cases);
}

TEST_F(PictureLookup, RootMayEndWithASlash) {
    // The expected path is the same as for a root without the slash, so the result must not
    // contain a doubled one.
    EXPECT_EQ(resolvePicturePath(dir.path() + "/", "images/start.png"), dir / "Images/start.png");
}

}  // namespace
}  // namespace plinth
