// Deleting a definition on every road that can delete it, against every kind of
// reference that can name it: what is still used stays and the refusal names its
// users, nothing is cleared to let a deletion pass, and no name is ever left
// pointing at nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionsTestSupport.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/VariableRecords.h"
#include "definitions/ui/DefinitionWindowDriver.h"
#include "dialogs/ui/frmBitmap.h"
#include "editor/BitmapTestSupport.h"
#include "editor/Pages.h"
#include "editor/ProgramState.h"
#include "model/BitmapLookup.h"
#include "model/cBitmap.h"
#include "model/cGraph.h"
#include "model/VariableFields.h"
#include "model/PageObjectFactory.h"
#include "model/cREM.h"
#include "model/cText.h"
#include "data/Lookups.h"
#include "data/SchedulerNames.h"
#include "definitions/DefinitionUsers.h"
#include "platform/Legacy.h"

namespace {

using Window = DefinitionWindow;

void Fresh(const std::vector<std::string>& pages) {
    ResetProgramState();
    TestUi().messages.clear();
    TestUi().answers.clear();
    StartDefinitions(pages);
    SetSnvtRows(0, {{39, "SNVT_temp_p", "signed long", 1, 1, -2, 0, 32767}});
}

std::string NamePart(const std::string& field) { return field.substr(0, field.find_first_of(".[")); }
bool IsVariable(const std::string& field) { return FindVarIndex(NamePart(field)) >= 0; }
bool IsNV(const std::string& field) {
    for (const tNV& n : gNV)
        if (!n.Name.empty() && n.Name == NamePart(field)) return true;
    return false;
}
bool IsTypeCode(int16_t typ) {
    for (int i = 0; i < 21; ++i)
        if (gTypeCode[i] == typ) return true;
    for (const tEnum& e : gEnum)
        if (!e.Name.empty() && e.ID == typ) return true;
    return false;
}

// Every name a definition or a page object holds that points at nothing (page
// links are left out: a link to a missing page is kept on purpose).
std::vector<std::string> DanglingNames() {
    std::vector<std::string> out;
    auto need = [&](bool ok, const std::string& holder, const std::string& field) {
        if (!ok) out.push_back(holder + " -> " + field);
    };
    for (const tLogic& l : gLogic) {
        if (l.Name.empty()) continue;
        need(l.Result.empty() || IsVariable(l.Result), l.Name, l.Result);
        for (int i = 0; i < 8; ++i) need(l.InVars[i].empty() || IsVariable(l.InVars[i]), l.Name, l.InVars[i]);
    }
    for (int16_t n = 1; n <= MaxSchedulers; ++n) {
        const tScheduler& s = gScheduler[static_cast<size_t>(n - 1)];
        if (s.Name.empty()) continue;
        for (int j = 0; j < 4; ++j) need(s.Variable[j].empty() || IsVariable(s.Variable[j]), s.Name, s.Variable[j]);
        // The scheduler finds its own variables by their names.
        for (const std::string& own : SchedulerVarNames(n)) need(IsVariable(own), s.Name, own);
    }
    for (const tVariable& v : gVar) {
        if (v.Name.empty()) continue;
        for (const std::string* f : {&v.SNVTVariable, &v.Backup})
            need(f->empty() || IsVariable(*f) || IsNV(*f), v.Name, *f);
        need(IsTypeCode(v.Typ), v.Name, "type " + std::to_string(v.Typ));
    }
    for (const PagePtr& page : *gPages)
        for (const PageObjectPtr& o : *page) {
            if (auto* b = dynamic_cast<cBitmap*>(o.get()))
                need(b->Name().empty() || LibraryEntryNamed(b->Name()) != nullptr, page->Name(), b->Name());
            for (const VariableField& f : VariableFieldsOf(*o)) {
                const std::string r = f.get(*o);
                need(!f.Names(r) || IsNumberText(r) || IsVariable(r), page->Name(), r);
            }
        }
    return out;
}

// Every reference field as it stands, to see that none was cleared or changed.
std::vector<std::string> References() {
    std::vector<std::string> refs;
    for (const tLogic& l : gLogic) {
        if (l.Name.empty()) continue;
        std::string r = l.Name + ":" + l.Result;
        for (int i = 0; i < 8; ++i) r += ":" + l.InVars[i];
        refs.push_back(r);
    }
    for (const tScheduler& s : gScheduler)
        if (!s.Name.empty()) refs.push_back(s.Name + ":" + s.Variable[0] + ":" + s.Variable[1] + ":" + s.Variable[2] + ":" + s.Variable[3]);
    for (const tVariable& v : gVar)
        if (!v.Name.empty()) refs.push_back(v.Name + ":" + v.SNVTVariable + ":" + v.Backup);
    for (const PagePtr& page : *gPages)
        for (const PageObjectPtr& o : *page) refs.push_back(page->Name() + ":" + o->Copy(false));
    return refs;
}

std::string AllTexts() {
    std::string all;
    for (const std::string& t : TestUi().Texts()) all += t + "\n";
    return all;
}

PagePtr Page(int n) { return gPages->Item(static_cast<long>(n)); }

template <class T>
std::shared_ptr<T> Place(int page, int16_t tag) {
    auto o = std::make_shared<T>();
    o->Tag(tag);
    Page(page)->Add(o);
    return o;
}

void Operation(int slot, const std::string& name, std::vector<std::string> sources, const std::string& result) {
    tLogic& l = gLogic[slot];
    l.Name = name;
    l.Logic = true;
    for (size_t i = 0; i < sources.size(); ++i) l.InVars[i] = sources[i];
    l.Result = result;
    if (gLogicCount <= slot) gLogicCount = static_cast<int16_t>(slot + 1);
}

void Plain(const std::string& name) { NewVariable(name, "unsigned short", "", "", 1, 0, 0, 1.0f, "", 0); }

// A reference to variable v; returns the user the refusal must name.
struct VariableReference {
    const char* kind;
    std::function<std::string(const std::string& v)> add;
};
const VariableReference kVariableReferences[] = {
    {"operation source",
     [](const std::string& v) {
         for (const char* n : {"B0", "R0"}) Plain(n);
         Operation(0, "Scale", {"B0", v}, "R0");
         return std::string("Scale");
     }},
    {"operation source element",
     [](const std::string& v) {
         for (const char* n : {"B0", "R0"}) Plain(n);
         Operation(3, "Pick", {v + "[2]", "B0"}, "R0");
         return std::string("Pick");
     }},
    {"operation result",
     [](const std::string& v) {
         for (const char* n : {"B0", "B1"}) Plain(n);
         Operation(1, "Sum", {"B0", "B1"}, v);
         return std::string("Sum");
     }},
    {"scheduler target",
     [](const std::string& v) {
         gScheduler[4].Name = "Scheduler5";
         gScheduler[4].Variable[1] = v;
         CreateSchedulerVars(5);
         ++gSchedulerCount;
         return std::string("Scheduler5");
     }},
    {"variable source",
     [](const std::string& v) {
         NewVariable("W", "unsigned short", v, "", 1, 0, 0, 1.0f, "", 0);
         return std::string("W");
     }},
    {"variable destination",
     [](const std::string& v) {
         NewVariable("W", "unsigned short", "", v, 1, 0, 0, 1.0f, "", 0);
         return std::string("W");
     }},
    {"value field",
     [](const std::string& v) {
         auto t = Place<cText>(2, ObjectKind::Text);
         t->Opt(1);
         t->Variable(v);
         return std::string("page Show (2)");
     }},
    {"text field time range",
     [](const std::string& v) {
         Place<cText>(2, ObjectKind::Text)->Zeitber(v);
         return std::string("page Show (2)");
     }},
    {"diagram",
     [](const std::string& v) {
         Place<cGraph>(2, ObjectKind::Diagram)->Variable2(v);
         return std::string("page Show (2)");
     }},
    {"bargraph bound",
     [](const std::string& v) {
         Place<cGraph>(2, ObjectKind::Bargraph)->Maximum(v);
         return std::string("page Show (2)");
     }},
    {"bitmap bound to it",
     [](const std::string& v) {
         Place<cBitmap>(2, ObjectKind::Bitmap)->Variable(v);
         return std::string("page Show (2)");
     }},
};

// A road on which a variable is deleted: what it makes (returns the variable),
// how it deletes it answering Yes to every question, and whether the definition
// it deletes (the variable, its network variable or its scheduler) still stands.
struct VariableRoad {
    const char* road;
    std::function<std::string()> make;
    std::function<void(Window&)> erase;
    std::function<bool()> stands;
};
const VariableRoad kVariableRoads[] = {
    {"Variables page",
     [] {
         Plain("V");
         return std::string("V");
     },
     [](Window& win) {
         win.Page(2);
         win.Click(win.w.treeVars, "#" + std::to_string(FindVarIndex("V") + 1));
         TestUi().answers = {MsgResult::Yes};
         win.w.cmdDelete->click();
     },
     [] { return FindVarIndex("V") >= 0; }},
    {"SNVTs page, its assigned variable",
     [] {
         NewSNVT("nviV", "SNVT_temp_p");
         NewVariable("V", "signed long", "nviV", "", 1, 0, 0, 1.0f, "", 0);
         return std::string("V");
     },
     [](Window& win) {
         win.Page(0);
         win.Click(win.w.treeSNVT, "#1");
         TestUi().answers = {MsgResult::Yes, MsgResult::Yes};
         win.w.cmdSNVTDelete->click();
     },
     [] { return gNV[0].Name == "nviV"; }},
    {"Schedulers page, its variable",
     [] {
         gScheduler[0].Name = "Scheduler1";
         gSchedulerCount = 1;
         CreateSchedulerVars(1);
         return std::string("__Time1");
     },
     [](Window& win) {
         win.Page(3);
         win.Click(win.w.treeTimer, "Scheduler1");
         TestUi().answers = {MsgResult::Yes};
         win.w.cmdTimerDelete->click();
     },
     [] { return gScheduler[0].Name == "Scheduler1"; }},
};

}  // namespace

