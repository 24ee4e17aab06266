#pragma once
// The pictures, icons and symbol buttons that the panels need, decoded and
// created once at start-up so that showing a chart only looks entries up.
// One instance, reached through `imageCache`.
//
// The twenty symbol buttons change parents: the chart picture on screen
// makes itself their parent, so they may die with it. The cache therefore
// keeps them in guarded pointers, not in a deleting QCache, and deletes at
// its own end only those still alive. It must be destroyed before the
// application object.
#include <QCache>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class SymbolWidget;

class ImageCache {
public:
    static constexpr int ButtonCount = 20;
    static constexpr int MaxCost = 100;

    ImageCache();
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // ":/ZentraLocal/Resources/guiImages/" + name.
    static QString path(const QString& name);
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
    SymbolWidget* symbolWidget(uint key) const;
    // The device link's status lamp: ready or busy.
    const QPixmap* statusLamp(bool ready);

    int imageCount() const { return images.count(); }
    int pixmapCount() const { return pixmaps.count(); }
    int iconCount() const { return icons.count(); }
    int symbolWidgetCount() const;

private:
    QCache<QString, QImage> images;
    QCache<QString, QPixmap> pixmaps;
    QCache<QString, QIcon> icons;
    std::array<QPointer<SymbolWidget>, ButtonCount> symbolWidgets;
    bool buttonsCreated = false;
};

// The program's one cache; set by the main window before it preloads.
extern ImageCache* imageCache;
