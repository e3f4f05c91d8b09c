// The enumerations the schedulers share keep their names while a scheduler stands:
// its device program finds them by them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "data/SchedulerNames.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionsTestSupport.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/ui/DefinitionWindowDriver.h"
#include "editor/ProgramState.h"

TEST(SchedulerEnumerationNames, RenameAndDeleteAreRefusedNamingTheScheduler) {
    for (const char* name : kSchedulerEnumerations) {
        SCOPED_TRACE(name);
        // The previous pass leaves its enumeration renamed and its scheduler deleted, so each name
        // starts from fresh state.
        ResetProgramState();
        StartDefinitions({"p1"});
        ASSERT_EQ(NewScheduler(), 1);
        // The index is taken before any edit, so later checks read the same entry even once its
        // name has changed.
        const int16_t slot = FindEnumByName(name);
        ASSERT_GE(slot, 0);
        // The std::string makes this compare text, not pointers. "__Activate" gives
        // "__Activate1_1"; another name just gains a "1".
        const std::string variable = name == std::string("__Activate") ? "__Activate1_1" : std::string(name) + "1";
        DefinitionWindow win;
        frmVarDef& w = win.w;
        win.Page(1);
        win.Click(w.treeEnum, name);
        w.txtEnumName->setText("Renamed");
        TestUi().messages.clear();
        // With Yes as the prepared answer, a name left unchanged cannot be put down to a declined
        // prompt.
        TestUi().answers = {MsgResult::Yes};
        w.cmdUpdateEnum->click();
        EXPECT_EQ(TestUi().Texts(), std::vector<std::string>{"The Enumeration " + std::string(name) +
                                                             " is used by Scheduler1 and cannot be renamed !"});
        EXPECT_EQ(gEnum[slot].Name, name);
        EXPECT_EQ(SchedulerShapeFaults().size(), 0u);

        // Its deletion names the scheduler before the variables of its type.
        w.cmdCancelEnum->click();
        TestUi().messages.clear();
        TestUi().answers = {MsgResult::Yes};
        w.cmdDelEnum->click();
        ASSERT_EQ(TestUi().Texts().size(), 1u);
        // rfind with position 0 returns 0 only when the message starts with this text, so whatever
        // follows the first variable is left open. For "__Activate" it must begin "The Enumeration
        // __Activate is used by Scheduler1, __Activate1_1".
        EXPECT_EQ(TestUi().Texts()[0].rfind("The Enumeration " + std::string(name) + " is used by Scheduler1, " +
                                                variable, 0),
                  0u)
            << TestUi().Texts()[0];
        EXPECT_EQ(gEnum[slot].Name, name);

        // Without a scheduler the name may change.
        DeleteScheduler(0);
        // The node is not clicked again, so this relies on the enumeration still being selected
        // after the cancel and the refused deletion.
        w.txtEnumName->setText("Renamed");
        TestUi().messages.clear();
        TestUi().answers = {MsgResult::Yes};
        w.cmdUpdateEnum->click();
        EXPECT_EQ(gEnum[slot].Name, "Renamed");
    }
}