TEST(DeletionRoads, AVariableStillNamedStaysOnEveryRoad) {
    for (const VariableRoad& road : kVariableRoads) {
        for (const VariableReference& ref : kVariableReferences) {
            SCOPED_TRACE(std::string(road.road) + " / " + ref.kind);
            Fresh({"Main", "Show"});
            const std::string v = road.make();
            const std::string user = ref.add(v);
            ASSERT_EQ(DanglingNames(), std::vector<std::string>{});
            const std::vector<std::string> before = References();
            {
                Window win;
                road.erase(win);
            }
            EXPECT_TRUE(road.stands());
            EXPECT_GE(FindVarIndex(v), 0);
            const std::string texts = AllTexts();
            EXPECT_NE(texts.find(v), std::string::npos) << texts;
            EXPECT_NE(texts.find(user), std::string::npos) << texts;
            EXPECT_EQ(References(), before);
            EXPECT_EQ(DanglingNames(), std::vector<std::string>{});
        }
        // Named by nothing, it goes.
        SCOPED_TRACE(std::string(road.road) + " / unused");
        Fresh({"Main", "Show"});
        const std::string v = road.make();
        {
            Window win;
            road.erase(win);
        }
        EXPECT_FALSE(road.stands());
        EXPECT_LT(FindVarIndex(v), 0);
        EXPECT_EQ(DanglingNames(), std::vector<std::string>{});
    }
}

