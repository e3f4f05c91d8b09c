// Random sequences of editing commands, run through the editor as the menus and
// the canvas run them: Undo followed by Redo must give back exactly the pages
// before the Undo (and N Undos followed by N Redos the pages before them), each
// step of Undo or Redo gives back the pages as they were when its entry was
// stored, page names stay unique and never empty, no TAB, CR or LF reaches a
// text, no step is refused, and a project saved, opened and saved again is the
// same file.
//
// The suite runs a few fixed seeds. MORVELAN_EDIT_STEPS=N runs N steps or more
// (MORVELAN_EDIT_SEED=S starts the seeds at S); a failing seed is shrunk to its
// shortest failing sequence, which is printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "NamingObjectsSupport.h"
#include "PagesTestSupport.h"
#include "editor/Canvas.h"
#include "editor/ClipboardCommands.h"
#include "editor/ProjectCommands.h"
#include "editor/UndoNames.h"
#include "editor/UndoRedo.h"
#include "support/TestEnvironment.h"
#include "data/Lookups.h"
#include "definitions/DefinitionTables.h"
#include "definitions/DefinitionUsers.h"
#include "editor/ProgramState.h"
#include "definitions/DefinitionsTestSupport.h"
#include "definitions/SchedulerVariables.h"
#include "definitions/VariableRecords.h"
#include "definitions/VariablesPage.h"
#include "model/VariableFields.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cGraph.h"
#include "store/ProjectFile.h"
#include "store/VariableList.h"

namespace {

enum class Op { Draw, TextEdit, Drag, Band, Delete, Cut, Copy, Paste, PageNew, PageCopy, PageDelete, Rename,
                GoTo, Back, Forward, Undo, Redo, SaveOpen };

const char* OpName(Op op) {
    static const char* names[] = {"draw", "text", "drag", "band", "delete", "cut", "copy", "paste",
                                  "page new", "page copy", "page delete", "rename", "go to", "back",
                                  "forward", "undo", "redo", "save and open"};
    return names[static_cast<int>(op)];
}

// How often each command comes, in the order of Op.
const int kWeights[] = {14, 6, 8, 6, 4, 3, 3, 4, 3, 2, 3, 3, 3, 2, 2, 14, 10, 1};

struct Step {
    Op op;
    uint32_t seed;   // the step's own choices: positions, names, texts
};

const char* const kNames[] = {"noname", "A", "B", "Main", "a,b", "x#y", "50%", "", "new", "C"};

class SequenceUi : public DialogUi {
public:
    std::string pageName;
    int16_t area[5] = {0, 0, 239, 127, 0};
    std::string text;
    std::string gotoName;
    std::string link;
    int RunModal(const std::string& window) override {
        modalWindows.push_back(window);
        if (window == "frmPageName") {
            return PageDialogOK({pageName, area[0], area[1], area[2], area[3], area[4]},
                                gPageDlgNew || !gPage ? "" : gPage->Name())
                       ? 1 : 0;
        }
        if (window == "frmGotoPage") {
            GotoPageDialogOK(gotoName);
            return 1;
        }
        if (window == "frmPaintObject") {
            // The text box turns a double quote into the apostrophe the project
            // file stores; TAB, CR and LF are left for the field to refuse.
            std::string typed = text;
            std::replace(typed.begin(), typed.end(), '"', '\'');
            if (auto field = std::dynamic_pointer_cast<cText>(gAktObj)) {
                field->Text(typed);
                field->Adresse(link);
            }
            return 1;
        }
        return 0;
    }
};

// What must hold after every step; "" when it does.
std::string Broken() {
    if (!gPages || !gPage) return "no current page";
    std::set<std::string> names;
    std::set<int16_t> numbers;
    for (const PagePtr& p : *gPages) {
        if (p->Name().empty()) return "a page without a name";
        if (!names.insert(p->Name()).second) return "two pages named \"" + p->Name() + "\"";
        numbers.insert(p->PageNum());
        for (const PageObjectPtr& o : *p)
            if (auto t = std::dynamic_pointer_cast<cText>(o))
                if (t->Text().find_first_of("\t\r\n") != std::string::npos) return "a TAB or line end in a text";
    }
    if (static_cast<int16_t>(gPages->Count()) != gPageCount) return "page count " + std::to_string(gPageCount);
    if (numbers.size() != names.size() || *numbers.begin() != 1 || *numbers.rbegin() != gPageCount)
        return "page numbers with a gap";
    if (gPage->PageNum() != gPageNr) return "the current page is not page " + std::to_string(gPageNr);
    if (std::none_of(gPages->begin(), gPages->end(), [](const PagePtr& p) { return p == gPage; }))
        return "the current page is in no list";
    return {};
}

std::string RandomText(std::mt19937& r) {
    static const char alphabet[] = "ab \t\r\n\"'%,#";
    std::string s;
    const int n = static_cast<int>(r() % 7);
    for (int i = 0; i < n; ++i) s += alphabet[r() % (sizeof alphabet - 1)];
    return s;
}

float CanvasPos(std::mt19937& r, int16_t limit) { return static_cast<float>((r() % (limit + 1)) * gZoom); }

void Mouse(float x1, float y1, float x2, float y2) {
    picEdit_MouseDown(MouseButton::Left, 0, x1, y1);
    picEdit_MouseMove(MouseButton::Left, 0, (x1 + x2) / 2, (y1 + y2) / 2);
    picEdit_MouseMove(MouseButton::Left, 0, x2, y2);
    picEdit_MouseUp(MouseButton::Left, 0, x2, y2);
}

class Runner {
public:
    explicit Runner(std::string folder) : folder_(std::move(folder)) {}

