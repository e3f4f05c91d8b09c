/*
 * Checks texts against a type name and a range, and chooses that type and range for a box.
 * CheckConversion does the work: a text that does not convert raises an error, while a converted
 * number outside its limits only sets a flag. CheckValueFailure turns both into one text, empty
 * for a pass. CheckValue shows that text on a box, and CheckPageField builds the message for a
 * refused page from it.
 */
#include "definitions/FieldChecks.h"

#include "platform/Legacy.h"
#include "platform/ProgramError.h"
#include "data/DateText.h"
#include "data/SchedulerNames.h"
#include "data/Tables.h"

namespace {

constexpr int32_t SingleLimit = 2147483640;

// Text to number with the program's rules: a number text in the C locale, rounded
// halves to even for the whole-number types; type mismatch or overflow otherwise.
double NumberOf(const std::string& text) {
    if (!IsNumberText(text)) RaiseError(err::TypeMismatch);
    return LeadingNumber(TrimText(text));
}

void ParseDateOrFail(const std::string& text) {
    if (!ParseDateText(text)) RaiseError(err::TypeMismatch);
}

// "**" stands for any day or month: the probe takes "01" there and a leap year
// when the text has no year of its own.
std::string DateProbe(const std::string& text) {
    std::string probe = text;
    if (probe.compare(0, 2, "**") == 0) probe.replace(0, 2, "01");
    if (probe.size() >= 5 && probe.compare(3, 2, "**") == 0) probe.replace(3, 2, "01");
    if (probe.size() == 5) probe += std::string(1, probe[2]) + "2000";
    return probe;
}

// A type name without a branch here checks nothing and passes.
void CheckConversion(const std::string& typeName, int32_t low, int32_t high, const std::string& text,
                     bool& rangeFailure) {
    rangeFailure = false;
    if (typeName == "Int" || typeName == "Byte" || typeName == "Long") {
        const double x = NumberOf(text);
        int32_t v = 0;
        // Rounding comes before the comparison: 16.5 becomes 16 and passes a high of 16, while 0.5
        // becomes 0 and fails a low of 1.
        if (typeName == "Int") v = ToInteger(x);
        else if (typeName == "Byte") v = ToByte(x);
        else v = ToLong(x);
        rangeFailure = v > high || v < low;
    } else if (typeName == "Single") {
        const float v = ToSingle(NumberOf(text));
        rangeFailure = v > static_cast<float>(high) || v < static_cast<float>(low);
    } else if (typeName == "Time" || typeName == "Date") {
        ParseDateOrFail(text);
    } else if ((typeName == "TimeS" || typeName == "DateS") && text == "0") {
        // The Initialize a scheduler's variables are created with.
        return;
    } else if (typeName == "TimeS") {
        // Only the five-character form may hold "**", which is read as "00": "**:30" is tried as
        // "00:30" and "12:**" as "12:00".
        if (text.size() == 5) {
            if (text == "**:**") return;
            if (text.compare(0, 2, "**") == 0) return ParseDateOrFail("00" + text.substr(2));
            if (text.compare(3, 2, "**") == 0) return ParseDateOrFail(text.substr(0, 3) + "00");
        }
        ParseDateOrFail(text);
    } else if (typeName == "DateS") {
        // The length test comes first because comparing from position 3 throws on a text shorter
        // than that.
        if (text.size() >= 5) {
            const std::string head = text.substr(0, 5);
            if (head == "**.**" || head == "**/**") return;
            if (text.compare(0, 2, "**") == 0 || text.compare(3, 2, "**") == 0)
                return ParseDateOrFail(DateProbe(text));
        }
        ParseDateOrFail(text);
    }
}

}  // namespace

std::string CheckValueFailure(const std::string& typeName, int32_t low, int32_t high, const std::string& text) {
    if (text.empty()) return "";
    bool rangeFailure = false;
    try {
        // Conversion errors end here as text, so callers see no exception from a bad entry.
        CheckConversion(typeName, low, high, text, rangeFailure);
    } catch (const std::exception& e) {
        return e.what();
    }
    return rangeFailure ? ValueExceedsLimits : "";
}

void CheckValue(CheckedBox& box, const std::string& typeName, int32_t low, int32_t high) {
    const std::string failure = typeName.empty() ? "" : CheckValueFailure(typeName, low, high, box.text);
    if (failure.empty()) {
        box.backColor = CheckPassColor;
        // Restored only for a flagged box and before the flag is cleared; otherwise an outdated
        // kept text would replace the current tooltip.
        if (box.flagged) box.toolTip = box.keptToolTip;
        box.flagged = false;
        box.focusBack = false;
        return;
    }
    box.backColor = CheckFailColor;
    // On a second failure in a row the tooltip already holds the earlier failure text, so it must
    // not be kept as the original.
    if (!box.flagged) box.keptToolTip = box.toolTip;
    box.flagged = true;
    box.toolTip = failure;
    box.focusBack = true;
}