// The other definitions: each case makes the definition and what names it, deletes
// it on its road answering as given, and tells whether it must stay and whom the
// refusal names.
TEST(DeletionRoads, EveryOtherDefinitionAgainstWhatNamesIt) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::function<void(Window*)> erase;   // nullptr window: a road outside the definition window
        std::function<bool()> stands;
        std::vector<std::string> named;   // empty: the deletion passes
    };
    auto nvRoad = [](std::deque<MsgResult> answers) {
        return [answers](Window* win) {
            win->Page(0);
            win->Click(win->w.treeSNVT, "#1");
            TestUi().answers = answers;
            win->w.cmdSNVTDelete->click();
        };
    };
    auto nvStands = [] { return gNV[0].Name == "nviV"; };
    auto enumRoad = [](Window* win) {
        win->Page(1);
        win->Click(win->w.treeEnum, "Fan");
        TestUi().answers = {MsgResult::Yes};
        win->w.cmdDelEnum->click();
    };
    auto enumStands = [] { return FindEnumByName("Fan") >= 0; };
    auto schedulerRoad = [](Window* win) {
        win->Page(3);
        win->Click(win->w.treeTimer, "Scheduler1");
        TestUi().answers = {MsgResult::Yes};
        win->w.cmdTimerDelete->click();
    };
    auto scheduler = [] {
        gScheduler[0].Name = "Scheduler1";
        gSchedulerCount = 1;
        CreateSchedulerVars(1);
    };
    auto pageRoad = [](int n) {
        return [n](Window*) {
            gPageNr = static_cast<int16_t>(n);
            gPage = Page(n);
            TestUi().answers = {MsgResult::Yes};
            PageDeleteCommand();
        };
    };
    auto bitmapRoad = [](Window*) {
        gBitmapMode = 3;
        frmBitmap w;
        const int i = w.cboName->findText("Lamp");
        ASSERT_GE(i, 0);
        w.cboName->setCurrentIndex(i);
        emit w.cboName->activated(i);
        w.cmdDelete->click();
    };
    auto lampCount = [] {
        int n = 0;
        for (const BitmapPtr& b : *gBitmaps)
            if (b->Name() == "Lamp") ++n;
        return n;
    };
    const Case cases[] = {
        {"network variable, assigned variable used by an operation",
         [] {
             NewSNVT("nviV", "SNVT_temp_p");
             NewVariable("iTemp", "signed long", "nviV", "", 1, 0, 0, 1.0f, "", 0);
             for (const char* n : {"B0", "R0"}) Plain(n);
             Operation(0, "Scale", {"iTemp", "B0"}, "R0");
         },
         nvRoad({MsgResult::Yes, MsgResult::Yes}), nvStands, {"iTemp", "Scale"}},
        {"network variable, assigned variable used by a page",
         [] {
             NewSNVT("nviV", "SNVT_temp_p");
             NewVariable("iTemp", "signed long", "", "nviV", 1, 0, 0, 1.0f, "", 0);
             Place<cText>(2, ObjectKind::Text)->Variable("iTemp");
         },
         nvRoad({MsgResult::Yes, MsgResult::Yes}), nvStands, {"iTemp", "page Show (2)"}},
        {"network variable, No to its assigned variables (they stay, naming nothing)",
         [] {
             NewSNVT("nviV", "SNVT_temp_p");
             NewVariable("iTemp", "signed long", "nviV", "", 1, 0, 0, 1.0f, "", 0);
         },
         nvRoad({MsgResult::Yes, MsgResult::No}), nvStands, {}},
        {"network variable, Yes to its unused assigned variables",
         [] {
             NewSNVT("nviV", "SNVT_temp_p");
             NewVariable("iTemp", "signed long", "nviV", "", 1, 0, 0, 1.0f, "", 0);
         },
         nvRoad({MsgResult::Yes, MsgResult::Yes}), nvStands, {}},
        {"network variable, nothing assigned, No",
         [] { NewSNVT("nviV", "SNVT_temp_p"); }, nvRoad({MsgResult::Yes, MsgResult::No}), nvStands, {}},
        {"enumeration typing variables",
         [] {
             NewEnum("Fan");
             NewVariable("Speed", "Fan", "", "", 1, 0, 0, 1.0f, "", 0);
             NewVariable("Speed2", "Fan", "", "", 1, 0, 0, 1.0f, "", 0);
         },
         enumRoad, enumStands, {"Speed", "Speed2"}},
        {"enumeration unused", [] { NewEnum("Fan"); }, enumRoad, enumStands, {}},
        {"operation (nothing names an operation)",
         [] {
             for (const char* n : {"B0", "B1", "R0"}) Plain(n);
             Operation(0, "Sum", {"B0", "B1"}, "R0");
         },
         [](Window* win) {
             win->Page(4);
             win->Click(win->w.treeLogic, "#Sum");
             win->w.cmdLogicDelete->click();
         },
         [] { return gLogic[0].Name == "Sum"; }, {}},
        {"scheduler whose page shows its variables",
         [&] {
             scheduler();
             Page(2)->Name("__Scheduler1");
             Place<cText>(2, ObjectKind::Text)->Variable("__Switchpoint1");
         },
         schedulerRoad, [] { return gScheduler[0].Name == "Scheduler1"; }, {"__Switchpoint1", "page __Scheduler1 (2)"}},
        {"scheduler unused", scheduler, schedulerRoad, [] { return gScheduler[0].Name == "Scheduler1"; }, {}},
        {"page that a text field links to (the link is kept)",
         [] {
             auto link = Place<cText>(1, ObjectKind::Text);
             link->Adresse("Show");
             Place<cText>(2, ObjectKind::Text)->Variable("");
         },
         pageRoad(2), [] { return FindPageByName("Show") != nullptr; }, {}},
        {"library bitmap placed on a page",
         [] {
             LibraryEntry("Lamp", 16);
             LibraryEntry("Fan", 16);
             Place<cBitmap>(2, ObjectKind::Bitmap)->Name("Lamp");
         },
         bitmapRoad, [&] { return lampCount() == 1; }, {"Lamp", "page Show (2)"}},
        {"library bitmap placed, another entry of its name stands in",
         [] {
             LibraryEntry("Lamp", 16);
             LibraryEntry("Lamp", 32);
             Place<cBitmap>(2, ObjectKind::Bitmap)->Name("Lamp");
         },
         bitmapRoad, [&] { return lampCount() == 2; }, {}},
        {"library bitmap unused",
         [] {
             LibraryEntry("Lamp", 16);
             LibraryEntry("Fan", 16);
         },
         bitmapRoad, [&] { return lampCount() == 1; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh({"Main", "Show"});
        gBitmaps = std::make_shared<cBitmaps>();
        c.make();
        ASSERT_EQ(DanglingNames(), std::vector<std::string>{});
        const std::vector<std::string> before = References();
        {
            Window win;
            c.erase(&win);
        }
        EXPECT_EQ(c.stands(), !c.named.empty());
        const std::string texts = AllTexts();
        for (const std::string& user : c.named) EXPECT_NE(texts.find(user), std::string::npos) << texts;
        if (!c.named.empty()) {
            EXPECT_EQ(References(), before);
        }
        EXPECT_EQ(DanglingNames(), std::vector<std::string>{});
    }
    // The link to the deleted page is kept on purpose.
    Fresh({"Main", "Show"});
    auto link = Place<cText>(1, ObjectKind::Text);
    link->Adresse("Show");
    gPageNr = 2;
    gPage = Page(2);
    TestUi().answers = {MsgResult::Yes};
    PageDeleteCommand();
    EXPECT_EQ(FindPageByName("Show"), nullptr);
    EXPECT_EQ(link->Adresse(), "Show");
}

// ---------------------------------------------------------------------------
// A scheduler's own variables

namespace {

// A road that deletes or renames a variable, answering Yes to every question.
struct OwnVariableRoad {
    const char* road;
    std::function<void(Window&, const std::string& v)> run;
};
const OwnVariableRoad kOwnVariableRoads[] = {
    {"Variables page, Delete",
     [](Window& win, const std::string& v) {
         win.Page(2);
         win.Click(win.w.treeVars, "#" + std::to_string(FindVarIndex(v) + 1));
         win.w.cmdDelete->click();
     }},
    {"Variables page, renamed by Update",
     [](Window& win, const std::string& v) {
         win.Page(2);
         win.Click(win.w.treeVars, "#" + std::to_string(FindVarIndex(v) + 1));
         win.w.txtName->setText("Renamed");
         win.w.cmdUpdate->click();
     }},
    {"SNVTs page, the network variable it is assigned to",
     [](Window& win, const std::string&) {
         win.Page(0);
         win.Click(win.w.treeSNVT, "#1");
         win.w.cmdSNVTDelete->click();
     }},
};

}  // namespace

// Scheduler1 with its pages, each of its own variables on every road, with its
// page standing and after the page was deleted through the Page menu (nothing
// then shows the variables): the scheduler still finds them by name, so each
// stays, and the refusal names the scheduler.
TEST(DeletionRoads, ASchedulersOwnVariablesStayWhileItStands) {
    for (const bool pageDeleted : {false, true}) {
        for (const OwnVariableRoad& road : kOwnVariableRoads) {
            for (const std::string& v : SchedulerVarNames(1)) {
                SCOPED_TRACE(std::string(road.road) + " / " + v + (pageDeleted ? " / page deleted" : ""));
                Fresh({"Main", "Show"});
                ASSERT_EQ(NewScheduler(), 1);
                NewSNVT("nviV", "SNVT_temp_p");
                gVar[FindVarIndex(v)].SNVTVariable = "nviV";
                if (pageDeleted) {
                    gPage = FindPageByName("__Scheduler1");
                    ASSERT_NE(gPage, nullptr);
                    gPageNr = gPage->PageNum();
                    PageDeleteCommand();
                    ASSERT_EQ(FindPageByName("__Scheduler1"), nullptr);
                }
                ASSERT_EQ(DanglingNames(), std::vector<std::string>{});
                const std::vector<std::string> before = References();
                TestUi().messages.clear();
                {
                    Window win;
                    road.run(win, v);
                }
                EXPECT_GE(FindVarIndex(v), 0);
                EXPECT_EQ(gNV[0].Name, "nviV");
                const std::string texts = AllTexts();
                EXPECT_NE(texts.find("The Variable " + v + " is used by Scheduler1"), std::string::npos) << texts;
                EXPECT_EQ(References(), before);
                EXPECT_EQ(DanglingNames(), std::vector<std::string>{});
            }
        }
    }
    // Deleted with its scheduler, they go (its page first: the page shows them).
    Fresh({"Main", "Show"});
    ASSERT_EQ(NewScheduler(), 1);
    gPage = FindPageByName("__Scheduler1");
    gPageNr = gPage->PageNum();
    PageDeleteCommand();
    {
        Window win;
        win.Page(3);
        win.Click(win.w.treeTimer, "Scheduler1");
        win.w.cmdTimerDelete->click();
    }
    EXPECT_EQ(gScheduler[0].Name, "");
    for (const std::string& v : SchedulerVarNames(1)) EXPECT_LT(FindVarIndex(v), 0) << v;
}

// ---------------------------------------------------------------------------
// Every field that can hold a variable's name: rename and delete

namespace {

std::vector<std::string> RecordFields(const std::string& record) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = record.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(record.substr(start, tab - start));
    return fields;
}

std::string JoinRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (const std::string& f : fields) record += f + "\t";
    return record + "\r\n";
}

