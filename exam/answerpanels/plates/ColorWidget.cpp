/*
 * Turns a picture element into a plate display with an answer: the picture name yields the figure
 * and the caption, and two flags hold the answer. The constructor settles the name before
 * createGui reads it and restores the flags afterwards. resultData writes the answer back to the
 * same two places that restore reads, the picture and its symbol. With both flags down, or both up
 * from stored data, the plate counts as unanswered.
 */
#include "answerpanels/plates/ColorWidget.h"

#include "model/ChartElements.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QLabel* boldLabel(int pixelSize) {
    auto* label = new QLabel;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

}  // namespace

ColorWidget::ColorWidget(StructureElement* picture)
    : bigLabel(boldLabel(120)), captionLabel(boldLabel(22)), mainLayout(new QHBoxLayout) {
    if (auto* bild = dynamic_cast<PictureData*>(picture)) {
        static const QRegularExpression symbolFile(QStringLiteral("\\.png-info"),
                                                   QRegularExpression::CaseInsensitiveOption);
        // A name such as "a-RG-b-4-x-12.PNG-INFO" becomes "a-RG-b-4-x-12.png". For an element that
        // is no picture the name stays empty and so does the figure.
        pictureName = bild->id();
        pictureName.replace(symbolFile, QStringLiteral(".png"));
    }
    createGui();
    restore(picture);
}

// "a-RG-b-4-x- 12 .png" gives " 12 .png" as its last field, "12.png" without blanks and "12" as
// the figure.
QString ColorWidget::figureOf(const QString& pictureName) {
    QString figure = pictureName.section(QLatin1Char('-'), -1);
    figure.remove(QLatin1Char(' '));
    return figure.section(QLatin1Char('.'), 0, 0);
}

// "a-RG-b-4-x-12.png" with the word "Tafel" gives "RG Tafel 4". A name with too few fields yields
// empty parts, because value() returns an empty string where an index would be out of range.
QString ColorWidget::captionOf(const QString& pictureName, const QString& plateWord) {
    const QStringList fields = pictureName.section(QLatin1Char('.'), 0, 0).split(QLatin1Char('-'));
    return fields.value(1) + QLatin1Char(' ') + plateWord + QLatin1Char(' ') + fields.value(3);
}

void ColorWidget::createGui() {
    bigLabel->setText(figureOf(pictureName));
    captionLabel->setText(captionOf(pictureName, tr("Tafel")));
    // Room for the longest caption ("Rotgruen Planche 4" in French).
    captionLabel->setFixedSize(220, 30);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addItem(new QSpacerItem(5, 70, QSizePolicy::Fixed, QSizePolicy::Fixed));
    column->addWidget(bigLabel, 1, Qt::AlignHCenter | Qt::AlignBottom);
    column->addWidget(captionLabel, 1, Qt::AlignHCenter | Qt::AlignBottom);

    // Equal expanding spacers on both sides keep the column centred.
    mainLayout->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mainLayout->addLayout(column, 1);
    mainLayout->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    setLayout(mainLayout);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFixedSize(230, 250);
}

// The picture's own flags are the fallback; the symbol's flags replace them only when both a
// symbols element and a symbol are found.
void ColorWidget::restore(StructureElement* picture) {
    okFlag = nokFlag = false;
    auto* bild = dynamic_cast<PictureData*>(picture);
    if (!bild) return;
    okFlag = bild->isOk();
    nokFlag = bild->isNok();
    const auto* symbols = dynamic_cast<SymbolsData*>(bild->findElement(SymbolsData::tag()));
    const auto* symbol = dynamic_cast<SymbolData*>(bild->findElement(SymbolData::tag()));
    if (symbols && symbol) {
        okFlag = symbol->isOk();
        nokFlag = symbol->isNok();
    }
}

void ColorWidget::clearContents() { okFlag = nokFlag = false; }

void ColorWidget::setOK() {
    okFlag = true;
    nokFlag = false;
}

void ColorWidget::setNOK() {
    okFlag = false;
    nokFlag = true;
}

// The flags go to both levels because restore prefers the symbol's: if the two differed, a reload
// could bring back another answer than the picture states.
StructureElement* ColorWidget::resultData() const {
    auto* bild = new PictureData;
    bild->setId(pictureName);
    bild->setOk(okFlag);
    bild->setNok(nokFlag);
    auto* symbols = new SymbolsData;
    auto* symbol = new SymbolData;
    symbol->setOk(okFlag);
    symbol->setNok(nokFlag);
    symbols->addChild(symbol);
    bild->addChild(symbols);
    return bild;
}