    // Runs the steps from a fresh editor; the first broken rule, with the step
    // index at which it broke.
    std::optional<std::pair<size_t, std::string>> Run(const std::vector<Step>& steps) {
        Start();
        for (size_t i = 0; i < steps.size(); ++i) {
            std::string problem = Do(steps[i]);
            if (problem.empty()) problem = Broken();
            // A command leaves the editor on the newest entry; opening a project
            // starts a new ring.
            if (problem.empty() && steps[i].op != Op::Undo && steps[i].op != Op::Redo && gUndoRing.Pos() == gUndoRing.Newest()) {
                if (steps[i].op == Op::SaveOpen) stateAt_.clear();
                stateAt_[gUndoRing.Pos()] = PagesText();
            }
            if (problem.empty())
                for (const RecordedMessage& m : ui_->messages)
                    if (m.title == "Undo" || m.title == "Redo" || m.icon == MsgIcon::Critical)
                        if (m.title != "Pagename") problem = "message \"" + m.text + "\"";
            ui_->messages.clear();
            if (!problem.empty()) return std::make_pair(i, problem);
        }
        return std::nullopt;
    }

private:
    void Start() {
        ui_ = std::make_shared<SequenceUi>();
        ThePlatform().ui = ui_;
        StartEditor();
        gProjectFile = "noname";
        StoreStartSnapshot();
        undone_.clear();
        stateAt_.clear();
    }

    // True when the pages are those recorded when the entry the editor stands
    // on was stored (or nothing was recorded for it).
    bool AsRecorded() {
        const auto recorded = stateAt_.find(gUndoRing.Pos());
        return recorded == stateAt_.end() || recorded->second == PagesText();
    }

    PageObjectPtr AnyObject(std::mt19937& r) {
        if (gPage->Count() == 0) return nullptr;
        return gPage->Item(static_cast<long>(1 + r() % static_cast<uint32_t>(gPage->Count())));
    }

    void SelectObject(std::mt19937& r) {
        const PageObjectPtr o = AnyObject(r);
        gTool = EditorTool::Select;
        if (!o) return;
        const float x = static_cast<float>(o->X1() * gZoom), y = static_cast<float>(o->Y1() * gZoom);
        picEdit_MouseDown(MouseButton::Left, 0, x, y);
        picEdit_MouseUp(MouseButton::Left, 0, x, y);
    }

    void PageDialog(std::mt19937& r) {
        ui_->pageName = kNames[r() % std::size(kNames)];
        ui_->area[0] = static_cast<int16_t>(r() % 50);
        ui_->area[1] = static_cast<int16_t>(r() % 50);
        ui_->area[2] = static_cast<int16_t>(100 + r() % 140);
        ui_->area[3] = static_cast<int16_t>(60 + r() % 68);
        ui_->area[4] = static_cast<int16_t>(r() % 10);
    }

    std::string Do(const Step& step) {
        std::mt19937 r(step.seed);
        if (step.op != Op::Undo && step.op != Op::Redo) undone_.clear();
        switch (step.op) {
        case Op::Draw: {
            static const int16_t tools[] = {EditorTool::Line, EditorTool::Rectangle, EditorTool::Clock,
                                            EditorTool::Text, EditorTool::Diagram, EditorTool::Bargraph};
            gTool = tools[r() % std::size(tools)];
            const float x1 = CanvasPos(r, gMaxX), y1 = CanvasPos(r, gMaxY);
            Mouse(x1, y1, CanvasPos(r, gMaxX), CanvasPos(r, gMaxY));
            break;
        }
        case Op::TextEdit:
            SelectObject(r);
            ui_->text = RandomText(r);
            ui_->link = r() % 2 ? kNames[r() % std::size(kNames)] : "";
            mnuEditProperties_Click();
            break;
        case Op::Drag: {
            SelectObject(r);
            const PageObjectPtr o = gMarked ? gAktObj : nullptr;
            if (!o) break;
            const float x = static_cast<float>(o->X1() * gZoom), y = static_cast<float>(o->Y1() * gZoom);
            Mouse(x, y, x + static_cast<float>(static_cast<int>(r() % 41) - 20) * gZoom,
                  y + static_cast<float>(static_cast<int>(r() % 41) - 20) * gZoom);
            break;
        }
        case Op::Band:
            gTool = EditorTool::Select;
            gMarkCount = 0;
            gMarked = false;
            for (const PageObjectPtr& o : *gPage) o->Mark(false, picTemp);
            Mouse(CanvasPos(r, gMaxX), CanvasPos(r, gMaxY), CanvasPos(r, gMaxX), CanvasPos(r, gMaxY));
            break;
        case Op::Delete: SelectObject(r); mnuEditDelete_Click(); break;
        case Op::Cut: mnuEditCut_Click(); break;
        case Op::Copy: mnuEditCopy_Click(); break;
        case Op::Paste: mnuEditPaste_Click(); break;
        case Op::PageNew: PageDialog(r); PageNewCommand(); break;
        case Op::PageCopy: PageDialog(r); PageCopyCommand(); break;
        case Op::PageDelete:
            ui_->answers = {MsgResult::Yes};
            PageDeleteCommand();
            break;
        case Op::Rename: PageDialog(r); PagePropertiesCommand(); break;
        case Op::GoTo: {
            const long n = static_cast<long>(1 + r() % static_cast<uint32_t>(gPages->Count()));
            ui_->gotoName = gPages->Item(n)->Name();
            GotoPageCommand();
            break;
        }
        case Op::Back: PageBackCommand(); break;
        case Op::Forward:
            ui_->answers = {MsgResult::No};
            PageForwardCommand();
            break;
        case Op::Undo:
        case Op::Redo: {
            const int count = 1 + static_cast<int>(r() % 3);
            for (int i = 0; i < count; ++i) {
                const int16_t pos = gUndoRing.Pos();
                if (step.op == Op::Undo) {
                    const std::string before = PagesText();
                    UndoStep();
                    if (gUndoRing.Pos() != pos) undone_.push_back(before);
                    if (gUndoRing.Pos() != pos && !AsRecorded()) return "Undo did not give back the pages of its entry";
                } else {
                    RedoStep();
                    if (gUndoRing.Pos() != pos && !AsRecorded()) return "Redo did not give back the pages of its entry";
                    if (gUndoRing.Pos() == pos || undone_.empty()) continue;
                    const std::string expected = undone_.back();
                    undone_.pop_back();
                    if (PagesText() != expected) return "Redo did not give back the pages before the Undo";
                }
            }
            break;
        }
        case Op::SaveOpen: {
            const std::string first = folder_ + "/one.mvl", second = folder_ + "/two.mvl";
            ui_->files = {first};
            if (!ProjectSaveAs()) return "save failed";
            const std::string pages = PagesText(true);
            if (!OpenProjectFile(first)) return "open failed";
            if (PagesText(true) != pages) return "the pages read back differ from the pages saved";
            ui_->files = {second};
            if (!ProjectSaveAs()) return "second save failed";
            if (ReadFileBytes(first) != ReadFileBytes(second)) return "saved again, the project file changed";
            break;
        }
        }
        return {};
    }

