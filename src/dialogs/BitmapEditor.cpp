#include "dialogs/BitmapEditor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "data/InputFile.h"
#include "definitions/DefinitionUsers.h"
#include "model/BitmapLookup.h"
#include "model/Document.h"
#include "generator/BitmapImage.h"
#include "model/cBitmap.h"
#include "model/cBitmaps.h"
#include "model/cLines.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/BitmapLibrary.h"
#include "store/IdInUse.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

BitmapFormFields gBitmapForm;

namespace {

PictureFileReader gPictureReader = nullptr;

constexpr size_t NameLimit = 32;          // txtName's input length
constexpr int ViewLimit = 256;            // the widest zoomed view, border excluded
const char* const HiddenPrefix = "#Deleted#";

cBitmaps& Library() {
    if (!gBitmaps) gBitmaps = std::make_shared<cBitmaps>();
    return *gBitmaps;
}

// Shows a bitmap on the work picture: the library entry of its name, or its own
// pixels while a new or imported bitmap is edited.
void ShowOnWorkPicture(const cBitmap& bitmap) {
    bitmap.EditPaint(gBitmapMode, LibraryEntryNamed(bitmap.Name()).get(), picBitmap);
}

// A text as a whole number the way the boxes take it: blanks around it allowed,
// a decimal fraction rounded half to even; anything else fails as a type
// mismatch, a number outside the integer range as an overflow.
int16_t TextToInteger(const std::string& text) {
    const std::string t = TrimText(text);
    if (t.empty()) RaiseError(err::TypeMismatch);
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.')
            RaiseError(err::TypeMismatch);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size()) RaiseError(err::TypeMismatch);
    return ToInteger(v);   // fails with Overflow outside the integer range
}

// The up-downs' reading of a box: a failing text shows the failure and counts as 0.
int BoxNumber(const std::string& text) {
    try {
        return TextToInteger(text);
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
        return 0;
    }
}

bool LessForList(const std::string& a, const std::string& b) {
    return LowerText(a) < LowerText(b);
}

long KeyNumber(const std::string& biblioId) { return static_cast<long>(LeadingNumber(biblioId)); }

std::string KeyText(long number) {
    std::string s = std::to_string(number);
    if (s.size() < 5) s.insert(0, 5 - s.size(), '0');
    return s;
}

}  // namespace

std::string gBitmapImportFile;

void ResetBitmapDialogsState() {
    gBitmapForm = BitmapFormFields{};
    gBitmapImportFile.clear();
}

void SetPictureFileReader(PictureFileReader reader) { gPictureReader = reader; }

Picture ReadPictureFile(const std::string& path) {
    if (!gPictureReader) throw ProgramError(err::FileNotFound, "Morvelan", "Picture files cannot be read here");
    // Only a regular file is handed on: a FIFO or a device would keep the reader waiting.
    try {
        RefuseIrregularFile(path);
    } catch (const ProgramError& e) {
        if (e.Number() == err::FileNotFound) throw;
        throw ProgramError(e.Number(), "Morvelan", "The picture " + path + " cannot be read: " + e.Description());
    }
    return gPictureReader(path);
}

bool IsHiddenBitmapName(const std::string& name) { return name.compare(0, 9, HiddenPrefix) == 0; }

// ---------------------------------------------------------------------------
// Opening

