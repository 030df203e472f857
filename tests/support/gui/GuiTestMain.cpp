// Main of every GUI test program: the program's own application object,
// titled and styled as in the program, under whatever platform CTest gives
// (offscreen).

#include "app/TApplication.h"
#include "ui/ApplicationLook.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests at build time needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    TApplication application(argc, argv);
    applyApplicationLook(application);
    application.setTitle(QStringLiteral("Vantrel"));
    return RUN_ALL_TESTS();
}