    std::string folder_;
    std::shared_ptr<SequenceUi> ui_;
    std::vector<std::string> undone_;   // the pages before each Undo not yet redone
    std::map<int16_t, std::string> stateAt_;   // the pages when each ring entry was stored
};

std::vector<Step> Sequence(uint32_t seed, size_t length) {
    std::mt19937 r(seed);
    std::discrete_distribution<int> pick(std::begin(kWeights), std::end(kWeights));
    std::vector<Step> steps;
    for (size_t i = 0; i < length; ++i) steps.push_back({static_cast<Op>(pick(r)), static_cast<uint32_t>(r())});
    return steps;
}

// Drops steps, one or a run at a time, while the sequence still fails.
std::vector<Step> Shrink(Runner& runner, std::vector<Step> steps) {
    if (auto failure = runner.Run(steps)) steps.resize(failure->first + 1);
    for (size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at + chunk <= steps.size();) {
            std::vector<Step> fewer(steps);
            fewer.erase(fewer.begin() + static_cast<long>(at), fewer.begin() + static_cast<long>(at + chunk));
            if (auto failure = runner.Run(fewer)) {
                fewer.resize(failure->first + 1);
                steps = fewer;
            } else {
                at += chunk;
            }
        }
        if (chunk == 1) break;
    }
    return steps;
}

std::string Describe(const std::vector<Step>& steps) {
    std::ostringstream out;
    for (const Step& s : steps) out << "  " << OpName(s.op) << " (" << s.seed << ")\n";
    return out.str();
}

}  // namespace

TEST(EditingSequence, UndoRedoAndNamesHoldOnRandomCommands) {
    const char* wanted = std::getenv("MORVELAN_EDIT_STEPS");
    const char* first = std::getenv("MORVELAN_EDIT_SEED");
    const long long total = wanted ? std::atoll(wanted) : 3000;
    const uint32_t firstSeed = first ? static_cast<uint32_t>(std::atoll(first)) : 1;
    const size_t length = 200;
    Runner runner(TempDir());
    const auto start = std::chrono::steady_clock::now();
    long long done = 0;
    int failures = 0;
    uint32_t seed = firstSeed;
    for (; done < total && failures < 3; ++seed) {
        const std::vector<Step> steps = Sequence(seed, length);
        const auto failure = runner.Run(steps);
        done += static_cast<long long>(length);
        if (!failure) continue;
        ++failures;
        const std::vector<Step> shortest = Shrink(runner, steps);
        const auto why = runner.Run(shortest);
        ADD_FAILURE() << "seed " << seed << ": " << (why ? why->second : failure->second) << " after "
                      << shortest.size() << " steps:\n"
                      << Describe(shortest);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ steps    ] " << done << " steps in " << (seed - firstSeed) << " sequences, " << seconds
              << " s\n";
}

// ---------------------------------------------------------------------------
// Random sequences of definition edits, done as the definition window does them
// (the Variables page's Update with its refusals and its renames answered Yes,
// the Schedulers page's New, Update and Delete, deletions of variables and
// library bitmaps, Import > Variable-List... answered No when it would take
// names the pages use) among page edits (fields and bitmaps that name
// variables and library bitmaps, deleting objects, new and deleted pages, going
// to a page, Copy and Paste, objects copied in another project, Export and
// Import > Morvelan-File...) and Undo and Redo: after every step each reference
// of a definition names a variable that exists, an element index within its
// count (and every element alias an element of a variable that exists: a
// rename takes the aliases along), and every standing scheduler finds its
// variables in the shape it needs.
// Paste and the import place what they bring, also objects naming what the
// project does not hold (copied before a rename or a deletion, or in another
// project, or exported before): each such object they place is named, with its
// page, in a message of that step. No other step puts an object naming what is
// not held onto a page (Undo and Redo only one whose name a message named
// before); such an object is reported with the step that took its name. Undo
// and Redo are never refused over a name a rename took (the earlier states
// follow the rename), and a refused step leaves the pages and the ring as they
// were.