void BitmapEditor::Form_Load() {
    focus = BitmapFocus::None;
    if (!loaded_) picBitmap = Picture(32, 32, BitmapWhite);   // the work picture starts blank
    int16_t mode = gBitmapMode;
    if (mode == 1 || mode == 4 || mode == 5) {
        // A close of the dialog by its frame counts as Cancel.
        gBitmapForm.NewName.clear();
        TheUi().RunModal("frmBitmapSize");
        if (gBitmapForm.NewName.empty()) {
            gBitmapMode = 3;
            // Opened for a new bitmap and cancelled at once: there is nothing to show.
            if (!loaded_) unloaded = true;
            return;
        }
        m_Bitmap = std::make_shared<cBitmap>();
        ShowNewBitmapControls();
        SetChanged(true);
        m_Bitmap->XDim(gBitmapForm.XDim);
        m_Bitmap->YDim(gBitmapForm.YDim);
        m_Bitmap->X1(0);
        m_Bitmap->Y1(0);
        InitializeOrShowSize(*m_Bitmap);
        m_Bitmap->Name(gBitmapForm.NewName);
        txtName = gBitmapForm.NewName.substr(0, NameLimit);
        // An import opening is a new bitmap whose picture comes from the import.
        gBitmapMode = 1;
    } else if (mode == 3) {
        m_Bitmap = std::make_shared<cBitmap>();
        m_Bitmap->XDim(16);
        m_Bitmap->YDim(16);
        if (BitmapPtr first = Library().Count() > 0 ? *Library().begin() : nullptr) {
            m_Bitmap->Name(first->Name());
            m_Bitmap->XDim(first->XDim());
            m_Bitmap->YDim(first->YDim());
            m_Bitmap->Index(first->BiblioID());
        }
        swatchesVisible = true;
        picEditEnabled = true;
        placedFieldsVisible = false;
        SetChanged(false);
    } else {
        // A placed bitmap: the current object's, or (inserting, when the current
        // object is no bitmap) a fresh one at the page's top left.
        m_Bitmap = std::make_shared<cBitmap>();
        m_Bitmap->XDim(16);
        m_Bitmap->YDim(16);
        if (auto placed = std::dynamic_pointer_cast<cBitmap>(gAktObj)) {
            m_Bitmap->Name(placed->Name());
            m_Bitmap->XDim(placed->XDim());
            m_Bitmap->YDim(placed->YDim());
            m_Bitmap->X1(placed->X1());
            m_Bitmap->Y1(placed->Y1());
            m_Bitmap->Variable(placed->Variable());
            m_Bitmap->Value(placed->Value());
        }
        cmdOKEnabled = true;
        cmdUpdateEnabled = false;
        cmdDeleteEnabled = false;
        cmdDeleteCaption = "&Delete";
        cmdImportClipEnabled = false;
        cmdImportFileEnabled = false;
        cmdNewEnabled = false;
        swatchesVisible = false;
        picEditEnabled = false;
        placedFieldsVisible = true;
        FillVariableList();
        txtValue = std::to_string(m_Bitmap->Value());
        cboVariable = m_Bitmap->Variable();
        m_Changed = false;
    }

    txtXY[0] = std::to_string(m_Bitmap->X1());
    txtXY[1] = std::to_string(m_Bitmap->Y1());

    if (gBitmapMode == 0 || gBitmapMode == 2 || gBitmapMode == 3) {
        ShowLibraryNameControls();
        FillNameList();
        int select = cboName.empty() ? -1 : 0;
        for (size_t i = 0; i < cboName.size(); ++i)
            if (cboName[i].text == m_Bitmap->Name()) {
                select = static_cast<int>(i);
                break;
            }
        SelectName(select);
    }

    m_Zoom = 8;
    SizeWorkPicture();
    ShowOnWorkPicture(*m_Bitmap);
    ResizeEdit();
    lblColorSelection = BitmapBlack;
    m_Color = BitmapBlack;
    ShowFrameCaption();
    loaded_ = true;

    if (mode == 4) {
        cmdImportClip_Click();
    } else if (mode == 5) {
        try {
            ImportPicture(ReadPictureFile(gBitmapImportFile));
        } catch (const ProgramError& e) {
            MsgBox(e.Description());
        }
    }
}

void BitmapEditor::ShowNewBitmapControls() {
    cboNameVisible = false;
    txtNameVisible = true;
    swatchesVisible = true;
    picEditEnabled = true;
    lblName = "New name:";
    placedFieldsVisible = false;
}

void BitmapEditor::ShowLibraryNameControls() {
    txtNameVisible = false;
    cboNameVisible = true;
    lblName = "Bitmap name:";
}

void BitmapEditor::FillNameList() {
    cboName.clear();
    cboNameIndex = -1;
    for (const BitmapPtr& entry : Library())
        if (!IsHiddenBitmapName(entry->Name())) AddNameItem(entry->Name(), KeyNumber(entry->BiblioID()));
}

int BitmapEditor::AddNameItem(const std::string& text, long data) {
    auto at = std::upper_bound(cboName.begin(), cboName.end(), text,
                               [](const std::string& t, const NameItem& item) { return LessForList(t, item.text); });
    const int index = static_cast<int>(at - cboName.begin());
    cboName.insert(at, NameItem{text, data});
    if (cboNameIndex >= index) ++cboNameIndex;
    return index;
}

