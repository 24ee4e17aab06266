// The image cache after preload, its lookups and the status lamp.
#include "ChartFixture.h"

#include "framework/images/GuiImages.h"
#include "framework/images/ImageCache.h"
#include "framework/images/StatusLamp.h"

#include "devicelink/link/ZentraCom.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

TEST(ImageCache, HoldsEveryPreloadedEntry) {
    ImageCache cache;
    // Constructing the cache loads nothing; preload() has to be called before lookups give
    // results.
    EXPECT_EQ(cache.imageCount(), 0);
    cache.preload();
    // Fixed numbers rather than the sizes of the path lists, so a change to those lists has to be
    // confirmed here.
    EXPECT_EQ(cache.imageCount(), 24);
    EXPECT_EQ(cache.iconCount(), 12);
    EXPECT_EQ(cache.pixmapCount(), 2);
    for (const QString& path : ImageCache::imagePaths()) {
        SCOPED_TRACE(path.toStdString());
        // Lookups return a pointer that is null for a missing entry, so this has to stop the test
        // before the next line dereferences it.
        ASSERT_NE(cache.image(path), nullptr);
        EXPECT_FALSE(cache.image(path)->isNull());
    }
    for (const QString& path : ImageCache::iconPaths()) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_NE(cache.icon(path), nullptr);
        EXPECT_FALSE(cache.icon(path)->isNull());
    }
    for (const QString& path : ImageCache::pixmapPaths()) ASSERT_NE(cache.pixmap(path), nullptr);
}

TEST(ImageCache, KeysNotPreloadedGiveNothing) {
    ImageCache cache;
    cache.preload();
    // A lookup never loads a picture on demand: a path that was not preloaded gives null, and
    // callers have to handle that.
    for (const char* path : {"landolt22.png", "e-haken0small.png", "e-haken45.png", "TestGui/led_on.png"}) {
        EXPECT_EQ(cache.image(GuiImages::path(QString::fromLatin1(path))), nullptr) << path;
    }
    EXPECT_EQ(cache.icon(GuiImages::path(QStringLiteral("ok.png"))), nullptr);
    EXPECT_EQ(cache.pixmap(GuiImages::path(QStringLiteral("ok.png"))), nullptr);
}

TEST(ImageCache, RepeatedLookupsEvictNothing) {
    ImageCache cache;
    cache.preload();
    const QString first = ImageCache::imagePaths().first();
    // The address is remembered because an entry dropped and loaded again could have equal pixels
    // but would not be the same object.
    const QImage* image = cache.image(first);
    // With 24 images this makes 12000 lookups, far more than the number of entries, so a cache
    // that counted lookups against its capacity would show it.
    for (int i = 0; i < 500; ++i)
        for (const QString& path : ImageCache::imagePaths()) cache.image(path);
    EXPECT_EQ(cache.image(first), image);
    EXPECT_EQ(cache.imageCount(), 24);
}

TEST(ImageCache, StatusLampsAreTheLinksPictures) {
    ImageCache cache;
    cache.preload();
    ASSERT_NE(cache.statusLamp(true), nullptr);
    // QPixmap has no comparison by content, so both sides are converted to images and compared
    // pixel by pixel.
    EXPECT_EQ(cache.statusLamp(true)->toImage(), QPixmap(QString::fromLatin1(GuiImages::readyLamp)).toImage());
    EXPECT_EQ(cache.statusLamp(false)->toImage(), QPixmap(QString::fromLatin1(GuiImages::busyLamp)).toImage());
    // Without this, two identical lamp pictures would pass the checks above and the user could not
    // tell ready from busy.
    EXPECT_NE(cache.statusLamp(true)->toImage(), cache.statusLamp(false)->toImage());
}

// The status lamp with the cache installed as the program's one.
class CacheInstalled : public ChartFixture {};

TEST_F(CacheInstalled, TheStatusLampComesThroughTheCache) {
    QLabel label;
    StatusLamp::attach(*link, label);
    // Both states are sent one after the other, so the label has to replace a picture it already
    // shows.
    emit link->statusLampChanged(false);
    // Equal cache keys mean the label shares the cache's pixmap; a copy loaded separately from the
    // same file would have another key.
    EXPECT_EQ(label.pixmap().cacheKey(), cache->statusLamp(false)->cacheKey());
    emit link->statusLampChanged(true);
    EXPECT_EQ(label.pixmap().cacheKey(), cache->statusLamp(true)->cacheKey());
}

}  // namespace
