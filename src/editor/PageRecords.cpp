/*
 * Cuts a text into records at each TAB CR LF and lets the number in a record's first field choose
 * the object to build.
 */
#include "editor/PageRecords.h"

#include "editor/EditorState.h"
#include "model/ObjectSupport.h"
#include "model/cLines.h"
#include "platform/Platform.h"

void PastePageRecords(const std::string& text) {
    if (!gPage) return;
    size_t start = 0;
    for (size_t end = text.find("\t\r\n", start); end != std::string::npos; end = text.find("\t\r\n", start)) {
        // The record keeps its closing TAB CR; the LF is dropped.
        const std::string record = text.substr(start, end + 2 - start);
        // Moves on before the object is made, so skipping an unknown kind cannot loop on the same
        // record. For "5", TAB, "a", TAB, CR, LF, end is 3 and start becomes 6.
        start = end + 3;
        const size_t tab = record.find('\t');
        const int16_t code = TextToInteger(record.substr(0, tab));
        PageObjectPtr object = NewPageObject(code);
        if (!object) {
            MsgBox("Error: Invalid data in clipboard");
            continue;
        }
        object->Paste(record);
        object->IsMarked(false);
        gPage->Add(object);
    }
}
