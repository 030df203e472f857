// The boxes of a press: the domain-error box captioned with the program's
// file name, the error box with the application's title, both through the
// seam.

#include "tests/support/gui/MessageBoxRecorder.h"
#include "tests/support/gui/ModalDialogWatchdog.h"

#include "app/TApplication.h"
#include "arith/MathErrors.h"
#include "press/Press.h"
#include "ui/ErrorBoxes.h"

#include <gtest/gtest.h>

namespace {

TEST(DomainErrorBox, CaptionedWithTheProgramsFileName) {
    MessageBoxRecorder recorder;
    ModalDialogWatchdog watchdog;
    vantrel::showMessageBox(vantrel::pressBoxRequest(
        {vantrel::PressBoxKind::DomainError, "sqrt: DOMAIN error"}, Application->mainForm()));
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(recorder.boxes().size(), 1u);
    const vantrel::MessageBoxRequest& box = recorder.boxes().front();
    // The caption is this test program's own file name, so renaming the test executable means
    // changing this string.
    EXPECT_EQ(box.caption, "vantrel_app_test");
    expectDomainErrorBox(box);
}

// Sends the same error down two routes, once as a press's box request and once as an exception
// given to the application's handler, then compares the requests field by field. The literal text
// must therefore match the message a default EOverflow carries.
TEST(DomainErrorBox, ErrorBoxOfAPressIsTheApplicationsErrorBox) {
    MessageBoxRecorder recorder;
    vantrel::showMessageBox(vantrel::pressBoxRequest(
        {vantrel::PressBoxKind::Error, "Floating point overflow."}, Application->mainForm()));
    Application->HandleException(std::make_exception_ptr(vantrel::EOverflow()));
    ASSERT_EQ(recorder.boxes().size(), 2u);
    // Boxes are recorded in the order shown: the press's first, the handler's second.
    const vantrel::MessageBoxRequest& fromPress = recorder.boxes()[0];
    const vantrel::MessageBoxRequest& fromHandler = recorder.boxes()[1];
    EXPECT_EQ(fromPress.caption, Application->title());
    EXPECT_EQ(fromPress.caption, fromHandler.caption);
    EXPECT_EQ(fromPress.text, fromHandler.text);
    EXPECT_EQ(fromPress.icon, fromHandler.icon);
    EXPECT_EQ(fromPress.buttons, fromHandler.buttons);
    EXPECT_EQ(fromPress.modality, fromHandler.modality);
    EXPECT_EQ(fromPress.owner, fromHandler.owner);
    EXPECT_EQ(fromPress.bringToFront, fromHandler.bringToFront);
}

} // namespace