void BitmapEditor::FillVariableList() {
    cboVariableList.clear();
    for (size_t slot = 0; slot < 2000; ++slot) {
        const tVariable& v = gVar[slot];
        if (v.Name.empty() || v.Array >= 2) continue;
        if (v.Typ == 0 || v.Typ == 3 || v.Typ == 4 || v.Typ > 37) cboVariableList.push_back(v.Name);
    }
}

void BitmapEditor::ShowFrameCaption() {
    fraEigenschaften = "Properties " + std::to_string(m_Bitmap->XDim()) + "x" + std::to_string(m_Bitmap->YDim()) +
                       " Bitmap";
}

void BitmapEditor::SetChanged(bool flag) {
    m_Changed = flag;
    cmdOKEnabled = !flag;
    cmdUpdateEnabled = flag;
    cmdDeleteEnabled = true;
    cmdDeleteCaption = flag ? "Cancel" : "&Delete";
    cmdImportClipEnabled = true;
    cmdImportFileEnabled = true;
    cmdNewEnabled = !flag;
    cmdCancelEnabled = !flag;
}

// ---------------------------------------------------------------------------
// The name list

void BitmapEditor::SelectName(int index) {
    cboNameIndex = index >= 0 && index < static_cast<int>(cboName.size()) ? index : -1;
    cboName_Click();
}

std::shared_ptr<cBitmap> BitmapEditor::ShownEntry() const {
    if (!m_Bitmap || m_Bitmap->Index().empty()) return nullptr;
    return Library().ItemByKey(m_Bitmap->Index());
}

void BitmapEditor::cboName_Click() {
    if (m_Changed && gBitmapMode == 3) {
        // No drops the edits: only the buttons answer.
        if (MsgBox("Save changes ?", MsgButtons::YesNo, MsgIcon::Question, "Edit Bitmap", MsgEscape::Ignored) ==
            MsgResult::Yes)
            cmdUpdate_Click();
    }
    if (gBitmapMode != 0) SetChanged(false);
    if (cboNameIndex < 0) return;   // an empty list: nothing to load
    const std::string& text = cboName[static_cast<size_t>(cboNameIndex)].text;
    BitmapPtr entry = Library().FindByName(text);
    if (!entry) return;
    m_Bitmap = std::make_shared<cBitmap>();
    m_Bitmap->XDim(entry->XDim());
    m_Bitmap->YDim(entry->YDim());
    m_Bitmap->Name(entry->Name());
    m_Bitmap->Index(entry->BiblioID());

    m_Zoom = 8;
    SizeWorkPicture();
    ShowOnWorkPicture(*m_Bitmap);
    cmdPlusEnabled = true;
    cmdMinusEnabled = true;
    ShowFrameCaption();
    ResizeEdit();
}

// ---------------------------------------------------------------------------
// The buttons

bool BitmapEditor::NewBitmapMode() const { return gBitmapMode == 1 || gBitmapMode == 4 || gBitmapMode == 5; }

void BitmapEditor::cmdOK_Click() {
    if (gBitmapMode == 0 || gBitmapMode == 2) {
        if (!CheckPlacedFields()) return;
        const bool selected = cboNameIndex >= 0;
        m_Bitmap->X1(TextToInteger(txtXY[0]));
        m_Bitmap->Y1(TextToInteger(txtXY[1]));
        if (selected) {
            const NameItem& item = cboName[static_cast<size_t>(cboNameIndex)];
            m_Bitmap->Name(item.text);
            m_Bitmap->Index(KeyText(item.data));
        }
        m_Bitmap->Value(TextToInteger(txtValue));
        m_Bitmap->Variable(cboVariable);
        if (gBitmapMode == 0) {
            if (auto placed = std::dynamic_pointer_cast<cBitmap>(gAktObj)) {
                // The size before the position, so the far corner follows a
                // newly chosen library bitmap.
                placed->Name(m_Bitmap->Name());
                placed->XDim(m_Bitmap->XDim());
                placed->YDim(m_Bitmap->YDim());
                placed->X1(m_Bitmap->X1());
                placed->Y1(m_Bitmap->Y1());
                placed->Index(m_Bitmap->Index());
                placed->Value(m_Bitmap->Value());
                placed->Variable(m_Bitmap->Variable());
                gSaved = false;
            }
        } else if (selected && gPage) {
            // Nothing is inserted while the library offers no bitmap.
            AddShowingIdInUse(*gPage, m_Bitmap);
            gSaved = false;
        }
    } else if (NewBitmapMode()) {
        // OK stays disabled while a new bitmap is edited; Update stores it.
        return;
    }
    unloaded = true;
}

