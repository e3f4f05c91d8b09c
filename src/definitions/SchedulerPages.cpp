#include "definitions/SchedulerPages.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/InputFile.h"
#include "definitions/DefinitionSupport.h"
#include "generator/GeneratedFile.h"
#include "model/Document.h"
#include "model/ObjectContext.h"
#include "model/ObjectSupport.h"
#include "model/PageObjectFactory.h"
#include "model/cPages.h"
#include "platform/ProgramError.h"
#include "store/IdInUse.h"

namespace {

std::string TemplatePath(const std::string& fileName) {
    return FindFileInFolder(TheProgram().folder, fileName);
}

// Builds one page from a template; n is the scheduler number (0: no "@" replacement).
void BuildPage(const std::string& pageName, const std::string& fileName, int16_t n, const char* errorTitle) {
    if (FindPageByName(pageName)) return;
    std::string text;
    try {
        text = ReadPageTemplate(fileName, n);
    } catch (const std::exception& e) {
        // Without its template the page is left out; a later New tries again.
        MsgBox(e.what(), MsgButtons::OK, MsgIcon::None, errorTitle);
        return;
    }
    if (!gPages) gPages = std::make_shared<cPages>();
    gPageCount = static_cast<int16_t>(gPageCount + 1);
    gPageNr = gPageCount;
    if (gAktObj) GuardedStep(errorTitle, [] { gAktObj->Mark(false, picTemp); });
    DocumentView& view = TheDocumentView();
    gPage = gPages->Add(gPageNr, pageName, 0, 0, gMaxX, gMaxY, 0);
    view.PageAdded(pageName, 0, 0, gMaxX, gMaxY, 0);
    GuardedStep(errorTitle, [&] { view.DropSelection(); });
    view.ShowPageStatus();

    const std::string path = TemplatePath(fileName);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\t\r\n", start);
        if (end == std::string::npos) break;
        // The record with its closing TAB and CR, without the LF.
        const std::string record = text.substr(start, end + 2 - start);
        start = end + 3;
        GuardedStep(errorTitle, [&] {
            const int16_t code = RecordReader(record).Integer();
            PageObjectPtr object = NewPageObject(code);
            if (!object) {
                MsgBox("Error: " + path);
                return;
            }
            object->Paste(record, ShownCanvasFrame());
            AddShowingIdInUse(*gPage, object);
        });
    }
    GuardedStep(errorTitle, [&] { view.Repaint(); });
    // The new page is now the one shown: like every switch of pages, it gets its
    // snapshot, so Undo of the first change made there comes back to it.
    GuardedStep(errorTitle, [&] { view.RecordUndo(); });
}

}  // namespace

std::string SchedulerTemplateName(bool holidays) {
    // The small display (128 x 64, 6-pixel characters) has templates of its own:
    // the large display's pages would reach far beyond it.
    const std::string language = gEnglish ? "_us" : "_de";
    return (holidays ? "holid" : "sched") + language + (gVersion == 1 ? "_small" : "") + ".cfg";
}

std::string ReadPageTemplate(const std::string& fileName, int16_t n) {
    const std::string path = TemplatePath(fileName);
    std::string bytes;
    try {
        bytes = ReadTextFile(path, TextFileKind::PageTemplate);
    } catch (const ProgramError& e) {
        if (e.Number() == err::FileNotFound)
            throw ProgramError(err::FileNotFound, "Morvelan", ErrorDescription(err::FileNotFound) + ": " + path);
        throw ProgramError(e.Number(), "Morvelan", "The page template " + path + " cannot be read: " + e.Description());
    }
    // Lines end in CR LF, LF or CR; a last line without an end counts too.
    std::string text;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        text += bytes.substr(pos, end - pos) + "\t\r\n";
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    if (n > 0) {
        const std::string number = Dec(n);
        std::string replaced;
        for (char c : text) {
            if (c == '@') replaced += number;
            else replaced += c;
        }
        text = replaced;
    }
    return text;
}

void CreateTimerPage(int16_t n) {
    BuildPage("__Scheduler" + Dec(n), SchedulerTemplateName(false), n, "Error: CreateTimerPageError");
}

void CreateTimerDaysPage() {
    BuildPage(SchedulerHolidaysName, SchedulerTemplateName(true), 0, "Error: CreateTimerDaysPageError");
}
