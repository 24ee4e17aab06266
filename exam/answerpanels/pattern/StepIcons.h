#pragma once
// The two icons of a step class, the plain one and the "done" one. A step
// class keeps one pair for the whole program (shared by its instances);
// both pictures are loaded together at the first request and then kept.
#include <QIcon>
#include <QString>

namespace pattern {

class StepIcons {
public:
    StepIcons(QString plainPath, QString donePath);

    // The "done" icon when `done` is true, else the plain one.
    const QIcon& icon(bool done);
    bool loaded() const { return loaded_; }

private:
    QString plainPath_;
    QString donePath_;
    QIcon plain_;
    QIcon done_;
    bool loaded_ = false;
};

}  // namespace pattern