// An object of the kind pasted from its clipboard record with text at field i.
PageObjectPtr PastedWith(int16_t tag, size_t i, const std::string& text) {
    PageObjectPtr o = NewPageObject(tag);
    std::vector<std::string> fields = RecordFields(o->Copy(true));
    if (i >= fields.size()) return nullptr;
    fields[i] = text;
    try {
        o->Paste(JoinRecord(fields), ShownCanvasFrame());
    } catch (const std::exception&) {
        return nullptr;
    }
    return o;
}

// A text field of a kind's clipboard record: a name put there comes back.
struct RecordTextField {
    int16_t tag;
    size_t index;
    const VariableField* field;   // the variable field it is; nullptr: a text that names no variable
};

// The texts the records hold that never name a variable: a field's text and
// the page a link leads to, the name and ID of the library entry a bitmap shows,
// a remark.
bool NamesNoVariable(const cPageObject& o, const std::string& text) {
    if (auto* t = dynamic_cast<const cText*>(&o)) return t->Text() == text || t->Adresse() == text;
    if (auto* b = dynamic_cast<const cBitmap*>(&o)) return b->Name() == text || b->Index() == text;
    return dynamic_cast<const cREM*>(&o) != nullptr;
}

std::vector<RecordTextField> AllRecordTextFields() {
    std::vector<RecordTextField> out;
    for (const int16_t tag : {ObjectKind::Line, ObjectKind::Rectangle, ObjectKind::Clock, ObjectKind::Bitmap,
                              ObjectKind::Diagram, ObjectKind::Bargraph, ObjectKind::Text, ObjectKind::Remark}) {
        const size_t count = RecordFields(NewPageObject(tag)->Copy(true)).size();
        for (size_t i = 1; i < count; ++i) {
            const std::string mark = "Mark" + std::to_string(i);
            const PageObjectPtr o = PastedWith(tag, i, mark);
            if (!o || RecordFields(o->Copy(true)).at(i) != mark) continue;   // no text field
            const VariableField* found = nullptr;
            for (const VariableField& f : VariableFieldsOf(*o))
                if (f.get(*o) == mark) found = &f;
            // Each text field of a record is either a variable's name or a text
            // that names none.
            EXPECT_NE(found != nullptr, NamesNoVariable(*o, mark)) << "kind " << tag << " field " << i;
            out.push_back({tag, i, found});
        }
    }
    return out;
}