namespace {

enum class DefOp { NewVar, Rename, Elements, Type, Bind, Operation, SchedulerNew, SchedulerTarget, SchedulerDelete,
                   Delete, PlaceBitmap, ObjectDelete, PageNew, PageDelete, GoTo, Undo, Redo, Import, BitmapDelete,
                   Copy, ForeignCopy, Paste, ExportPages, ImportPages };
// The definition edits alone, and with the page edits, Undo and Redo and the
// imports (scheduler targets stay with the first).
const int kDefWeights[] = {6, 10, 8, 4, 10, 3, 3, 4, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const int kDefPageWeights[] = {6, 10, 8, 4, 10, 3, 3, 0, 2, 3, 3, 6, 2, 2, 3, 10, 7, 2, 2, 4, 2, 6, 2, 2};
const char* const kDefOpNames[] = {"new variable", "rename", "elements", "type", "bind", "operation",
                                   "scheduler new", "scheduler target", "scheduler delete", "delete",
                                   "place bitmap", "object delete", "page new", "page delete", "go to",
                                   "undo", "redo", "import", "bitmap delete", "copy", "foreign copy", "paste",
                                   "export pages", "import pages"};
const char* const kLibraryNames[] = {"Pump", "Valve", "Fan", "Lamp"};

// The names a rename or a new variable draws: a scheduler's, "Constant", others.
std::vector<std::string> DrawnNames() {
    std::vector<std::string> names = {"Constant", "Constant", "Constant", "__SchedulerHolidays", "A", "B", "Arr",
                                      "Lim", "Temp", "Arr<2>", "Arr<0>", "Temp<1>"};
    for (int16_t n : {1, 2})
        for (const std::string& own : SchedulerVarNames(n)) names.push_back(own);
    return names;
}
const char* const kTypes[] = {"unsigned short", "Float", "Time Short", "Day/Month", "__Activate", "__Weekday",
                              "__Switchpoint", "signed long"};

// The fields of the Variables page showing variable slot, as it shows them.
VariablePageFields PageOf(int16_t slot) {
    const tVariable& v = gVar[slot];
    VariablePageFields f;
    f.name = v.Name;
    f.typeEntry = TypeListIndexOf(v.Typ);
    for (int k = 0; f.typeEntry > 20 && k < MaxEnums; ++k)
        if (!gEnum[k].Name.empty() && gEnum[k].ID == v.Typ) f.typeText = gEnum[k].Name;
    f.len = std::to_string(v.Laenge);
    f.decimals = std::to_string(v.Dezimal);
    f.elements = std::to_string(v.Array);
    f.offset = "0";
    f.source = v.SNVTVariable;
    f.scale = "1";
    f.backup = v.Backup;
    f.block = f.elements;
    f.comment = v.Comment;
    return f;
}

// Update on the Variables page with Yes to every question; false when refused.
bool PageUpdate(int16_t slot, bool isNew, const VariablePageFields& f) {
    if (VariableNameTaken(f.name, slot)) return false;
    if (!VariableUpdateRefusal(slot, isNew, f).empty()) return false;
    const std::string old = gVar[slot].Name;
    StoreVariableRecord(slot, f);
    if (!isNew && old != f.name)
        for (const auto& [from, to] : CarryElementAliases(old, f.name)) {
            RenameVarInDefinitions(from, to);
            int16_t n = 0;
            RenameAssignedVars(from, to, n);
            RenameVarInPages(from, to);
        }
    SchedulersFollowTargets();
    return true;
}

int16_t AnyVariable(std::mt19937& r) {
    std::vector<int16_t> slots;
    for (int16_t i = 0; i < MaxVars; ++i)
        if (!gVar[i].Name.empty()) slots.push_back(i);
    return slots.empty() ? int16_t{-1} : slots[r() % slots.size()];
}

// A reference to an existing variable: whole, or one of its elements.
std::string AnyReference(std::mt19937& r) {
    const int16_t v = AnyVariable(r);
    if (v < 0) return {};
    const tVariable& var = gVar[v];
    if (var.Array > 1 && r() % 2) return var.Name + "[" + std::to_string(r() % var.Array) + "]";
    return var.Name;
}

int16_t TypeCodeOf(const std::string& typeName) {
    for (int i = 0; i < 21; ++i)
        if (gTypeName[i] == typeName) return gTypeCode[i];
    const int16_t e = FindEnumByName(typeName);
    return e >= 0 ? gEnum[e].ID : int16_t{-1};
}

std::string DefinitionsBroken() {
    auto check = [](const std::string& field) -> std::string {
        if (field.empty()) return {};
        const std::string name = field.substr(0, field.find_first_of(".["));
        const int16_t v = FindVarIndex(name);
        if (v < 0) return field + " names no variable";
        if (ElementIndexOf(field) >= gVar[v].Array) return field + " is past the end of " + name;
        return {};
    };
    for (const tLogic& l : gLogic) {
        if (l.Name.empty()) continue;
        for (const std::string* f : {&l.Result, &l.InVars[0], &l.InVars[1], &l.InVars[2]})
            if (std::string p = check(*f); !p.empty()) return l.Name + ": " + p;
    }
    for (int16_t n = 1; n <= MaxSchedulers; ++n) {
        const tScheduler& s = gScheduler[n - 1];
        if (s.Name.empty()) continue;
        for (int j = 0; j < 4; ++j)
            if (std::string p = check(s.Variable[j]); !p.empty()) return s.Name + ": " + p;
        for (const SchedulerVariableShape& need : SchedulerVariableShapes(n)) {
            const int16_t v = FindVarIndex(need.name);
            if (v < 0) return s.Name + " misses " + need.name;
            if (!FitsShape(gVar[v].Typ, gVar[v].Laenge, gVar[v].Array, need))
                return s.Name + " finds " + need.name + " as " + ShapeText(gVar[v].Typ, gVar[v].Laenge, gVar[v].Array) +
                       ", needs " + ShapeText(need);
        }
    }
    for (const tVariable& v : gVar) {
        if (v.Name.empty()) continue;
        for (const std::string* f : {&v.SNVTVariable, &v.Backup})
            if (std::string p = check(*f); !p.empty()) return v.Name + ": " + p;
        // An element alias stands on an element of a variable that exists.
        if (const size_t lt = v.Name.find('<'); lt != std::string::npos) {
            const size_t gt = v.Name.find('>', lt);
            const std::string element =
                v.Name.substr(0, lt) + "[" + v.Name.substr(lt + 1, gt == std::string::npos ? gt : gt - lt - 1) + "]";
            if (std::string p = check(element); !p.empty()) return "the alias " + v.Name + ": " + p;
        }
    }
    return {};
}

// How many page fields name the variable.
int PageReferences(const std::string& name) {
    int count = 0;
    for (const PagePtr& page : *gPages)
        for (const PageObjectPtr& o : *page)
            for (const VariableField& f : VariableFieldsOf(*o))
                if (const std::string text = f.get(*o); f.Names(text) && ReferenceBelongsTo(text, name)) ++count;
    return count;
}

// What the page edits, the imports and the questions of a sequence need.
struct DefinitionRun {
    std::shared_ptr<SequenceUi> ui;
    std::string folder;
    int pagesMade = 0;
};
DefinitionRun* gRun = nullptr;

// The variables and library bitmaps that exist, as "Variable X" and "Bitmap X".
std::set<std::string> ExistingNames() {
    std::set<std::string> names;
    for (const tVariable& v : gVar)
        if (!v.Name.empty()) names.insert("Variable " + v.Name);
    for (const BitmapPtr& b : *gBitmaps) names.insert("Bitmap " + b->Name());
    return names;
}

// What an object names that the project does not hold, as a message line
// begins with it: "the Variable X,", "the element X[9]," (past the end of X),
// "the Bitmap X,".
std::vector<std::string> NotHeldBy(const cPageObject& o) {
    std::vector<std::string> names;
    for (const VariableField& f : VariableFieldsOf(o)) {
        const std::string text = f.get(o);
        if (!f.Names(text)) continue;
        const std::string name = text.substr(0, text.find_first_of(".["));
        const int16_t v = FindVarIndex(name);
        if (v < 0) names.push_back("the Variable " + name + ",");
        else if (ElementIndexOf(text) >= gVar[v].Array) names.push_back("the element " + text + ",");
    }
    if (auto b = dynamic_cast<const cBitmap*>(&o); b && !gBitmaps->FindByName(b->Name()))
        names.push_back("the Bitmap " + b->Name() + ",");
    return names;
}

// A line's name as ExistingNames writes it: "Variable X" for "the Variable X,"
// and "the element X[9],", "Bitmap X" for "the Bitmap X,".
std::string ExistingForm(const std::string& line) {
    std::string name = line.substr(4, line.size() - 5);
    if (name.rfind("element ", 0) == 0) name = "Variable " + name.substr(8, name.find_first_of(".[") - 8);
    return name;
}

// The objects naming what the project does not hold, counted by page and line,
// and by page and name (an element past the end counting as its variable: a
// variable defined with too few elements leaves the same objects naming it).
struct NotHeld {
    using Counts = std::map<std::pair<std::string, std::string>, int>;
    Counts byLine, byName;
    static int Of(const Counts& counts, const std::string& page, const std::string& key) {
        const auto it = counts.find({page, key});
        return it == counts.end() ? 0 : it->second;
    }
    // How many references on the page name what is not held.
    int OnPage(const std::string& page) const {
        int total = 0;
        for (const auto& [where, count] : byLine)
            if (where.first == page) total += count;
        return total;
    }
};
NotHeld NotHeldOnPages() {
    NotHeld n;
    for (const PagePtr& page : *gPages)
        for (const PageObjectPtr& o : *page)
            for (const std::string& line : NotHeldBy(*o)) {
                ++n.byLine[{page->Name(), line}];
                ++n.byName[{page->Name(), ExistingForm(line)}];
            }
    return n;
}

// True when a message names the name among the lines of the page's block.
bool NamedInMessage(const std::vector<RecordedMessage>& messages, const std::string& pageName,
                    const std::string& name) {
    const PagePtr page = FindPageByName(pageName);
    if (!page) return false;
    const std::string heading = PageInMessage(page->Name(), page->PageNum()) + ":\n";
    for (const RecordedMessage& m : messages)
        for (size_t at = m.text.find(heading); at != std::string::npos; at = m.text.find(heading, at + 1)) {
            const std::string block = m.text.substr(at, m.text.find("\n\n", at) - at);
            if (block.find("\n" + name) != std::string::npos) return true;
        }
    return false;
}

// The lines of a message of names not held, each with its page's name and cut
// behind its name ("the Variable X,").
std::vector<std::pair<std::string, std::string>> NoticeLines(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::string page;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.rfind("page \"", 0) == 0) page = line.substr(6, line.rfind('"') - 6);
        else if (line.empty()) page.clear();
        else if (!page.empty()) lines.emplace_back(page, line.substr(0, line.find(',') + 1));
    }
    return lines;
}

