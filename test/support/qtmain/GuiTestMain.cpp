// The main of a test program whose tests need widgets: one offscreen
// application for the whole program, then GoogleTest.
#include <QApplication>

#include <gtest/gtest.h>

#include "RunTests.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