// Every field that the check of a variable's users reads and that names `name`
// (whole, or an element or member of it): where it is, and what follows the name.
std::vector<std::string> ReferencesTo(const std::string& name) {
    std::vector<std::string> out;
    auto scan = [&](const std::string& where, const std::string& text) {
        if (ReferenceBelongsTo(text, name)) out.push_back(where + "=" + text.substr(name.size()));
    };
    for (const tLogic& l : gLogic) {
        if (l.Name.empty()) continue;
        for (int i = 0; i < 8; ++i) scan(l.Name + ".InVars" + std::to_string(i), l.InVars[i]);
        scan(l.Name + ".Result", l.Result);
    }
    for (int16_t n = 1; n <= MaxSchedulers; ++n) {
        const tScheduler& s = gScheduler[static_cast<size_t>(n - 1)];
        if (s.Name.empty()) continue;
        for (int j = 0; j < 4; ++j) scan(s.Name + ".Variable" + std::to_string(j), s.Variable[j]);
        for (const std::string& own : SchedulerVarNames(n))
            if (own == name) out.push_back(s.Name + ".own");
    }
    for (const tVariable& v : gVar) {
        if (v.Name.empty()) continue;
        scan(v.Name + ".SNVTVariable", v.SNVTVariable);
        scan(v.Name + ".Backup", v.Backup);
    }
    for (const PagePtr& page : *gPages) {
        int k = 0;
        for (const PageObjectPtr& o : *page) {
            ++k;
            for (const VariableField& f : VariableFieldsOf(*o)) {
                const std::string text = f.get(*o);
                if (f.Names(text)) scan(page->Name() + "#" + std::to_string(k) + "." + f.member, text);
            }
        }
    }
    return out;
}

