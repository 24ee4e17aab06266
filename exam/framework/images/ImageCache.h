#pragma once
// The pictures and icons that the panels need, decoded once at start-up so
// that showing a chart only looks entries up, each by its path
// (`GuiImages::path`). One instance, reached through `imageCache`. (The
// symbol buttons the charts borrow are pooled in framework/symbols,
// `SymbolButtonPool`.)
#include <QCache>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

class ImageCache {
public:
    static constexpr int MaxCost = 100;

    ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The paths preloaded, in the order of insertion.
    static QStringList imagePaths();
    static QStringList iconPaths();
    static QStringList pixmapPaths();

    // Decodes and creates every entry. A picture that cannot be decoded is
    // kept as a null one.
    void preload();

    // The entry, owned by the cache; null for a key not preloaded.
    const QImage* image(const QString& path);
    const QPixmap* pixmap(const QString& path);
    const QIcon* icon(const QString& path);
    // The device link's status lamp: ready or busy.
    const QPixmap* statusLamp(bool ready);

    int imageCount() const { return images.count(); }
    int pixmapCount() const { return pixmaps.count(); }
    int iconCount() const { return icons.count(); }

private:
    QCache<QString, QImage> images;
    QCache<QString, QPixmap> pixmaps;
    QCache<QString, QIcon> icons;
};

// The program's one cache; set by the main window before it preloads.
extern ImageCache* imageCache;
