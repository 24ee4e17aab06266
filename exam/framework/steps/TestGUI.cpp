/*
 * Builds the frame of an answer panel and keeps its result text and state, which setResult()
 * changes together and clear() returns to incomplete. The picture, level and dioptre operations
 * answer with nothing, zero, false or an empty text, so a test overrides just those it supports.
 */
#include "framework/steps/TestGUI.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>

TestGUI::TestGUI() : resultLabel(new QLabel), panelLayout(new QGridLayout), testArea(new QGridLayout) {
    resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    testArea->setContentsMargins(0, 0, 0, 0);
    testArea->setSpacing(0);
    panelLayout->addLayout(testArea, 0, 0, Qt::AlignHCenter);
    setLayout(panelLayout);
}

// The QPointer is null here if the label's new parent was destroyed first, and deleting null does
// nothing.
TestGUI::~TestGUI() { delete resultLabel.data(); }

void TestGUI::refreshSymbols() {}

void TestGUI::setTestLayout(QLayout* layout) {
    layout->setContentsMargins(0, 0, 0, 0);
    testArea->addLayout(layout, 0, 0);
    testLayout = layout;
}

void TestGUI::setResult(const QString& text, int newState) {
    resultLabel->setText(text);
    state = newState;
}

QString TestGUI::resultText() const { return resultLabel->text(); }

void TestGUI::nextSubPic() {}
void TestGUI::prevSubPic() {}
void TestGUI::setTestVisusMinus() {}
void TestGUI::setTestVisusPlus() {}
bool TestGUI::existsBiggerVisus() { return false; }
bool TestGUI::existsSmallerVisus() { return false; }
bool TestGUI::existsBiggerKontrast() { return false; }
bool TestGUI::existsSmallerKontrast() { return false; }
int TestGUI::getTestVisusCount() { return 0; }
int TestGUI::getCurntTestIdx() { return 0; }

QString TestGUI::getNextDPT() {
    qDebug().noquote() << "getNextDPT \r";
    return QString();
}

QString TestGUI::getPrevDPT() {
    qDebug().noquote() << "getPrevDPT \r";
    return QString();
}

void TestGUI::clear() { setResult(tr("unvollständig"), Incomplete); }

// An override has to store its grade with setResult() before it emits valueEntered, because
// TestStep::setModified reads the panels' states on that signal.
void TestGUI::updateResult() { emit valueEntered(); }

myTabWidgt::myTabWidgt() : QTabWidget(nullptr) {
    tabBar()->hide();
    setDocumentMode(true);
    setContentsMargins(0, 0, 0, 0);
}
