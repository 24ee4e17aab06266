#pragma once
// Shared pieces of the chart tests: the framework fixture with a preloaded
// image cache and a pool of symbol buttons installed as the program's ones,
// templates written as XML text, and the debug lines the code under test
// writes.
#include "FrameworkFixture.h"

#include "framework/images/ImageCache.h"
#include "framework/symbols/SymbolButtonPool.h"

#include "model/StructureElement.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace charttest {

using examtest::parseXml;

// A "Symbol" element: Landolt rings by default.
QString symbolXml(int row, int column, double visus, int angle = 0, const QString& kind = QStringLiteral("Landoltring"),
                  double contrast = 100);
// A "Bild" of `count` rings in row 0 of one visus, with one "Level".
QString pictureXml(const QString& id, int count, double visus, double contrast = 100);

using examtest::DebugLines;

class ChartFixture : public frameworktest::FrameworkFixture {
protected:
    ChartFixture();
    ~ChartFixture() override;

    std::unique_ptr<ImageCache> cache;
    std::unique_ptr<SymbolButtonPool> buttons;
    // The payloads of the DISPLAY_IMAGE packets queued since the last call.
    QStringList shownPictures();
    // The picture paths of the DISPLAY_IMAGE packets among those commands.
    static QStringList shownPicturesFrom(const QStringList& commands);
};

}  // namespace charttest
