/*
 * Reads the disparities of a picture's two rows of five symbols from its file and draws them as
 * bars that stand out in proportion. The constructor loads the file once: each line goes through
 * parseLine, the values fill the disparities table, and the smallest nonzero value per row becomes
 * upperDisparity or lowerDisparity, which StereoWidget uses for grading. Painting works from the
 * same table but limits the values it shows, so drawing limits do not affect grading.
 */
#include "charts/stereo/StereopsisTestWidget.h"

#include <algorithm>

#include "model/ChartElements.h"
#include "devicelink/link/DisplayImagePath.h"
#include <platform/ExamPlatform.h>
#include <platform/ProgramFolder.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The keys in the order they are tried; the first one a line contains
// decides.
const char* const kKeys[2][5] = {{"Pos11=", "Pos12=", "Pos13=", "Pos14=", "Pos15="},
                                 {"Pos31=", "Pos32=", "Pos33=", "Pos34=", "Pos35="}};

// The templates were made on a system whose file names ignore case.
QString findIgnoringCase(const QString& folder, const QString& name) {
    // The exact name is tried first, which spares the folder listing. Otherwise the first file
    // that differs only in case is taken, and an empty string means there is none.
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFile::exists(exact)) return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + entry;
    return QString();
}

}  // namespace

StereopsisTestWidget::StereopsisTestWidget(StructureElement* element) : QWidget(nullptr) {
    // Minimum and maximum size are equal, so paintEvent works with 380 by 300 whatever the policy
    // below allows.
    setFixedSize(380, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (const auto* picture = dynamic_cast<const PictureData*>(element)) loadPicture(picture->id());
}

// Returns true when the line sets a position. Row and column may already be written when it
// returns false, so callers must ignore them then.
bool StereopsisTestWidget::parseLine(const QString& line, int& row, int& column, int& value) {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!line.contains(QLatin1String(kKeys[r][c]))) continue;
            row = r;
            column = c;
            // The "o" of the key itself is the first split point, so the value follows the second
            // one. "Pos12=Stereo400M1" splits into "P", "s12=Stere" and "400M1", which gives row
            // 0, column 1 and value 400.
            const QStringList parts = line.split(QLatin1Char('o'));
            if (parts.size() < 3) return false;
            const QString field = parts.at(2);
            if (field == QLatin1String("Neutral")) return false;
            // Without an "M" the whole field is converted, and text that is not a number becomes
            // 0, which the rest of the class treats as no disparity.
            value = field.section(QLatin1Char('M'), 0, 0).toInt();
            return true;
        }
    }
    return false;
}

void StereopsisTestWidget::loadPicture(const QString& id) {
    pictureName = id;
    for (auto& row : disparities)
        for (int& v : row) v = 0;
    upperDisparity = lowerDisparity = 0;
    // A name that is not a single file name is never made into a path.
    const QString path = DisplayImagePath::forName(id)
                             ? findIgnoringCase(ExamPlatform::current().folder().imagesFolder(), id)
                             : QString();
    if (!DisplayImagePath::forName(id))
        qDebug().noquote() << QStringLiteral("StereopsisTestWidget - picture \"%1\" is not a single file name \r")
                                  .arg(id.toHtmlEscaped());
    // A file that is missing or cannot be opened is no error: the table stays at zero and the
    // picture is drawn flat.
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        readSymbols(in);
    }
    // Zeros are skipped, so 0, 400, 0, 200, 0 gives 200. A row with no nonzero value below 1000
    // keeps 1000.
    upperDisparity = lowerDisparity = 1000;
    for (int c = 0; c < 5; ++c) {
        if (disparities[0][c] != 0 && disparities[0][c] < upperDisparity) upperDisparity = disparities[0][c];
        if (disparities[1][c] != 0 && disparities[1][c] < lowerDisparity) lowerDisparity = disparities[1][c];
    }
}

void StereopsisTestWidget::readSymbols(QTextStream& in) {
    while (!in.atEnd()) {
        int row = 0, column = 0, value = 0;
        if (!parseLine(in.readLine(), row, column, value)) continue;
        // A later line for the same position replaces the earlier value, but maxDisparity keeps
        // the largest value met.
        disparities[row][column] = value;
        if (value > maxDisparity) maxDisparity = value;
    }
}

// Limits both signs for drawing and labels; the table keeps the value as read.
int StereopsisTestWidget::shownDisparity(int value) {
    return std::clamp(value, -kLargestShownDisparity, kLargestShownDisparity);
}

// The margin on top of the largest value keeps the deepest bar below full depth. Where the limit
// does not apply, 100 gives 150, 200 gives 300 and 400 gives 600.
int StereopsisTestWidget::scaleFor(int m) {
    m = shownDisparity(m);
    if (m > 300) return m + 200;
    if (m > 180) return m + 100;
    return m + 50;
}

