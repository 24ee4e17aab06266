/*
 * Builds chart XML for the tests and puts an image cache and a button pool behind the program's
 * global pointers while a fixture lives. The fixture owns both objects and the globals only borrow
 * them. Shown pictures are read back from the queued link commands by decoding their hex payload.
 */
#include "ChartFixture.h"

namespace charttest {

QString symbolXml(int row, int column, double visus, int angle, const QString& kind, double contrast) {
    return QStringLiteral("<Symbol Pos=\"%1|%2\" Typ=\"%3\" Var=\"\" Vis=\"%4\" Deg=\"%5\" Kon=\"%6\"/>")
        .arg(row)
        .arg(column)
        .arg(kind)
        .arg(visus)
        .arg(angle)
        .arg(contrast);
}

QString pictureXml(const QString& id, int count, double visus, double contrast) {
    QString symbols;
    // The angle runs 0, 90, 180, 270 and starts over, so the fifth ring has 0 again.
    for (int i = 0; i < count; ++i)
        symbols += symbolXml(0, i, visus, 90 * (i % 4), QStringLiteral("Landoltring"), contrast);
    return QStringLiteral("<Bild Id=\"%1\"><Symbols>%2</Symbols><Levels><Level Vis=\"%3\"/></Levels></Bild>")
        .arg(id, symbols)
        .arg(visus);
}

ChartFixture::ChartFixture() : cache(std::make_unique<ImageCache>()) {
    ::imageCache = cache.get();
    cache->preload();
    buttons = std::make_unique<SymbolButtonPool>();
    ::symbolButtons = buttons.get();
}

// Runs before the members are destroyed, so the globals never point at freed objects.
ChartFixture::~ChartFixture() {
    ::imageCache = nullptr;
    ::symbolButtons = nullptr;
}

QStringList ChartFixture::shownPictures() { return shownPicturesFrom(sent()); }

QStringList ChartFixture::shownPicturesFrom(const QStringList& commands) {
    QStringList pictures;
    for (const QString& command : commands) {
        if (!command.startsWith(QLatin1String("DISPLAY_IMAGE "))) continue;
        pictures.append(QString::fromLatin1(QByteArray::fromHex(command.section(QLatin1Char(' '), 1).toLatin1())));
    }
    return pictures;
}

}  // namespace charttest