std::optional<CheckSpec> FieldCheckFor(const std::string& boxName) {
    if (boxName == "txtElements") return CheckSpec{"Int", 1, 4096};
    if (boxName == "txtBlock") return CheckSpec{"Int", 0, 4096};
    if (boxName == "txtLen") return CheckSpec{"Byte", 1, 16};
    if (boxName == "txtDecimals") return CheckSpec{"Byte", 0, 3};
    // These three boxes share one range that is symmetric around 0.
    if (boxName == "txtOffset" || boxName == "txtScale" || boxName == "txtPopup")
        return CheckSpec{"Single", -SingleLimit, SingleLimit};
    if (boxName == "txtSNVTArray") return CheckSpec{"Byte", 1, 62};
    if (boxName == "txtSNVTPoll") return CheckSpec{"Long", 0, 65000};
    return std::nullopt;
}

CheckSpec InitCheckSpec(int typeEntry, const std::string& name, const std::string& comment) {
    if (typeEntry < 0) return {};
    // Enumerations are all checked as entry 6 is, which also keeps the index into gTypeCode at 20
    // or below.
    if (typeEntry >= 21) typeEntry = 6;
    // A variable a scheduler finds by its name is read as the scheduler's whatever
    // its comment says.
    const bool scheduler = (name.compare(0, 2, "__") == 0 && LowerText(comment).find("scheduler") != std::string::npos) ||
                           SchedulerNumberOwning(name) > 0 || name == kSchedulerHolidays;
    switch (gTypeCode[typeEntry]) {
    case 0: return {"Int", 0, 255};
    case 1: return {"Long", 0, 65535};
    case 2: return {"Long", 0, SingleLimit};
    case 3: return {"Int", 0, 200};
    case 4: return {"Int", -128, 127};
    case 5: return {"Int", -32768, 32767};
    case 6: return {"Long", -SingleLimit, SingleLimit};
    case 8: return {"Single", -SingleLimit, SingleLimit};
    case 10: return {"Int", 1998, 2100};
    case 11: return {"Byte", 1, 12};
    case 13: return {"Byte", 0, 23};
    case 14: return {"Byte", 0, 59};
    case 16:
    // An empty type name means that CheckValue makes no check.
    case 17: return {};
    case 32:
    case 33:
    case 35:
    // The zeros are placeholders: date and time types ignore the range.
    case 36: return {"Date", 0, 0};
    case 34: return {scheduler ? "TimeS" : "Time", 0, 0};
    case 37: return {scheduler ? "DateS" : "Date", 0, 0};
    // Codes not listed above are checked as a byte.
    default: return {"Byte", 0, 255};
    }
}

std::string AllowedRangeText(const CheckSpec& spec) {
    return "Allowed: " + std::to_string(spec.low) + " to " + std::to_string(spec.high);
}

std::optional<PageFieldProblem> CheckPageField(const char* control, const std::string& caption,
                                               const std::string& text, const CheckSpec& spec, bool required) {
    const std::string trimmed = TrimText(text);
    if (trimmed.empty()) {
        if (!required) return std::nullopt;
        return PageFieldProblem{control, "The " + caption + " must be specified !"};
    }
    // The text is known not to be empty here, so the rule that an empty text passes cannot hide a
    // missing value. For "Int" 1 to 255, "300" gives the range failure and the message ends in
    // "Allowed: 1 to 255".
    const std::string failure = CheckValueFailure(spec.typeName, spec.low, spec.high, trimmed);
    if (failure.empty()) return std::nullopt;
    // A range failure tells the user the range as well.
    const std::string range = failure == ValueExceedsLimits ? " " + AllowedRangeText(spec) : std::string();
    return PageFieldProblem{control, "Invalid value in " + caption + ": " + failure + range};
}

int NameKeyFilter(int keyAscii) {
    // 48 to 122 runs from "0" to "z", so the underscore passes, while a blank (32) is discarded.
    // Codes up to 8 include backspace.
    if (keyAscii <= 8 || (keyAscii >= 48 && keyAscii <= 122)) return keyAscii;
    return 0;
}

int DisplayTextKeyFilter(int keyAscii) { return keyAscii == 128 ? 131 : keyAscii; }