// Objects as another project's editor copies them: naming its own variables,
// elements and library bitmaps, some of which this project holds too.
std::string ForeignRecords(std::mt19937& r) {
    static const char* const variables[] = {"Foreign", "Temp", "A", "Arr[40]", "Lim[2]", "Outside.value"};
    std::string text;
    const int n = 1 + static_cast<int>(r() % 3);
    for (int i = 0; i < n; ++i) {
        PageObjectPtr o;
        if (r() % 3 == 0) {
            static const char* const bitmaps[] = {"Heater", "Pump", "Lamp", "Boiler"};
            auto b = std::make_shared<cBitmap>();
            b->Tag(ObjectKind::Bitmap);
            b->Name(bitmaps[r() % std::size(bitmaps)]);
            b->XDim(16);
            b->YDim(16);
            o = b;
        } else {
            auto t = std::make_shared<cText>();
            t->Tag(ObjectKind::Text);
            t->Opt(1);
            o = t;
        }
        if (o->Tag() == ObjectKind::Text || r() % 2) VariableFieldsOf(*o)[0].set(*o, variables[r() % std::size(variables)]);
        o->X1(static_cast<int16_t>(8 * (r() % 20)));
        o->Y1(static_cast<int16_t>(8 * (r() % 12)));
        text += o->Copy(false);
    }
    return text;
}

