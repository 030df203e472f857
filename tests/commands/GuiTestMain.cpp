// Main of the GUI tests: the real application object, titled as in the
// program, under whatever platform CTest gives (offscreen).

#include "app/TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time happens without CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Vantrel"));
    return RUN_ALL_TESTS();
}