void BitmapEditor::LibraryChanged() {
    RebuildBitmapDirFromLibrary();
    gSaved = false;
}

void BitmapEditor::StoreNewBitmap() {
    m_Bitmap->XDim(gBitmapForm.XDim);
    m_Bitmap->YDim(gBitmapForm.YDim);
    m_Bitmap->X1(static_cast<int16_t>(LeadingNumber(txtXY[0])));
    m_Bitmap->Y1(static_cast<int16_t>(LeadingNumber(txtXY[1])));
    // The store always matches the size written, whatever an import left.
    InitializeOrShowSize(*m_Bitmap);
    m_Bitmap->EditSave(true, picBitmap);
    m_Bitmap->Name(txtName);
    AddShowingIdInUse(Library(), m_Bitmap);
    LibraryChanged();
}

void BitmapEditor::cmdUpdate_Click() {
    if (!NewBitmapMode()) {
        // The library bitmap shown takes the picture (only its own size of it).
        BitmapPtr entry = ShownEntry();
        if (entry) {
            entry->EditSave(true, picBitmap);
            LibraryChanged();
        }
        SetChanged(false);
        // After an import of another size the view shows what was stored.
        if (entry && (picBitmap.Width() != entry->XDim() || picBitmap.Height() != entry->YDim())) {
            m_Bitmap->XDim(entry->XDim());
            m_Bitmap->YDim(entry->YDim());
            SizeWorkPicture();
            ShowOnWorkPicture(*m_Bitmap);
            ShowFrameCaption();
            ResizeEdit();
        }
        return;
    }
    if (txtName.empty()) {
        MsgBox("The name of the Bitmap is necessary !", MsgButtons::OK, MsgIcon::Exclamation, "Input Error");
        focus = BitmapFocus::txtName;
        return;
    }
    StoreNewBitmap();
    const std::string key = m_Bitmap->BiblioID();
    ShowLibraryNameControls();
    SetChanged(false);
    gBitmapMode = 3;
    // The whole library is listed again, the new bitmap selected.
    FillNameList();
    int select = -1;
    for (size_t i = 0; i < cboName.size(); ++i)
        if (cboName[i].data == KeyNumber(key)) select = static_cast<int>(i);
    SelectName(select);
}

void BitmapEditor::cmdDelete_Click() {
    if (cmdDeleteCaption == "&Delete") {
        if (cboName.size() < 2) return;
        const std::string key = m_Bitmap ? m_Bitmap->Index() : std::string();
        const BitmapPtr entry = Library().ItemByKey(key);
        if (!entry) return;
        // Placed bitmaps show the library's entry of their name: one that no other
        // entry of that name would stand in for stays.
        int others = 0;
        for (const BitmapPtr& e : Library())
            if (e && e != entry && e->Name() == entry->Name()) ++others;
        if (const std::vector<std::string> users = LibraryBitmapUsers(entry->Name(), others); !users.empty()) {
            MsgBox("The Bitmap " + entry->Name() + " is used by " + UserList(users) + " and cannot be deleted !",
                   MsgButtons::OK, MsgIcon::Exclamation, "Bitmap delete");
            return;
        }
        Library().Delete(key);
        if (cboNameIndex >= 0) cboName.erase(cboName.begin() + cboNameIndex);
        cboNameIndex = -1;
        LibraryChanged();
        SelectName(0);
        return;
    }
    // Cancel: the edits are dropped.
    if (gBitmapMode != 1) {
        if (BitmapPtr entry = ShownEntry()) {
            m_Bitmap->XDim(entry->XDim());
            m_Bitmap->YDim(entry->YDim());
            SizeWorkPicture();
        }
        ShowOnWorkPicture(*m_Bitmap);
        ResizeEdit();
        SetChanged(false);
        return;
    }
    ShowLibraryNameControls();
    SetChanged(false);
    gBitmapMode = 3;
    if (cboName.empty()) FillNameList();
    if (cboNameIndex < 0 && !cboName.empty()) cboNameIndex = 0;
    if (cboNameIndex >= 0) {
        cboName_Click();
    } else {
        // No library bitmap to return to: a blank picture.
        m_Bitmap = std::make_shared<cBitmap>();
        m_Bitmap->XDim(16);
        m_Bitmap->YDim(16);
        SizeWorkPicture();
        picBitmap.Clear(BitmapWhite);
        ShowFrameCaption();
        ResizeEdit();
    }
}