// The fields in which the word "Constant" stands for a number.
bool TakesConstant(int16_t tag, const char* member) {
    const std::string m = member;
    if (tag == ObjectKind::Text) return m == "Zeitber";
    return m == "Maximum" || m == "Minimum" || m == "Zeit" || m == "Anzahl";
}

void RenameOnTheVariablesPage(const std::string& from, const std::string& to) {
    Window win;
    win.Page(2);
    win.Click(win.w.treeVars, "#" + std::to_string(FindVarIndex(from) + 1));
    win.w.txtName->setText(QString::fromLatin1(to.c_str()));
    TestUi().answers.clear();   // Yes to every question
    win.w.cmdUpdate->click();
}

void DeleteOnTheVariablesPage(const std::string& v) {
    Window win;
    win.Page(2);
    win.Click(win.w.treeVars, "#" + std::to_string(FindVarIndex(v) + 1));
    TestUi().answers.clear();
    win.w.cmdDelete->click();
}

}  // namespace

// Each text field of each kind's record holds the variable's name (whole or an
// element), with a variable named "Constant" and one that is not: the user check
// counts exactly the variable references, a rename answered Yes reaches exactly
// those, and afterwards nothing names the old name while the new one is named
// where the old one was.
TEST(DeletionRoads, EveryFieldThatCanNameAVariableOnRenameAndDelete) {
    const std::vector<RecordTextField> fields = AllRecordTextFields();
    ASSERT_GE(fields.size(), 14u);
    struct Name {
        const char* variable;
        const char* renamed;
        const char* rest;   // "" the whole name, "[2]" an element
    };
    const Name names[] = {{"Old", "New", ""},           {"Old", "New", "[2]"}, {"Constant", "Limit", ""},
                          {"Old", "Constant", ""},      {"Old", "Constant", "[2]"}};
    for (const RecordTextField& rf : fields) {
        for (const Name& n : names) {
            const std::string text = std::string(n.variable) + n.rest;
            const bool reference =
                rf.field != nullptr && !(text == "Constant" && TakesConstant(rf.tag, rf.field->member));
            SCOPED_TRACE("kind " + std::to_string(rf.tag) + " field " + std::to_string(rf.index) + " (" +
                         (rf.field ? rf.field->member : "no variable") + ") holding " + text);
            auto world = [&] {
                Fresh({"Main", "Show"});
                Plain(n.variable);
                Plain("Other");
                NewVariable("W", "unsigned short", n.variable, "", 1, 0, 0, 1.0f, "", 0);
                Operation(0, "Sum", {"Other", text}, "Other");
                PageObjectPtr o = PastedWith(rf.tag, rf.index, text);
                Page(2)->Add(o);
                gBitmaps = std::make_shared<cBitmaps>();
                if (auto* b = dynamic_cast<cBitmap*>(o.get())) LibraryEntry(b->Name(), 16);
                return o;
            };

            // Delete: refused exactly when the field refers to the variable.
            world();
            gVar[FindVarIndex("W")].SNVTVariable.clear();
            gLogic[0].Name.clear();
            DeleteOnTheVariablesPage(n.variable);
            EXPECT_EQ(FindVarIndex(n.variable) >= 0, reference);
            if (reference) {
                EXPECT_NE(AllTexts().find("is used by page Show (2)"), std::string::npos) << AllTexts();
            }

            // Rename with Yes: the same fields follow. To "Constant" only while no
            // field where the word is a number names the variable: there it would
            // turn into the number.
            const PageObjectPtr o = world();
            const std::vector<std::string> before = ReferencesTo(n.variable);
            if (std::string(n.renamed) == "Constant" && reference && TakesConstant(rf.tag, rf.field->member)) {
                const std::vector<std::string> all = References();
                TestUi().messages.clear();
                RenameOnTheVariablesPage(n.variable, n.renamed);
                EXPECT_GE(FindVarIndex(n.variable), 0);
                EXPECT_LT(FindVarIndex(n.renamed), 0);
                EXPECT_EQ(References(), all);
                EXPECT_NE(AllTexts().find("The Variable Old is the " + std::string(rf.field->member) + " of a " +
                                          (rf.tag == ObjectKind::Text       ? "text field"
                                           : rf.tag == ObjectKind::Diagram ? "diagram"
                                                                            : "bargraph") +
                                          " on page Show (2), where the word Constant stands for a number"),
                          std::string::npos)
                    << AllTexts();
                EXPECT_EQ(DanglingNames(), std::vector<std::string>{});
                continue;
            }
            RenameOnTheVariablesPage(n.variable, n.renamed);
            ASSERT_GE(FindVarIndex(n.renamed), 0);
            EXPECT_EQ(ReferencesTo(n.variable), std::vector<std::string>{});
            EXPECT_EQ(ReferencesTo(n.renamed), before);
            const std::string now = RecordFields(o->Copy(true)).at(rf.index);
            EXPECT_EQ(now, reference ? std::string(n.renamed) + n.rest : text);
            EXPECT_EQ(DanglingNames(), std::vector<std::string>{});
        }
    }
}

