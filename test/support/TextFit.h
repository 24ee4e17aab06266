#pragma once
// Whether the texts of a screen fit the room their widgets give them: every
// visible label, push button, check box, radio button and combo-box entry
// under a widget, measured with the widget's own font against its contents
// rectangle (less its margins, indent, indicator or icon). A text that is
// wider (or, on more lines, higher) than that room is drawn cut.
#include <QString>
#include <QStringList>

class QWidget;

namespace textfit {

// One text that does not fit: where it is, what it says and how it measures.
struct Misfit {
    QString widget;  // class and object name, with its window's
    QString text;
    int neededWidth = 0;
    int roomWidth = 0;
    int neededHeight = 0;
    int roomHeight = 0;
    QString describe() const;
};

// The misfits among the visible widgets under `root` (root included).
QList<Misfit> misfits(QWidget* root);

// Collects the misfits of many screens, each found once, by screen.
class Collector {
public:
    // Checks `root` as the screen `screen` (e.g. "Francais: Phorie").
    void check(QWidget* root, const QString& screen);
    // "screen: widget: text (needs W x H, has w x h)", one line each.
    QStringList report() const { return lines_; }
    int screensChecked() const { return screens_; }

private:
    QStringList lines_;
    QStringList seen_;
    int screens_ = 0;
};

}  // namespace textfit