void BitmapEditor::cmdNew_Click() {
    gBitmapMode = 1;
    Form_Load();
    if (txtNameVisible && gBitmapMode == 1) focus = BitmapFocus::txtName;
}

// While edits are pending Close does nothing: Update stores them and Cancel
// discards them (the window's Escape and close box come here too).
void BitmapEditor::cmdCancel_Click() {
    if (m_Changed) return;
    unloaded = true;
}

// ---------------------------------------------------------------------------
// The view and drawing

int BitmapEditor::BitmapWidth() const { return m_Bitmap ? m_Bitmap->XDim() : 16; }
int BitmapEditor::BitmapHeight() const { return m_Bitmap ? m_Bitmap->YDim() : 16; }
int BitmapEditor::ViewWidth() const { return m_Zoom * BitmapWidth() + 2; }
int BitmapEditor::ViewHeight() const { return m_Zoom * BitmapHeight() + 2; }

void BitmapEditor::SizeWorkPicture() { picBitmap.Resize(BitmapWidth(), BitmapHeight(), BitmapWhite); }

void BitmapEditor::ResizeEdit() {
    // The window places the view from ViewWidth / ViewHeight and copies the
    // work picture into it when it shows the state.
}

void BitmapEditor::cmdPlus_Click() {
    if (BitmapWidth() * m_Zoom < ViewLimit) {
        cmdMinusEnabled = true;
        m_Zoom *= 2;
        ResizeEdit();
    }
}

void BitmapEditor::cmdMinus_Click() {
    if (m_Zoom > 1) {
        cmdPlusEnabled = true;
        m_Zoom /= 2;
        ResizeEdit();
    }
    if (m_Zoom <= 1) cmdMinusEnabled = false;
}

void BitmapEditor::PaintPixel(double X, double Y) {
    const int x = static_cast<int>(RoundHalfEven(X)), y = static_cast<int>(RoundHalfEven(Y));
    const int column = x / m_Zoom, row = y / m_Zoom;   // towards zero
    if (column < 0 || row < 0 || column >= picBitmap.Width() || row >= picBitmap.Height()) return;
    picBitmap.SetPixel(column, row, m_Color);
}

void BitmapEditor::picEdit_MouseDown(double X, double Y) {
    if (!swatchesVisible || !picEditEnabled) return;
    SetChanged(true);
    m_MouseDown = true;
    PaintPixel(X, Y);
}

void BitmapEditor::picEdit_MouseMove(double X, double Y) {
    if (m_MouseDown) PaintPixel(X, Y);
}

void BitmapEditor::picEdit_MouseUp() { m_MouseDown = false; }

void BitmapEditor::lblBlack_Click() {
    m_Color = BitmapBlack;
    lblColorSelection = BitmapBlack;
}

void BitmapEditor::lblWhite_Click() {
    m_Color = BitmapWhite;
    lblColorSelection = BitmapWhite;
}

// ---------------------------------------------------------------------------
// Import

void BitmapEditor::cmdImportClip_Click() {
    std::optional<Picture> picture;
    if (TheClipboard().HasPicture()) picture = TheClipboard().GetPicture();
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) {
        MsgBox("No Bitmap in clipboard !");
        return;
    }
    ImportPicture(*picture);
}

void BitmapEditor::cmdImportFile_Click() {
    FileDialogSpec dialog;
    dialog.title = "Bitmap import";
    dialog.filter = "Bitmap (*.bmp)|*.bmp|Icon (*.ico)|*.ico|all files (*.*)|*.*";
    const std::optional<std::string> path = TheUi().FileOpen(dialog);
    if (!path || path->empty()) return;
    gBitmapImportFile = *path;
    try {
        Picture picture = ReadPictureFile(*path);
        if (picture.Width() <= 0 || picture.Height() <= 0) RaiseError(err::InvalidProcedureCall);
        ImportPicture(picture);
    } catch (const ProgramError& e) {
        MsgBox(e.Description());
    }
}