// ---------------------------------------------------------------------------
// Renames and resizes on the Variables page that would break what names a variable

namespace {

// Shows variable v on the Variables page, edits it and presses Update, answering
// Yes to every question.
void UpdateOnTheVariablesPage(const std::string& v, const std::function<void(frmVarDef&)>& edit) {
    Window win;
    win.Page(2);
    win.Click(win.w.treeVars, "#" + std::to_string(FindVarIndex(v) + 1));
    // An initial value of 0 is no date or time: the field check would come first.
    win.w.txtInit->setText("");
    edit(win.w);
    TestUi().answers.clear();
    win.w.cmdUpdate->click();
}

void SetName(frmVarDef& w, const std::string& name) { w.txtName->setText(QString::fromLatin1(name.c_str())); }
void SetElements(frmVarDef& w, int elements) { w.txtElements->setText(QString::number(elements)); }
void SetType(frmVarDef& w, const std::string& typeName) {
    for (int i = 0; i < w.cboType->count(); ++i)
        if (w.cboType->itemText(i) == QString::fromLatin1(typeName.c_str())) w.cboType->setCurrentIndex(i);
}

std::string TypeNameOf(int16_t typ) {
    for (int i = 0; i < 21; ++i)
        if (gTypeCode[i] == typ) return gTypeName[i];
    const int16_t e = FindEnumByID(typ);
    return e >= 0 ? gEnum[e].Name : std::string();
}

// What a variable's shape is.
std::pair<int16_t, int16_t> ShapeOf(const std::string& v) {
    const int16_t slot = FindVarIndex(v);
    return slot < 0 ? std::pair<int16_t, int16_t>{-1, -1} : std::pair{gVar[slot].Typ, gVar[slot].Array};
}

}  // namespace

