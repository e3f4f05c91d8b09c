#pragma once
// The value checks of the definition window's number, date and time boxes and the
// key filters of its name and display-text boxes. The window keeps one CheckedBox
// per checked box, copies the box's text and tooltip in before the check and takes
// the colour, tooltip and focus request out afterwards.
#include <cstdint>
#include <optional>
#include <string>

// Back colours: a flagged box (light yellow) and the system colour of a window's inside.
constexpr int32_t CheckFailColor = 0xC0FFFF;
constexpr int32_t CheckPassColor = static_cast<int32_t>(0x80000005u);

// The tooltip of a value outside its range.
inline constexpr const char* ValueExceedsLimits = "Value exceeds limits !";

// One checked box as the check sees it.
struct CheckedBox {
    std::string text;                  // the box's text (input)
    std::string toolTip;               // the box's tooltip (input and output)
    int32_t backColor = CheckPassColor;   // output
    bool flagged = false;              // kept between checks of the same box
    std::string keptToolTip;           // the tooltip before the box was flagged
    bool focusBack = false;            // output: the box wants the focus back
};

// The failure of a text for a type name and range: "" when the text passes (an empty
// text always passes, an unknown type name checks nothing), ValueExceedsLimits for a
// range failure, else the conversion's description.
// Type names: "Int", "Byte", "Long", "Single" (with the range, both ends inclusive),
// "Date", "Time" (any date or time), "DateS", "TimeS" (parts may be "**").
std::string CheckValueFailure(const std::string& typeName, int32_t low, int32_t high, const std::string& text);

// Checks box.text and sets the box's colour, tooltip and focus request: a pass gives
// the normal colour and, for a flagged box, its kept tooltip back; a failure gives
// the light yellow colour, keeps the tooltip of a box not yet flagged, shows the
// failure text as tooltip and asks for the focus back.
void CheckValue(CheckedBox& box, const std::string& typeName, int32_t low, int32_t high);

// The arguments of one box's check.
struct CheckSpec {
    std::string typeName;   // "" = no value check (CheckValue then only clears a flag)
    int32_t low = 0;
    int32_t high = 0;
};

// The fixed check of a box by its control name ("txtElements", "txtBlock", "txtLen",
// "txtDecimals", "txtOffset", "txtScale", "txtPopup", "txtSNVTArray", "txtSNVTPoll");
// nullopt for any other box (txtInit: InitCheckSpec).
std::optional<CheckSpec> FieldCheckFor(const std::string& boxName);

// The check of txtInit by the entry chosen in cboType (-1 = none selected: no check;
// 21 and above an enumeration) and by the name and comment shown, which tell a
// scheduler variable ("__" name, comment containing "Scheduler" in any letter case).
CheckSpec InitCheckSpec(int typeEntry, const std::string& name, const std::string& comment);

// A field of a page that Update refuses: the control's name (to take the focus)
// and the message naming the field, shown titled "Input error".
struct PageFieldProblem {
    std::string field;
    std::string message;
};

// "Allowed: " + low + " to " + high.
std::string AllowedRangeText(const CheckSpec& spec);

// The check of one field as Update makes it: a required field must not be empty
// (blanks alone count as empty); a text that is there must pass its value check.
// A range failure is followed by the allowed range: "Invalid value in Length:
// Value exceeds limits ! Allowed: 1 to 16".
std::optional<PageFieldProblem> CheckPageField(const char* control, const std::string& caption,
                                               const std::string& text, const CheckSpec& spec, bool required);

// Key filters; they return the character code to enter, 0 to discard the key.
// txtName, txtEnumName, txtSNVTName: codes up to 8 and 48 to 122 pass.
int NameKeyFilter(int keyAscii);
// txtInit, txtEnumEntry: 128 is entered as 131.
int DisplayTextKeyFilter(int keyAscii);
