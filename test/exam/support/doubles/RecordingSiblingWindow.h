#pragma once
// The sibling window seam for tests: a fixed set of window titles stands
// for the desktop, and every request to raise one is recorded.
#include "platform/SiblingWindow.h"

#include <QStringList>

class RecordingSiblingWindow final : public SiblingWindow {
public:
    explicit RecordingSiblingWindow(QStringList titles = {}) : titles_(std::move(titles)) {}

    // True when `title` is one of the titles, compared exactly.
    bool raise(const QString& title) override;

    void setTitles(const QStringList& titles) { titles_ = titles; }
    // Every title asked for, found or not, in order.
    const QStringList& requests() const { return requests_; }
    // The titles that were found and raised, in order.
    const QStringList& raised() const { return raised_; }

private:
    QStringList titles_;
    QStringList requests_;
    QStringList raised_;
};
