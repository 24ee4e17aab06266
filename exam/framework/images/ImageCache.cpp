/*
 * Fills three caches keyed by full resource path and answers lookups from them. The name tables
 * become paths through GuiImages, preload() builds one object per path, and a lookup returns the
 * cache's own pointer. A miss loads nothing, so preload() must run before the first lookup, and
 * only once the GUI application object exists, because QPixmap needs it.
 */
#include "framework/images/ImageCache.h"

#include "framework/images/GuiImages.h"

#include <iterator>

ImageCache* imageCache = nullptr;

namespace {

const char* const kImages[] = {
    "landolt0.png",        "landolt45.png",       "landolt90.png",
    "landolt135.png",      "landolt180.png",      "landolt225.png",
    "landolt270.png",      "landolt315.png",      "ok.png",
    "landolt0small.png",   "landolt45small.png",  "landolt90small.png",
    "landolt135small.png", "landolt180small.png", "landolt225small.png",
    "landolt270small.png", "landolt315small.png", "oksmall.png",
    "phorie_null.png",     "phorie_nok.png",      "e-haken0.png",
    "e-haken90.png",       "e-haken180.png",      "e-haken270.png",
};

const char* const kIcons[] = {
    "TestGui/Test_OK.png",    "TestGui/Test_NOK.png",    "TestGui/Test_uNOK.png",      "TestGui/Test_uOK.png",
    "TestGui/Icon_VPlus.png", "TestGui/Icon_VMinus.png", "TestGui/Icon_VPlusEngl.png", "TestGui/Icon_VMinusEngl.png",
    "phorie_ok.png",          "phorie_ortho.png",        "TestGui/Icon_KPlus.png",     "TestGui/Icon_KMinus.png",
};

QStringList paths(const char* const* names, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) list.append(GuiImages::path(QString::fromLatin1(names[i])));
    return list;
}

}  // namespace

ImageCache::ImageCache() : images(MaxCost), pixmaps(MaxCost), icons(MaxCost) {}

QStringList ImageCache::imagePaths() { return paths(kImages, std::size(kImages)); }

QStringList ImageCache::iconPaths() { return paths(kIcons, std::size(kIcons)); }

QStringList ImageCache::pixmapPaths() {
    return {QString::fromLatin1(GuiImages::readyLamp), QString::fromLatin1(GuiImages::busyLamp)};
}

void ImageCache::preload() {
    // QCache takes ownership. Each entry costs 1, so the 24 images, 12 icons and 2 pixmaps stay
    // below MaxCost; beyond 100 entries a cache would delete its least recently used ones.
    // Inserting a path again deletes the old object, so pointers handed out before a second
    // preload() would dangle.
    for (const QString& p : imagePaths()) images.insert(p, new QImage(p), 1);
    for (const QString& p : iconPaths()) icons.insert(p, new QIcon(p), 1);
    for (const QString& p : pixmapPaths()) pixmaps.insert(p, new QPixmap(p), 1);
}

const QImage* ImageCache::image(const QString& p) { return images.object(p); }

const QPixmap* ImageCache::pixmap(const QString& p) { return pixmaps.object(p); }

const QIcon* ImageCache::icon(const QString& p) { return icons.object(p); }

const QPixmap* ImageCache::statusLamp(bool ready) {
    // Uses the same constants as pixmapPaths(), so the key matches what preload() inserted.
    return pixmap(QString::fromLatin1(ready ? GuiImages::readyLamp : GuiImages::busyLamp));
}