// Writes the definitions as a list, without the variables of `dropped`.
void WriteListWithout(const std::string& path, const std::set<std::string>& dropped) {
    const std::vector<tVariable> vars(gVar.begin(), gVar.end());
    const int16_t count = gVarCount;
    for (tVariable& v : gVar)
        if (dropped.count(v.Name)) v.Name.clear();
    WriteVarList(path);
    std::copy(vars.begin(), vars.end(), gVar.begin());
    gVarCount = count;
}

std::string DoDefinition(DefOp op, uint32_t seed) {
    std::mt19937 r(seed);
    const std::vector<std::string> names = DrawnNames();
    auto anyName = [&] { return names[r() % names.size()]; };
    switch (op) {
    case DefOp::NewVar: {
        // New stores a default name at once; Update names it, or Cancel drops it.
        const std::string made = "Variable" + std::to_string(r() % 1000);
        if (FindVarIndex(made) >= 0) break;
        const int16_t slot = NewVariable(made, kTypes[r() % std::size(kTypes)],
                                         "", "", static_cast<int16_t>(1 + r() % 30), 0, 0, 1.0f, "", 0);
        if (slot < 0) break;
        VariablePageFields f = PageOf(slot);
        f.name = anyName();
        if (!PageUpdate(slot, true, f)) gVar[slot].Name.clear();
        break;
    }
    case DefOp::Rename: {
        const int16_t v = AnyVariable(r);
        if (v < 0) break;
        VariablePageFields f = PageOf(v);
        f.name = anyName();
        // Every field that named the variable names it under its new name (as do
        // those pasted naming the new name before it was taken).
        const int before = PageReferences(gVar[v].Name) + (f.name != gVar[v].Name ? PageReferences(f.name) : 0);
        if (PageUpdate(v, false, f) && PageReferences(f.name) != before)
            return "renamed to " + f.name + ", " + std::to_string(before) + " page fields became " +
                   std::to_string(PageReferences(f.name));
        break;
    }
    case DefOp::Elements: {
        const int16_t v = AnyVariable(r);
        // An import gives the display's own variables their fixed shape again.
        if (v < 0 || IsPredefinedVariable(v)) break;
        VariablePageFields f = PageOf(v);
        f.elements = f.block = std::to_string(1 + r() % 30);
        PageUpdate(v, false, f);
        break;
    }
    case DefOp::Type: {
        const int16_t v = AnyVariable(r);
        const int16_t typ = TypeCodeOf(kTypes[r() % std::size(kTypes)]);
        if (v < 0 || typ < 0) break;
        VariablePageFields f = PageOf(v);
        f.typeEntry = TypeListIndexOf(typ);
        f.typeText = kTypes[0];
        for (const char* t : kTypes)
            if (TypeCodeOf(t) == typ) f.typeText = t;
        PageUpdate(v, false, f);
        break;
    }
    case DefOp::Bind: {
        const std::string ref = AnyReference(r);
        if (ref.empty()) break;
        PageObjectPtr o;
        switch (r() % 3) {
        case 0: o = std::make_shared<cText>(); o->Tag(ObjectKind::Text); break;
        case 1: o = std::make_shared<cGraph>(); o->Tag(ObjectKind::Diagram); break;
        default: o = std::make_shared<cGraph>(); o->Tag(ObjectKind::Bargraph); break;
        }
        const auto fields = VariableFieldsOf(*o);
        for (const VariableField& f : fields) f.set(*o, f.takesConstant ? "Constant" : "");
        fields[r() % fields.size()].set(*o, ref);
        gPage->Add(o);
        SaveUndo(UndoKind::ObjectsChanged);
        break;
    }
    case DefOp::Operation: {
        tLogic& l = gLogic[r() % 5];
        l = tLogic{};
        l.Name = "Op" + std::to_string(r() % 5);
        l.Logic = true;
        l.InVars[0] = AnyReference(r);
        l.InVars[1] = AnyReference(r);
        l.Result = AnyReference(r);
        if (l.InVars[0].empty()) l.Name.clear();
        break;
    }
    case DefOp::SchedulerNew: NewScheduler(); break;
    case DefOp::SchedulerTarget: {
        std::vector<int16_t> standing;
        for (int16_t i = 0; i < MaxSchedulers; ++i)
            if (!gScheduler[i].Name.empty()) standing.push_back(i);
        if (standing.empty()) break;
        const int16_t s = standing[r() % standing.size()];
        std::array<std::string, 4> targets = {gScheduler[s].Variable[0], gScheduler[s].Variable[1],
                                              gScheduler[s].Variable[2], gScheduler[s].Variable[3]};
        targets[r() % 4] = AnyReference(r);
        SchedulerUpdate(s, targets);
        break;
    }
    case DefOp::SchedulerDelete: {
        const int16_t s = static_cast<int16_t>(r() % 2);
        if (gScheduler[s].Name.empty()) break;
        // Its page goes first: it shows the scheduler's variables.
        if (const PagePtr page = FindPageByName("__Scheduler" + std::to_string(s + 1))) {
            gPage = page;
            gPageNr = page->PageNum();
            PageDeleteCommand();
        }
        if (VariablesInUseLines(SchedulerOwnVariables(s), gScheduler[s].Name).empty()) DeleteScheduler(s);
        break;
    }
    case DefOp::Delete: {
        const int16_t v = AnyVariable(r);
        if (v < 0 || IsPredefinedVariable(v) || !VariableInUseMessage(gVar[v].Name).empty()) break;
        DeleteVariable(v);
        break;
    }
    case DefOp::PlaceBitmap: {
        if (gBitmaps->Count() == 0) break;
        const BitmapPtr entry = *std::next(gBitmaps->begin(), static_cast<long>(r() % gBitmaps->Count()));
        auto placed = std::make_shared<cBitmap>();
        placed->Tag(ObjectKind::Bitmap);
        placed->Name(entry->Name());
        placed->XDim(entry->XDim());
        placed->YDim(entry->YDim());
        placed->Index(entry->BiblioID());
        if (r() % 2) placed->Variable(AnyReference(r));
        gPage->Add(placed);
        SaveUndo(UndoKind::ObjectsChanged);
        break;
    }
    case DefOp::ObjectDelete: {
        if (gPage->Count() == 0) break;
        const PageObjectPtr o = gPage->Item(static_cast<long>(1 + r() % static_cast<uint32_t>(gPage->Count())));
        gPage->Delete(o->ID());
        SaveUndo(UndoKind::ObjectsChanged);
        break;
    }
    case DefOp::PageNew:
        gRun->ui->pageName = "P" + std::to_string(++gRun->pagesMade);
        PageNewCommand();
        break;
    case DefOp::PageDelete:
        gRun->ui->answers = {MsgResult::Yes};
        PageDeleteCommand();
        gRun->ui->answers.clear();
        break;
    case DefOp::GoTo:
        gRun->ui->gotoName = gPages->Item(static_cast<long>(1 + r() % static_cast<uint32_t>(gPages->Count())))->Name();
        GotoPageCommand();
        break;
    case DefOp::Undo: UndoStep(); break;
    case DefOp::Redo: RedoStep(); break;
    case DefOp::Import: {
        // A list that lacks some of the variables that only pages may use (the
        // other definitions keep what they name); a question about the pages is
        // answered No.
        std::set<std::string> dropped;
        for (const tVariable& v : gVar) {
            if (v.Name.empty() || r() % 4 != 0 || IsPredefinedVariable(FindVarIndex(v.Name))) continue;
            const std::vector<std::string> users = VariableUsers(v.Name);
            if (std::all_of(users.begin(), users.end(), [](const std::string& u) { return u.rfind("page ", 0) == 0; }))
                dropped.insert(v.Name);
        }
        const std::string path = gRun->folder + "/import.lst";
        WriteListWithout(path, dropped);
        gRun->ui->files = {path};
        gRun->ui->answers = {MsgResult::No, MsgResult::No, MsgResult::No};
        ImportVarList();
        gRun->ui->answers.clear();
        break;
    }
    case DefOp::Copy: {
        // Some of the page's objects, chosen as the select tool leaves them.
        gMarked = false;
        for (const PageObjectPtr& o : *gPage)
            if (r() % 2) gMarked = o->Mark(true, picTemp) || gMarked;
        mnuEditCopy_Click();
        for (const PageObjectPtr& o : *gPage) o->Mark(false, picTemp);
        gMarked = false;
        break;
    }
    case DefOp::ForeignCopy: TheClipboard().SetText(ForeignRecords(r)); break;
    case DefOp::Paste: mnuEditPaste_Click(); break;
    case DefOp::ExportPages:
        gRun->ui->files = {gRun->folder + "/pages" + std::to_string(r() % 2) + ".mvl"};
        ExportMorvelan();
        break;
    case DefOp::ImportPages: {
        // An export of this project's pages made earlier, or another project's.
        const std::string file =
            r() % 3 == 0 ? "/foreign.mvl" : "/pages" + std::to_string(r() % 2) + ".mvl";
        if (!std::filesystem::exists(gRun->folder + file)) break;
        gRun->ui->answers = {MsgResult::No};   // the question for an unsaved project
        gRun->ui->files = {gRun->folder + file};
        ImportMorvelan();
        gRun->ui->answers.clear();
        break;
    }
    case DefOp::BitmapDelete: {
        if (gBitmaps->Count() < 2) break;
        const BitmapPtr entry = *std::next(gBitmaps->begin(), static_cast<long>(r() % gBitmaps->Count()));
        if (!LibraryBitmapUsers(entry->Name(), 0).empty()) break;
        gBitmaps->Delete(entry->BiblioID());
        break;
    }
    }
    return DefinitionsBroken();
}

}  // namespace

