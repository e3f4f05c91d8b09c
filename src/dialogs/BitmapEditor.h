#pragma once
// The bitmap window frmBitmap as plain data: what its controls show, its
// form-level fields and its handlers. One window serves several jobs, chosen by
// gBitmapMode before it opens:
//   0 properties of the placed bitmap gAktObj,   1 a new library bitmap,
//   2 insert a library bitmap into gPage,         3 edit the library,
//   4 a new bitmap from the clipboard's picture,  5 a new bitmap from the
//     picture file gBitmapImportFile.
// The work picture is picBitmap (EditorState.h), one pixel per bitmap pixel; the
// window shows it enlarged m_Zoom times and calls the handlers here with the
// mouse position in the view's inner pixels. After a handler the window shows
// the state again.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Picture.h"

class cBitmap;

// The window's public fields, written by the new-bitmap dialog before it closes;
// they keep their values from one showing to the next. NewName "" = cancelled.
struct BitmapFormFields {
    int16_t XDim = 16;
    int16_t YDim = 16;
    std::string NewName;
};
extern BitmapFormFields gBitmapForm;
// The picture file the bitmap editor imported last.
extern std::string gBitmapImportFile;

void ResetBitmapDialogsState();

// Reads a picture file (BMP, PNG, icon, ...) at its own size; fails with a
// ProgramError carrying the reader's description. The windows install the
// platform's reader; without one every file fails.
using PictureFileReader = Picture (*)(const std::string& path);
void SetPictureFileReader(PictureFileReader reader);
Picture ReadPictureFile(const std::string& path);

// Colours as the program stores them.
constexpr uint32_t BitmapBlack = 0x000000;
constexpr uint32_t BitmapWhite = 0xFFFFFF;

// The control that should have the focus after a handler.
enum class BitmapFocus { None, txtName, txtX1, txtY1, txtValue };

class BitmapEditor {
public:
    struct NameItem {
        std::string text;
        long data = 0;   // the entry's BiblioID as a number
    };

    // --- Controls (design state at every showing) ---------------------------
    std::string fraEigenschaften = "Properties";
    std::string lblName = "Name:";
    bool txtNameVisible = true;
    bool cboNameVisible = false;
    std::string txtName;                    // at most 32 characters
    std::vector<NameItem> cboName;          // kept sorted by the list
    int cboNameIndex = -1;                  // the selected item, -1 none
    bool swatchesVisible = true;            // lblWhite, lblBlack, lblColorSelection
    bool placedFieldsVisible = true;        // position row, variable and value
    std::array<std::string, 2> txtXY;       // X1, Y1
    std::string txtValue;
    std::vector<std::string> cboVariableList;
    std::string cboVariable;                // the combo's text
    bool picEditEnabled = true;
    bool cmdOKEnabled = true;
    bool cmdUpdateEnabled = true;
    bool cmdDeleteEnabled = true;
    std::string cmdDeleteCaption = "&Delete";
    bool cmdNewEnabled = true;
    bool cmdImportClipEnabled = true;
    bool cmdImportFileEnabled = true;
    bool cmdCancelEnabled = true;            // Close, disabled while edits are pending
    bool cmdPlusEnabled = true;
    bool cmdMinusEnabled = true;
    uint32_t lblColorSelection = BitmapBlack;   // the indicator's colour
    BitmapFocus focus = BitmapFocus::None;
    bool unloaded = false;                  // the window has closed itself

    // --- Form-level fields --------------------------------------------------
    std::shared_ptr<cBitmap> m_Bitmap;      // the working copy
    bool m_Changed = false;
    int m_Zoom = 8;
    uint32_t m_Color = BitmapBlack;
    bool m_MouseDown = false;

    // --- Handlers -----------------------------------------------------------
    void Form_Load();
    void SetChanged(bool flag);
    // Selects an item of the name list (the program's or the user's choice) and
    // loads it; -1 selects nothing.
    void SelectName(int index);
    void cboName_Click();
    void cmdOK_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdNew_Click();
    void cmdCancel_Click();

    void cmdPlus_Click();
    void cmdMinus_Click();
    // Mouse positions in the view's inner pixels.
    void picEdit_MouseDown(double X, double Y);
    void picEdit_MouseMove(double X, double Y);
    void picEdit_MouseUp();
    void lblBlack_Click();
    void lblWhite_Click();
    void cmdImportClip_Click();
    void cmdImportFile_Click();
    // Loads a picture into the work picture at its own size and rounds it to a
    // bitmap size.
    void ImportPicture(const Picture& picture);

    // Position boxes: the key that passes (0 = dropped), the check on leaving
    // (false = the focus stays in the box) and the up-downs.
    char txtXY_KeyPress(int Index, char KeyAscii) const;
    bool txtXY_LostFocus(int Index);
    void spnXY_DownClick(int Index);
    void spnXY_UpClick(int Index);
    void spnValue_DownClick();
    void spnValue_UpClick();

    // The view's size in pixels, its one-pixel border included.
    int ViewWidth() const;
    int ViewHeight() const;
    // The bitmap's size as the view shows it.
    int BitmapWidth() const;
    int BitmapHeight() const;

private:
    void ShowNewBitmapControls();
    void ShowLibraryNameControls();
    void FillNameList();
    void FillVariableList();
    int AddNameItem(const std::string& text, long data);   // at its sorted place
    void ShowFrameCaption();
    void ResizeEdit();
    void SizeWorkPicture();
    void PaintPixel(double X, double Y);
    bool ImportBitmap();
    bool NewBitmapMode() const;
    bool CheckPlacedFields();
    std::shared_ptr<cBitmap> ShownEntry() const;
    void LibraryChanged();
    void StoreNewBitmap();
    bool loaded_ = false;   // opening ran to its end at least once
};

// The rule for pixels: a bitmap pixel is 1 exactly when its picture pixel is
// pure black.
inline bool IsBlackPixel(int32_t color) { return color == 0; }

// The name of a library entry that the window does not list.
bool IsHiddenBitmapName(const std::string& name);
