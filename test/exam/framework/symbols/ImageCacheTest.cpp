// The image cache after preload, its lookups, and who owns the twenty
// pooled symbol buttons.
#include "ChartFixture.h"

#include "framework/images/ImageCache.h"
#include "framework/images/StatusLamp.h"
#include "framework/symbols/SymbolTestbox.h"
#include "framework/symbols/SymbolWidget.h"

#include "devicelink/link/ZentraCom.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

TEST(ImageCache, HoldsEveryPreloadedEntry) {
    ImageCache cache;
    EXPECT_EQ(cache.imageCount(), 0);
    cache.preload();
    EXPECT_EQ(cache.imageCount(), 24);
    EXPECT_EQ(cache.iconCount(), 12);
    EXPECT_EQ(cache.pixmapCount(), 2);
    EXPECT_EQ(cache.symbolWidgetCount(), 20);
    for (const QString& path : ImageCache::imagePaths()) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_NE(cache.image(path), nullptr);
        EXPECT_FALSE(cache.image(path)->isNull());
    }
    for (const QString& path : ImageCache::iconPaths()) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_NE(cache.icon(path), nullptr);
        EXPECT_FALSE(cache.icon(path)->isNull());
    }
    for (const QString& path : ImageCache::pixmapPaths()) ASSERT_NE(cache.pixmap(path), nullptr);
    for (uint key = 0; key < 20; ++key) EXPECT_NE(cache.symbolWidget(key), nullptr) << key;
}

TEST(ImageCache, KeysNotPreloadedGiveNothing) {
    ImageCache cache;
    cache.preload();
    for (const char* path : {"landolt22.png", "e-haken0small.png", "e-haken45.png", "TestGui/led_on.png"}) {
        EXPECT_EQ(cache.image(ImageCache::path(QString::fromLatin1(path))), nullptr) << path;
    }
    EXPECT_EQ(cache.icon(ImageCache::path(QStringLiteral("ok.png"))), nullptr);
    EXPECT_EQ(cache.pixmap(ImageCache::path(QStringLiteral("ok.png"))), nullptr);
    EXPECT_EQ(cache.symbolWidget(20), nullptr);
    EXPECT_EQ(cache.symbolWidget(0xFFFFFFFFu), nullptr);
}

TEST(ImageCache, RepeatedLookupsEvictNothing) {
    ImageCache cache;
    cache.preload();
    const QString first = ImageCache::imagePaths().first();
    const QImage* image = cache.image(first);
    for (int i = 0; i < 500; ++i)
        for (const QString& path : ImageCache::imagePaths()) cache.image(path);
    EXPECT_EQ(cache.image(first), image);
    EXPECT_EQ(cache.imageCount(), 24);
}

TEST(ImageCache, StatusLampsAreTheLinksPictures) {
    ImageCache cache;
    cache.preload();
    ASSERT_NE(cache.statusLamp(true), nullptr);
    EXPECT_EQ(cache.statusLamp(true)->toImage(), QPixmap(QString::fromLatin1(ZentraCom::readyPicture)).toImage());
    EXPECT_EQ(cache.statusLamp(false)->toImage(), QPixmap(QString::fromLatin1(ZentraCom::busyPicture)).toImage());
    EXPECT_NE(cache.statusLamp(true)->toImage(), cache.statusLamp(false)->toImage());
}

// The buttons are owned once: the cache deletes those still alive, and a
// button that died with the picture that borrowed it is not deleted again.
class ButtonOwnership : public ChartFixture {};

TEST_F(ButtonOwnership, TheCacheDeletesTheButtonsStillAlive) {
    QPointer<SymbolWidget> first = cache->symbolWidget(0);
    QPointer<SymbolWidget> last = cache->symbolWidget(19);
    cache.reset();
    ::imageCache = nullptr;
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(last.isNull());
}

TEST_F(ButtonOwnership, AButtonThatDiedWithItsParentIsNotDeletedAgain) {
    QPointer<SymbolWidget> button = cache->symbolWidget(3);
    {
        QWidget holder;
        button->setParent(&holder);
    }
    EXPECT_TRUE(button.isNull());
    EXPECT_EQ(cache->symbolWidget(3), nullptr);
    EXPECT_EQ(cache->symbolWidgetCount(), 19);
    cache.reset();  // deletes the other 19 only
    ::imageCache = nullptr;
}

TEST_F(ButtonOwnership, APictureGivesItsButtonsBackWhenItGoes) {
    const auto tree = parseXml(pictureXml(QStringLiteral("a.png-info"), 3, 0.5));
    QPointer<SymbolWidget> button = cache->symbolWidget(1);
    {
        SymbolTestbox picture(tree.get(), true, true);
        picture.createGui();
        EXPECT_EQ(button->parentWidget(), &picture);
        EXPECT_EQ(button->symbol(), picture.symbols().at(1));
    }
    ASSERT_FALSE(button.isNull());
    EXPECT_EQ(button->parentWidget(), nullptr);
    EXPECT_EQ(button->symbol(), nullptr);  // its record went with the picture
    EXPECT_EQ(cache->symbolWidgetCount(), 20);
}

TEST_F(ButtonOwnership, ThePictureOutlivingTheCacheHoldsNoDanglingButton) {
    const auto tree = parseXml(pictureXml(QStringLiteral("a.png-info"), 3, 0.5));
    auto picture = std::make_unique<SymbolTestbox>(tree.get(), true, true);
    picture->createGui();
    cache.reset();
    ::imageCache = nullptr;
    for (SymbolWidget* button : picture->buttons()) EXPECT_EQ(button, nullptr);
    picture->createGui();  // rebinding finds no buttons and says so
    picture.reset();
}

TEST_F(ButtonOwnership, TheStatusLampComesThroughTheCache) {
    QLabel label;
    StatusLamp::attach(*link, label);
    emit link->statusLampChanged(false);
    EXPECT_EQ(label.pixmap().cacheKey(), cache->statusLamp(false)->cacheKey());
    emit link->statusLampChanged(true);
    EXPECT_EQ(label.pixmap().cacheKey(), cache->statusLamp(true)->cacheKey());
}

}  // namespace