// All measures are integer percentages of the widget size. At 380 by 300 the margin A is 30, a bar
// is fh = 67 high, the greatest depth dm is 53 and a column is cw = 76 wide. The rows start at y =
// 30 and y = 180.
void StereopsisTestWidget::paintEvent(QPaintEvent*) {
    const int W = width();
    const int H = height();
    const int A = 10 * H / 100;
    const int hs = 80 * H / 100;
    const int rh = hs / 2;
    const int r8 = rh - 20 * rh / 100;
    const int fh = 70 * r8 / 100;
    const int dm = 80 * fh / 100;
    const int cw = W / 5;
    const int c85 = 85 * cw / 100;
    const int c82 = 82 * cw / 100;

    QPainter p(this);
    p.fillRect(rect(), Qt::white);

    QPen guide(QColor(130, 130, 130));
    guide.setWidth(1);
    guide.setStyle(Qt::DotLine);
    p.setPen(guide);
    for (int y : {A, A + fh, rh + 2 * A, rh + 2 * A + fh}) p.drawLine(0, y, W, y);
    for (int c = 0; c < 5; ++c) {
        // At this size the guides run through x = 38, 114 and so on, the middle of a flat bar,
        // which starts at 32 and is 12 wide.
        const int x = (cw - c85) / 2 + c85 / 2 + c * cw;
        p.drawLine(x, 0, x, H);
    }

    const int scale = scaleFor(maxDisparity);
    for (int row = 0; row < 2; ++row) {
        const int yTop = row == 0 ? A : rh + 2 * A;
        const int yBot = yTop + fh;
        for (int c = 0; c < 5; ++c) {
            const int v = shownDisparity(disparities[row][c]);
            const int x = c85 / 2 + c * cw;
            const int w = v > 0 ? cw - c82 : cw - c85;
            // Multiplying before dividing keeps the integer result from dropping to 0. For v = 400
            // and scale 600, 100 * v / scale is 66 and d is 66 * 53 / 100 = 34, with h = 17. A
            // value of 0 gives no offset, and a negative one shifts the bar to the left.
            const int d = ((100 * v / scale) * dm) / 100;
            const int h = d / 2;

            QLinearGradient top(x, yTop, x + d, yTop + h);
            top.setColorAt(0, QColor(50, 50, 50, 180));
            top.setColorAt(0.1, QColor(70, 70, 70, 200));
            top.setColorAt(0.3, QColor(80, 80, 80, 200));
            top.setColorAt(0.5, QColor(120, 120, 120, 255));
            top.setColorAt(1, QColor(150, 150, 150, 255));
            p.setPen(QPen(QColor(50, 50, 50, 50), 1));
            p.setBrush(top);
            p.drawPolygon(
                QPolygon({QPoint(x + d, yTop + h), QPoint(x, yTop), QPoint(x + w, yTop), QPoint(x + w + d, yTop + h)}));

            p.setPen(Qt::NoPen);
            p.setBrush(v > 0 ? QColor(80, 74, 59) : QColor(80, 80, 80));
            // The front face is the upright bar moved by d and h; the top and side faces join it
            // to the guide lines, where the unmoved bar would stand.
            p.drawPolygon(QPolygon({QPoint(x + d, yBot + h), QPoint(x + d, yTop + h), QPoint(x + w + d, yTop + h),
                                    QPoint(x + w + d, yBot + h)}));

            QLinearGradient side(x, yTop + h + r8 / 2, x + d, yTop + h + r8 / 2);
            side.setColorAt(0, QColor(218, 215, 205, 200));
            side.setColorAt(0.4, QColor(180, 180, 180, 255));
            side.setColorAt(1, QColor(100, 100, 100, 255));
            p.setBrush(side);
            p.drawPolygon(
                QPolygon({QPoint(x, yBot), QPoint(x, yTop), QPoint(x + d, yTop + h), QPoint(x + d, yBot + h)}));

            QFont font(QStringLiteral("Arial"));
            font.setWeight(QFont::Bold);
            font.setPixelSize(v > 0 ? 17 : 14);
            p.setFont(font);
            p.setPen(Qt::black);
            // The label is drawn from its left end, so more digits need a larger step away from
            // the bar.
            const int tx = v < 10 ? x - 15 : (v < 100 ? x - 25 : x - 35);
            const int ty = yTop + static_cast<int>(float(fh) * 20.0f * 0.01f);
            p.drawText(tx, ty, QString::number(v) + QLatin1Char('\''));

            // Column numbers belong to both rows and are drawn once, in the gap between them: at
            // 300 high the baseline is 180 - 21 = 159.
            if (row == 1) {
                QFont number(QStringLiteral("Arial"));
                number.setWeight(QFont::Bold);
                number.setPixelSize(28);
                p.setFont(number);
                p.setPen(QColor(80, 80, 80));
                p.drawText(x, rh + 2 * A - 70 * A / 100, QString::number(c + 1));
            }
        }
    }
}
