/*
 * Puts a real device link behind the program's global pointer for each test and reads back what
 * was queued on it. The read position only moves forward, so a command is returned once. The fake
 * panel counts and journals the calls it gets.
 */
#include "FrameworkFixture.h"

#include "devicelink/link/ZentraComGlobal.h"

#include "model/TestConfigElements.h"

namespace frameworktest {

FrameworkFixture::FrameworkFixture() {
    LinkEndpoints endpoints;
    endpoints.passThroughPort = 0;
    // The word class is needed because the global pointer has the same name as its type.
    link = std::make_unique<class ZentraCom>(&linkOwner, true, QStringLiteral("127.0.0.1"), 1, endpoints);
    ::ZentraCom = link.get();
}

FrameworkFixture::~FrameworkFixture() { ::ZentraCom = nullptr; }

QStringList FrameworkFixture::sent() {
    // The queue is only read: clearing it would make the link forget its
    // remembered values, which the tests watch at work.
    const QStringList commands = queuedCommands(*link);
    // With 3 seen and 5 queued, this gives the last 2.
    const QStringList fresh = commands.mid(seen);
    seen = commands.size();
    return fresh;
}

FakePanel::FakePanel(QStringList* journal, QString name) : journal(journal), name(std::move(name)) {
    setResult(tr("unvollständig"), Incomplete);
}

StructureElement* FakePanel::resultData(int) { return nullptr; }

void FakePanel::enter() {
    ++enters;
    if (journal) journal->append(QStringLiteral("enter ") + name);
}

void FakePanel::clear() {
    ++clears;
    if (journal) journal->append(QStringLiteral("clear ") + name);
    TestGUI::clear();
}

void FakePanel::grade(int newState) {
    setResult(newState == Incomplete ? tr("unvollständig") : QStringLiteral("graded"), newState);
    updateResult();
}

}  // namespace frameworktest
