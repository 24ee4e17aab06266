#pragma once
// Shared pieces of the shell tests: the platform's test backends, small
// templates written into the test's program folder, and a main window
// whose device link is real but never started, so that its queue shows
// what the window sent, behind all of the link's guards.
#include "../support/ExamTestSupport.h"

#include <shell/ZentraLocal.h>

#include "doubles/TestPlatform.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace shelltest {

// Template pieces: a step with one acuity chart panel per eye letter in
// `eyes` ("r", "l", "b"), a step of a Typ with nothing in it, and the whole
// template around steps.
QString acuityStep(const QString& eyes, const QString& range = QStringLiteral("3"),
                   const QString& distance = QStringLiteral("6"));
QString bareStepOfTyp(const QString& typ);
QString sequence(const QString& steps, bool withSettings = true);

using examtest::queuedCommands;

// A main window whose device link is real but never started, and that
// does not wait for it to connect; initialised.
std::unique_ptr<ZentraLocal> offlineWindow();

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture();
    ~ShellFixture() override;

    // A file in the program folder.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // A main window (link not started, no wait for it), initialised.
    ZentraLocal& makeWindow();
    // makeWindow, then the template `xml` opened; fails the test when
    // the opening does not succeed.
    ZentraLocal& openTemplate(const QString& xml);
    // What the window queued since the last call, in order.
    QStringList sent();

    TestPlatform platform;
    std::unique_ptr<ZentraLocal> window;

private:
    int seen = 0;
};

}  // namespace shelltest
