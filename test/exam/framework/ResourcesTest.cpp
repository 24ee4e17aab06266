// The pictures the framework shows are compiled in under their paths, at
// their sizes.
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cctype>

namespace {

// One picture by its resource path, which starts with ":/", and the size in pixels it must have.
struct PictureCase {
    const char* path;
    int width;
    int height;
};

class ResourceTest : public ::testing::TestWithParam<PictureCase> {};

// Loads each listed picture through the Qt resource system and compares its size. A path that is
// missing or cannot be decoded gives a null image, and the assert then ends the case before the
// sizes are compared. An alpha channel is required of every picture in the list.
TEST_P(ResourceTest, LoadsAtItsSize) {
    const QImage image(QString::fromLatin1(GetParam().path));
    ASSERT_FALSE(image.isNull()) << GetParam().path;
    EXPECT_EQ(image.width(), GetParam().width);
    EXPECT_EQ(image.height(), GetParam().height);
    EXPECT_TRUE(image.hasAlphaChannel());
}

// Has to be a macro with a string literal: the compiler joins it with the file name that follows,
// also inside QStringLiteral, which a variable would not allow. Pictures under the shorter
// ":/guiImages/" prefix are written out in full.
#define GUI ":/ZentraLocal/Resources/guiImages/"

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pictures, ResourceTest,
    ::testing::Values(PictureCase{GUI "TestGui/led_on.png", 300, 300},
                      PictureCase{GUI "TestGui/led_off.png", 300, 300},
                      PictureCase{GUI "smallArrow_down.PNG", 11, 7},
                      PictureCase{GUI "Icon_UpBig.png", 65, 70},
                      PictureCase{GUI "Icon_DownBig.png", 65, 70},
                      PictureCase{GUI "media-seek-backward.png", 60, 60},
                      PictureCase{GUI "media-seek-forward.png", 60, 60},
                      PictureCase{GUI "Icon_Left.png", 108, 67},
                      PictureCase{GUI "Icon_Right.png", 108, 67},
                      PictureCase{GUI "go-up.png", 64, 64},
                      PictureCase{GUI "go-down.png", 64, 64},
                      PictureCase{":/guiImages/acuity.png", 48, 48},
                      PictureCase{":/guiImages/acuity_ok.png", 48, 48},
                      PictureCase{":/guiImages/akkomo.png", 48, 48},
                      PictureCase{":/guiImages/Icon_PhorieVertikal_Zahlen_ok.png", 48, 48},
                      PictureCase{":/guiImages/periIcon.png", 48, 48},
                      PictureCase{":/guiImages/amsler_ok.png", 48, 48},
                      PictureCase{GUI "landolt0.png", 60, 60},
                      PictureCase{GUI "landolt315.png", 60, 60},
                      PictureCase{GUI "landolt45small.png", 48, 48},
                      PictureCase{GUI "e-haken270.png", 60, 60},
                      PictureCase{GUI "ok.png", 24, 24},
                      PictureCase{GUI "oksmall.png", 18, 18},
                      PictureCase{GUI "phorie_null.png", 70, 70},
                      PictureCase{GUI "phorie_ortho.png", 300, 153},
                      PictureCase{GUI "TestGui/Test_VOK.png", 45, 45},
                      PictureCase{GUI "TestGui/Test_uNOK.png", 40, 40},
                      PictureCase{GUI "TestGui/Icon_VPlus.png", 178, 176},
                      PictureCase{GUI "TestGui/Icon_KMinus.png", 178, 176}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        // Keeps the last two parts of the path, so the folder helps to tell pictures apart. Test
        // names may hold only letters, digits and underscores, so "TestGui/led_on.png" becomes
        // "TestGui_led_on_png" and "guiImages/go-up.png" becomes "guiImages_go_up_png".
        std::string name = QString::fromLatin1(info.param.path).section(QLatin1Char('/'), -2).toStdString();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });
// clang-format on

TEST(Resources, LetterCaseIsPartOfThePath) {
    // The list above has this picture with the ending ".PNG". Resource paths are compared letter
    // by letter on every platform, even where the file system ignores case.
    EXPECT_TRUE(QImage(QStringLiteral(GUI "smallArrow_down.png")).isNull());
    EXPECT_TRUE(QImage(QStringLiteral(":/guiImages/Acuity.png")).isNull());
}

}  // namespace
