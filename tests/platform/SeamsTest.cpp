#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/Platform.h"
#include "support/TestEnvironment.h"

TEST(WaitTimeout, EndsAfterItsTicksWithoutRealDelay) {
    EXPECT_FALSE(WaitTimeout(20, 1, [] { return false; }));
    EXPECT_EQ(TestClock().ticks, 20);
    EXPECT_EQ(gTimeout, 0);
}

TEST(WaitTimeout, EndsAtOnceWhenDone) {
    EXPECT_TRUE(WaitTimeout(20, 1, [] { return true; }));
    EXPECT_EQ(TestClock().ticks, 0);
    int n = 0;
    EXPECT_TRUE(WaitTimeout(30, 20, [&] { return ++n == 4; }));
    EXPECT_EQ(TestClock().ticks, 3);
}

TEST(WaitTimeout, SBelowLLastsSMinusLPlusOneTicks) {
    EXPECT_FALSE(WaitTimeout(30, 20, [] { return false; }));
    EXPECT_EQ(TestClock().ticks, 11);
    EXPECT_EQ(gTimeout, 19);
}

TEST(ScriptedUi, AnswersFromQueueAndRecords) {
    TestUi().answers.push_back(MsgResult::No);
    EXPECT_EQ(MsgBox("Save?", MsgButtons::YesNo, MsgIcon::Question, "Exit"), MsgResult::No);
    EXPECT_EQ(MsgBox("Again?", MsgButtons::YesNo), MsgResult::Yes);
    ASSERT_EQ(TestUi().messages.size(), 2u);
    EXPECT_EQ(TestUi().messages[0].title, "Exit");
    EXPECT_EQ(TestUi().messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(TestUi().Texts()[1], "Again?");
}

TEST(BatchUi, PrintsMessagesOnStandardErrorAndTakesTheFirstButton) {
    BatchUi ui;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui.MsgBox("File not found", MsgButtons::OK, MsgIcon::Critical, "", MsgEscape::Answers, MsgDefault::First),
              MsgResult::OK);
    // The first button, whichever button Return would answer.
    EXPECT_EQ(ui.MsgBox("Overwrite?", MsgButtons::YesNo, MsgIcon::Question, "Export", MsgEscape::Ignored,
                        MsgDefault::Second),
              MsgResult::Yes);
    EXPECT_EQ(ui.MsgBox("Retry?", MsgButtons::RetryCancel, MsgIcon::None, "", MsgEscape::Answers, MsgDefault::First),
              MsgResult::Retry);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Morvelan: File not found\nExport: Overwrite?\nMorvelan: Retry?\n");
    EXPECT_EQ(ui.MessageCount(), 3);
    EXPECT_FALSE(ui.FileOpen(FileDialogSpec{}).has_value());
    EXPECT_FALSE(ui.ChooseColor(0).has_value());
}

// The close asked for during a long operation and the user's Cancel are one
// state: either can come first, each is taken back on its own, and the closing
// of the program outranks both.
TEST(WaitStop, CloseAskedAndCancelStandSideBySide) {
    struct Case {
        const char* what;
        std::function<void()> steps;
        WaitStop state;
        bool waitsEnded;   // the close ends the waits
    };
    const std::vector<Case> cases = {
        {"close asked", [] { EndWaitsForClose(); }, WaitStop::CloseAsked, true},
        {"close, then Cancel", [] { EndWaitsForClose(); CancelWaits(); }, WaitStop::CloseAskedCancel, true},
        {"Cancel, then close", [] { CancelWaits(); EndWaitsForClose(); }, WaitStop::CloseAskedCancel, true},
        {"both, Cancel taken", [] { CancelWaits(); EndWaitsForClose(); EXPECT_TRUE(TakeCancel()); },
         WaitStop::CloseAsked, true},
        {"both, close taken", [] { EndWaitsForClose(); CancelWaits(); ResumeWaits(); }, WaitStop::Cancel, false},
        {"close taken", [] { EndWaitsForClose(); ResumeWaits(); }, WaitStop::None, false},
        {"closing outranks", [] { gWaitStop = WaitStop::Closing; EndWaitsForClose(); CancelWaits(); ResumeWaits(); },
         WaitStop::Closing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gWaitStop = WaitStop::None;
        c.steps();
        EXPECT_EQ(gWaitStop, c.state);
        EXPECT_EQ(WaitsEndedForClose(), c.waitsEnded);
    }
    gWaitStop = WaitStop::None;
}

// A close asked for makes the waits return at once, with a condition that holds
// already still met; a Cancel beside it ends them unmet.
TEST(WaitStop, WaitsDoNotWaitWhileTheCloseIsAsked) {
    EndWaitsForClose();
    EXPECT_FALSE(WaitTimeout(20, 1, [] { return false; }));
    EXPECT_TRUE(WaitTimeout(20, 1, [] { return true; }));
    CancelWaits();
    EXPECT_FALSE(WaitTimeout(20, 1, [] { return true; }));
    EXPECT_TRUE(TakeCancel());
    ResumeWaits();
    EXPECT_FALSE(WaitTimeout(3, 1, [] { return false; }));
    EXPECT_EQ(TestClock().ticks, 3);   // only the last wait waited
}
