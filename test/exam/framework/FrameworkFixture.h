#pragma once
// Shared pieces of the framework tests: the program's platform replaced by
// the test backends, the program's device link as a real ZentraCom whose
// thread is not started (its senders only queue, so the queue shows what
// the framework sent, behind all of the link's guards), a panel that
// records what its step does with it, and a main window stand-in.
#include "../support/ExamTestSupport.h"

#include "framework/steps/ExamMainWindow.h"
#include "framework/steps/TestGUI.h"
#include "framework/steps/TestStep.h"

#include "devicelink/link/ZentraCom.h"
#include "doubles/TestPlatform.h"

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace frameworktest {

using examtest::queuedCommands;

// The test backends of the platform and the program's link, installed
// for the fixture's life.
class FrameworkFixture : public ::testing::Test {
protected:
    FrameworkFixture();
    ~FrameworkFixture() override;

    // What the framework has queued since the last call, in order.
    QStringList sent();

    TestPlatform platform;
    QObject linkOwner;
    std::unique_ptr<class ZentraCom> link;

private:
    int seen = 0;
};

// A panel that records what is done to it. Its state is set by the test.
class FakePanel : public TestGUI {
    Q_OBJECT

public:
    explicit FakePanel(QStringList* journal = nullptr, QString name = QString());
    StructureElement* resultData(int eye) override;
    void enter() override;
    void clear() override;
    // Grades as a panel does: sets the result and reports the entry.
    void grade(int newState);

    int enters = 0;
    int clears = 0;
    QStringList* journal;
    QString name;
};

class MainWindowStub : public ExamMainWindow {
public:
    void closeApp() override { ++closes; }
    void setVisusMinusVisible(bool visible) override { minusVisible = visible; }
    void setVisusPlusVisible(bool visible) override { plusVisible = visible; }
    int closes = 0;
    bool minusVisible = false;
    bool plusVisible = false;
};

// A step with the base behaviour and plain answers for the pure parts.
class PlainStep : public TestStep {
    Q_OBJECT

public:
    PlainStep() : TestStep(7, 0, 1, 1) {}
    const QIcon& icon(bool) override { return noIcon; }
    QString title() override { return QStringLiteral("plain"); }
    QString name() override { return QStringLiteral("plain"); }
    QString resultTitle() override { return QStringLiteral("plain"); }
    int testType() override { return 9; }

private:
    QIcon noIcon;
};

}  // namespace frameworktest
