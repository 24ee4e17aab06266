// The main of a test program whose tests need Qt's event loop, but no
// widgets: one core application, then GoogleTest.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "RunTests.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return testsupport::runTests();
}