namespace {

// Another project's pages, saved as its project file: fields, diagrams and
// bitmaps naming variables, elements and bitmaps this project may not hold.
void WriteForeignProject(const std::string& path) {
    ResetProgramState();
    StartDefinitions({"Main", "Elsewhere"});
    InstallDialogUi();
    std::mt19937 r(7);
    for (const PagePtr& page : *gPages) {
        gPage = page;
        std::string text = ForeignRecords(r) + ForeignRecords(r);
        PasteObjects(text);
    }
    auto graph = std::make_shared<cGraph>();
    graph->Tag(ObjectKind::Diagram);
    graph->Variable("Arr[3]");
    graph->Maximum("Constant");
    gPage->Add(graph);
    ASSERT_TRUE(SaveProjectFile(path));
}

// Runs sequences of 60 steps drawn by the weights; fails at the first broken
// rule with the seed and the steps up to it.
void RunDefinitionSequences(const int (&weights)[std::size(kDefOpNames)], long long total) {
    std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
    DefinitionRun run;
    run.folder = TempDir();
    gRun = &run;
    WriteForeignProject(run.folder + "/foreign.mvl");
    for (const char* file : {"/pages0.mvl", "/pages1.mvl"}) std::filesystem::remove(run.folder + file);
    long long done = 0;
    for (uint32_t seed = 1; done < total; ++seed) {
        ResetProgramState();
        StartDefinitions({"Main", "Show"});
        run.ui = std::make_shared<SequenceUi>();
        run.pagesMade = 0;
        ThePlatform().ui = run.ui;
        gBitmaps = std::make_shared<cBitmaps>();
        for (const char* name : kLibraryNames) LibraryEntry(name);
        ClearUndoRing();
        StoreStartSnapshot();
        // The step that took each name that is gone, and whether by a rename.
        std::map<std::string, std::pair<std::string, bool>> goneBy;
        // The names a message of Paste or the import has named as not held.
        std::set<std::string> told;
        std::mt19937 r(seed);
        std::vector<std::string> steps;
        for (int i = 0; i < 60 && done < total; ++i, ++done) {
            const auto op = static_cast<DefOp>(pick(r));
            const uint32_t stepSeed = static_cast<uint32_t>(r());
            const std::string label = std::string(kDefOpNames[static_cast<int>(op)]) + " (" + std::to_string(stepSeed) + ")";
            steps.push_back(label);
            const std::set<std::string> before = ExistingNames();
            const std::string pagesBefore = PagesText();
            const int16_t posBefore = gUndoRing.Pos();
            const auto notHeldBefore = NotHeldOnPages();
            run.ui->messages.clear();
            std::string broken = DoDefinition(op, stepSeed);
            const std::set<std::string> after = ExistingNames();
            for (const std::string& name : before)
                if (!after.count(name)) goneBy[name] = {label, op == DefOp::Rename};
            for (const std::string& name : after) goneBy.erase(name);
            // Each object naming what is not held that the step placed: named by
            // its message (the import places every page anew), or, brought back
            // by Undo or Redo, named by an earlier one.
            const bool places = op == DefOp::Paste || op == DefOp::ImportPages;
            const NotHeld notHeldAfter = NotHeldOnPages();
            for (const auto& [where, count] : notHeldAfter.byName) {
                const auto& [page, name] = where;
                const bool placed = op == DefOp::ImportPages || NotHeld::Of(notHeldBefore.byName, page, name) < count;
                if (!placed || !broken.empty()) continue;
                // A rename answered Yes takes a reference that already named what
                // is not held (an element past its array's end) along to the new
                // name: nothing more is not held on the page than before.
                if (op == DefOp::Rename && notHeldAfter.OnPage(page) <= notHeldBefore.OnPage(page)) {
                    told.insert(name);
                    continue;
                }
                if (places) {
                    told.insert(name);
                    for (const auto& [at, lines] : notHeldAfter.byLine) {
                        if (at.first != page || ExistingForm(at.second) != name) continue;
                        if (op != DefOp::ImportPages && NotHeld::Of(notHeldBefore.byLine, page, at.second) >= lines) continue;
                        if (!NamedInMessage(run.ui->messages, page, at.second))
                            broken = "an object on page " + page + " names " + at.second +
                                     " and no message of the step said so";
                    }
                } else if ((op != DefOp::Undo && op != DefOp::Redo) || !told.count(name)) {
                    broken = "an object on page " + page + " names the " + name;
                    if (const auto it = goneBy.find(name); it != goneBy.end())
                        broken += ", which step " + it->second.first + " took";
                }
            }
            // Paste and the import tell once, and only of what they placed.
            int notices = 0;
            for (const RecordedMessage& m : run.ui->messages) {
                if (m.text.find("does not hold:") == std::string::npos) continue;
                ++notices;
                for (const auto& [page, line] : NoticeLines(m.text)) {
                    const int now = NotHeld::Of(notHeldAfter.byLine, page, line);
                    if (broken.empty() && (now == 0 || (op != DefOp::ImportPages &&
                                                        now <= NotHeld::Of(notHeldBefore.byLine, page, line))))
                        broken = "the " + m.title + " message names " + line + " on page " + page +
                                 ", which the step did not place";
                }
            }
            if (broken.empty() && notices > (places ? 1 : 0))
                broken = std::to_string(notices) + " messages of names not held in one step";
            for (const RecordedMessage& m : run.ui->messages) {
                if (!broken.empty() || (m.title != "Undo" && m.title != "Redo")) continue;
                // A refusal (of a page's name that another page has taken since,
                // too) leaves everything as it was.
                if (PagesText() != pagesBefore || gUndoRing.Pos() != posBefore) {
                    broken = "a refused " + m.title + " changed the pages or the ring";
                } else {
                    // Each line names what is gone: never a name a rename took.
                    for (const auto& [name, by] : goneBy) {
                        const std::string shown = "the " + name + ",";
                        if (by.second && m.text.find(shown) != std::string::npos)
                            broken = m.title + " was refused over the " + name + ", which step " + by.first +
                                     " renamed: \"" + m.text + "\"";
                    }
                }
            }
            if (broken.empty()) continue;
            std::string list;
            for (const std::string& s : steps) list += "  " + s + "\n";
            gRun = nullptr;
            FAIL() << "seed " << seed << ": " << broken << " after\n" << list;
        }
    }
    gRun = nullptr;
}

long long WantedSteps(long long otherwise) {
    const char* wanted = std::getenv("MORVELAN_EDIT_STEPS");
    return wanted ? std::atoll(wanted) : otherwise;
}

}  // namespace

TEST(EditingSequence, DefinitionReferencesAndSchedulerShapesHoldOnRandomEdits) {
    RunDefinitionSequences(kDefWeights, WantedSteps(4000));
}

TEST(EditingSequence, PageEditsUndoAndImportsNeverBringBackANameThatIsGone) {
    RunDefinitionSequences(kDefPageWeights, WantedSteps(3000));
}