void BitmapEditor::ImportPicture(const Picture& picture) {
    picBitmap = picture;
    picBitmap.SetInvert(false);
    ImportBitmap();
}

bool BitmapEditor::ImportBitmap() {
    const int w = picBitmap.Width(), h = picBitmap.Height();
    if (w > 32 || h > 32)
        MsgBox("Bitmap/Icon is to large, cutting anything larger than 32x32 Pixels.", MsgButtons::OK, MsgIcon::None,
               "Import Bitmap");
    // Bitmaps are square, 16 x 16 or 32 x 32: a side above 16 makes both 32.
    const int16_t size = (w > 16 || h > 16) ? 32 : 16;
    picBitmap.Resize(size, size, BitmapWhite);
    m_Bitmap->XDim(size);
    m_Bitmap->YDim(size);
    m_Bitmap->X1(0);
    m_Bitmap->Y1(0);
    InitializeOrShowSize(*m_Bitmap);
    if (NewBitmapMode()) {
        // A new bitmap takes the imported size.
        gBitmapForm.XDim = size;
        gBitmapForm.YDim = size;
        ShowFrameCaption();
    }
    while (m_Zoom > 1 && size * m_Zoom > ViewLimit) m_Zoom /= 2;
    SetChanged(true);
    ResizeEdit();
    return true;
}

// ---------------------------------------------------------------------------
// Position and value of a placed bitmap

char BitmapEditor::txtXY_KeyPress(int, char KeyAscii) const {
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return KeyAscii;
    return 0;
}

bool BitmapEditor::txtXY_LostFocus(int Index) {
    std::string& text = txtXY[static_cast<size_t>(Index)];
    if (TrimText(text).empty()) text = "0";
    const BitmapFocus box = Index == 0 ? BitmapFocus::txtX1 : BitmapFocus::txtY1;
    int value = 0;
    try {
        value = TextToInteger(text);
    } catch (const ProgramError&) {
        MsgBox("Wrong value");
        focus = box;
        return false;
    }
    if (Index == 0 && (value < 0 || value > gMaxX)) {
        MsgBox("Width must be between\n\r0 and " + std::to_string(gMaxX) + " .", MsgButtons::OK, MsgIcon::Critical,
               "Morvelan");
        focus = box;
        return false;
    }
    if (Index == 1 && (value < 0 || value > gMaxY)) {
        MsgBox("Heigth must be between\n\r0 und " + std::to_string(gMaxY) + " .", MsgButtons::OK, MsgIcon::Critical);
        focus = box;
        return false;
    }
    return true;
}

void BitmapEditor::spnXY_DownClick(int Index) {
    std::string& text = txtXY[static_cast<size_t>(Index)];
    const int v = BoxNumber(text);
    if (v > 0) text = std::to_string(v - 1);
}

void BitmapEditor::spnXY_UpClick(int Index) {
    std::string& text = txtXY[static_cast<size_t>(Index)];
    const int v = BoxNumber(text);
    const int limit = Index == 0 ? gMaxX : gMaxY;
    if (v < limit) text = std::to_string(v + 1);
}

void BitmapEditor::spnValue_DownClick() { txtValue = std::to_string(std::max(BoxNumber(txtValue) - 1, -1)); }

void BitmapEditor::spnValue_UpClick() { txtValue = std::to_string(std::min(BoxNumber(txtValue) + 1, 255)); }

bool BitmapEditor::CheckPlacedFields() {
    if (!txtXY_LostFocus(0) || !txtXY_LostFocus(1)) return false;
    // The value goes into one byte of the device record; the up-downs give -1 to 255.
    bool ok = true;
    try {
        const int v = TextToInteger(txtValue);
        ok = v >= -1 && v <= 255;
    } catch (const ProgramError&) {
        ok = false;
    }
    if (!ok) {
        MsgBox("Wrong value");
        focus = BitmapFocus::txtValue;
    }
    return ok;
}