// Over every name a scheduler finds (its twelve and "__SchedulerHolidays"): a
// variable renamed to it before New is taken or makes New refuse by its shape;
// after New no variable may take the name, and the variable of the name keeps
// its type and elements until the scheduler is deleted; one that an older list
// gave another shape may be brought back to the scheduler's.
TEST(DeletionRoads, EveryNameASchedulerFindsOnRenameTypeAndElements) {
    Fresh({"Main", "Show"});
    const std::vector<SchedulerVariableShape> shapes = SchedulerVariableShapes(1);
    ASSERT_EQ(shapes.size(), 13u);
    for (const SchedulerVariableShape& need : shapes) {
        SCOPED_TRACE(need.name);
        // Renamed to it before New: the rename passes, the field follows, and New
        // refuses over the wrong shape, naming it.
        Fresh({"Main", "Show"});
        CreateSchedulerEnums();   // as a project that had a scheduler before holds them
        NewVariable("Mine", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
        auto field = Place<cText>(2, ObjectKind::Text);
        field->Opt(1);
        field->Variable("Mine");
        UpdateOnTheVariablesPage("Mine", [&](frmVarDef& w) { SetName(w, need.name); });
        ASSERT_GE(FindVarIndex(need.name), 0) << AllTexts();
        EXPECT_EQ(field->Variable(), need.name);
        TestUi().messages.clear();
        EXPECT_EQ(NewScheduler(), -1);
        EXPECT_NE(AllTexts().find(need.name + " is Float, 1 element"), std::string::npos) << AllTexts();
        EXPECT_EQ(gSchedulerCount, 0);
        // Of the right shape (a value variable's type is free while its target is
        // empty), New takes it as it stands.
        const std::string rightType = need.typeName.empty() ? "Float" : need.typeName;
        UpdateOnTheVariablesPage(need.name, [&](frmVarDef& w) {
            SetType(w, rightType);
            SetElements(w, need.elements);
        });
        ASSERT_EQ(TypeNameOf(ShapeOf(need.name).first), rightType) << AllTexts();
        gVar[FindVarIndex(need.name)].Comment = "mine";
        EXPECT_EQ(NewScheduler(), 1) << AllTexts();
        EXPECT_EQ(gVar[FindVarIndex(need.name)].Comment, "mine");
        EXPECT_EQ(DanglingNames(), std::vector<std::string>{});

        // While the scheduler stands: neither another type nor other elements.
        const auto shape = ShapeOf(need.name);
        for (const bool typeChange : {true, false}) {
            TestUi().messages.clear();
            UpdateOnTheVariablesPage(need.name, [&](frmVarDef& w) {
                if (typeChange) SetType(w, rightType == "Float" ? "signed long" : "Float");
                else SetElements(w, need.elements + 2);
            });
            EXPECT_EQ(ShapeOf(need.name), shape);
            EXPECT_NE(AllTexts().find("The Variable " + need.name + " belongs to Scheduler1"), std::string::npos)
                << AllTexts();
        }
        // One an older list left with another shape may be brought back to it.
        gVar[FindVarIndex(need.name)].Array = static_cast<int16_t>(need.elements + 3);
        TestUi().messages.clear();
        UpdateOnTheVariablesPage(need.name, [&](frmVarDef& w) { SetElements(w, need.elements); });
        EXPECT_EQ(ShapeOf(need.name), shape) << AllTexts();

        // No variable takes the name: where the list holds none of it, neither a
        // rename nor a new variable.
        gVar[FindVarIndex(need.name)].Name.clear();
        NewVariable("Other", "Float", "", "", 1, 0, 0, 1.0f, "", 0);
        TestUi().messages.clear();
        UpdateOnTheVariablesPage("Other", [&](frmVarDef& w) { SetName(w, need.name); });
        EXPECT_LT(FindVarIndex(need.name), 0);
        EXPECT_GE(FindVarIndex("Other"), 0);
        EXPECT_NE(AllTexts().find("The name " + need.name + " belongs to a variable of Scheduler1"),
                  std::string::npos)
            << AllTexts();
        {
            Window win;
            win.Page(2);
            win.w.cmdAdd->click();
            SetName(win.w, need.name);
            TestUi().answers.clear();
            win.w.cmdUpdate->click();
            win.w.cmdCancel->click();
        }
        EXPECT_LT(FindVarIndex(need.name), 0);
        EXPECT_NE(AllTexts().rfind("The name " + need.name + " belongs to a variable of Scheduler1"),
                  AllTexts().find("The name " + need.name + " belongs to a variable of Scheduler1"))
            << AllTexts();

        // Once the scheduler is gone, the holidays that stay may change.
        if (need.name == "__SchedulerHolidays") {
            NewVariable(need.name, "Day/Month", "", "", 16, 0, 0, 1.0f, "", 0);
            gScheduler[0] = tScheduler{};
            gSchedulerCount = 0;
            UpdateOnTheVariablesPage(need.name, [&](frmVarDef& w) { SetElements(w, 20); });
            EXPECT_EQ(ShapeOf(need.name).second, 20) << AllTexts();
        }
    }
}

// An array may lose the elements nothing names; one that something names at or
// above the new count keeps its elements, and the refusal names the users.
TEST(DeletionRoads, FewerElementsOnlyPastEveryElementInUse) {
    struct Holder {
        const char* kind;
        std::function<void()> add;
        const char* user;
    };
    const Holder holders[] = {
        {"operation source", [] { Plain("R0"); Operation(0, "Pick", {"Arr[3]"}, "R0"); }, "Pick"},
        {"scheduler target",
         [] {
             gScheduler[4].Name = "Scheduler5";
             gScheduler[4].Variable[0] = "Arr[3]";
             ++gSchedulerCount;
         },
         "Scheduler5"},
        {"variable source", [] { NewVariable("W", "unsigned short", "Arr[3]", "", 1, 0, 0, 1.0f, "", 0); }, "W"},
        {"variable destination", [] { NewVariable("W", "unsigned short", "", "Arr[3].x", 1, 0, 0, 1.0f, "", 0); },
         "W"},
        {"element alias of an older list", [] { Plain("Arr<3>"); }, "Arr<3>"},
        {"value field",
         [] {
             auto t = Place<cText>(2, ObjectKind::Text);
             t->Opt(1);
             t->Variable("Arr[3]");
         },
         "page Show (2)"},
        {"bargraph Maximum", [] { Place<cGraph>(2, ObjectKind::Bargraph)->Maximum("Arr[3]"); }, "page Show (2)"},
        {"diagram Anzahl", [] { Place<cGraph>(2, ObjectKind::Diagram)->Anzahl("Arr[3]"); }, "page Show (2)"},
        {"text field Zeitber", [] { Place<cText>(2, ObjectKind::Text)->Zeitber("Arr[3]"); }, "page Show (2)"},
        {"bitmap", [] { Place<cBitmap>(2, ObjectKind::Bitmap)->Variable("Arr[3]"); }, "page Show (2)"},
    };
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.kind);
        Fresh({"Main", "Show"});
        NewVariable("Arr", "unsigned short", "", "", 5, 0, 0, 1.0f, "", 0);
        h.add();
        TestUi().messages.clear();
        UpdateOnTheVariablesPage("Arr", [](frmVarDef& w) { SetElements(w, 3); });
        EXPECT_EQ(ShapeOf("Arr").second, 5);
        EXPECT_NE(AllTexts().find("The Variable Arr cannot be set to 3 elements: an element from Arr[3] on is used by " +
                                  std::string(h.user)),
                  std::string::npos)
            << AllTexts();
        UpdateOnTheVariablesPage("Arr", [](frmVarDef& w) { SetElements(w, 4); });
        EXPECT_EQ(ShapeOf("Arr").second, 4) << AllTexts();
        // More elements never break a reference.
        UpdateOnTheVariablesPage("Arr", [](frmVarDef& w) { SetElements(w, 9); });
        EXPECT_EQ(ShapeOf("Arr").second, 9) << AllTexts();
    }
    // The whole array named: it may become a single value.
    Fresh({"Main", "Show"});
    NewVariable("Arr", "unsigned short", "", "", 5, 0, 0, 1.0f, "", 0);
    Place<cText>(2, ObjectKind::Text)->Variable("Arr");
    UpdateOnTheVariablesPage("Arr", [](frmVarDef& w) { SetElements(w, 1); });
    EXPECT_EQ(ShapeOf("Arr").second, 1) << AllTexts();
}
