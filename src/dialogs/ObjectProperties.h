#pragma once
// The logic of the object properties dialog frmPaintObject that needs no window:
// the value preview of a text field, the shift that keeps a text inside the
// display, the numbers read from its boxes, the variable lists, the position
// check and what "Ok" writes back into the current object gAktObj.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct tVariable;

// The type of the variable last chosen for a text field's value. It outlives
// the dialog: the next showing starts with the type chosen in the last one.
extern int16_t AktVarTyp;

// Start-up values of the dialogs' program-wide state.
void ResetObjectDialogState();

// The preview mask of a variable type (at most 18 characters); date and time
// masks follow gEnglish; a code of no built-in type shows the first entry of
// its enumeration.
std::string GetFormatMask(int16_t typ);
// (length - 1 - decimals) zeros (0 to 15 of them), "," and decimals zeros.
std::string DecimalPreview(int length, int decimals);
// The type's mask cut to its first `length` characters ("" for 0 or less).
std::string MaskPreview(int16_t typ, int length);
// The preview of a chosen variable, built from its record: the decimal form
// when it has decimals, else its type's mask cut to its length (one character
// more for the Time type).
std::string VariablePreview(const tVariable& v);

// Keeps a text of `characters` characters that starts at x inside the display:
// when it would end beyond gMaxX, the x at which it ends at gMaxX (negative for
// a text wider than the display); nothing when it fits.
std::optional<int> FitTextX(int x, int characters);

// The number at the start of a box's text (0 when it starts with none).
double BoxNumber(const std::string& text);
// The whole text read as a 16-bit integer (a fraction rounds to the even
// neighbour); nothing when it is no number or out of range.
std::optional<int16_t> BoxInteger(const std::string& text);
// A number as a box shows it: whole numbers in plain digits with a leading
// minus sign when negative.
std::string BoxText(double value);

// The named variables of the table in slot order: scalars (Array below 2),
// arrays (Array above 1) or those with at most 256 elements.
enum class VarFilter { Scalars, Arrays, UpTo256 };
std::vector<std::string> VariableNames(VarFilter filter);
// The slot of the first named variable called `name`; -1 for "" or no match.
int FindChosenVariable(const std::string& name);

// A variable the object names that a list of the dialog does not offer: no
// variable bears the name, or the list's element rule leaves it out (a diagram
// bound to a variable of one element). The dialog says so on opening, and Ok
// keeps the name while nothing else is chosen in that list.
struct UnlistedReference {
    std::string field;   // the caption of the list ("variable:", "maximum:", ...)
    std::string name;
    std::string why;     // WhyNotListed
};
// Why a list of `filter`'s variables does not offer `name`; "" when it does.
std::string WhyNotListed(const std::string& name, VarFilter filter);
// The message of the opening: each reference with its reason, and that Ok keeps them.
std::string UnlistedReferencesMessage(const std::vector<UnlistedReference>& references);

// The test of a position box (0 X1, 1 Y1, 2 X2, 3 Y2, 4 width, 5 height) when
// it is left; the text is taken as "0" when empty. Shows the box's message and
// returns false when the text is no 16-bit integer or, for X1 to Y2, lies
// outside the display.
bool CheckPositionText(int index, const std::string& text);

// What the dialog holds when "Ok" is pressed.
struct PaintObjectInput {
    std::array<std::string, 4> xy;   // X1, Y1, X2, Y2
    // Text field.
    std::string text;
    int opt = 0;                     // 0 "Text:", 1 "Value:", 2 "Variable:"
    std::string variable;
    bool link = false;
    std::string adresse;
    std::string zeitber;
    std::string zeitberNumber;
    std::string index;
    bool inverse = false;
    std::string len;
    std::string dez;
    // Diagram and bargraph.
    bool barView = true;
    bool horizontal = false;         // optRichtung(0)
    bool single = false;             // optTyp(0)
    bool border = false;             // optRahmen(0)
    bool axisX = false;
    bool axisY = false;
    std::string var1, var2, var3;
    std::string maximum, maxNumber, minimum, minNumber;
    std::string zeit, zeitNumber, anzahl, anzahlNumber;
};

// The box that refused "Ok" and gets the focus.
enum class PaintField { None, X1, Y1, X2, Y2, Variable, Zeitber, Index, Max, Min, Zeit, Anzahl };

// Writes the dialog's values into gAktObj (a double quote of the text as the
// apostrophe the project file stores), or refuses with a message and
// writes nothing: a position outside the display or no number, a value or
// variable field without a variable, a selection index or a "Constant" number
// that does not fit its property.
// Returns the refused box, PaintField::None when everything was written.
PaintField ApplyPaintObject(const PaintObjectInput& in);

// Keeps the selection indices of the current page's text fields in sequence
// when the field with the given ID moves from oldIndex to newIndex.
void RenumberIndex(int16_t oldIndex, int16_t newIndex, int32_t id);
