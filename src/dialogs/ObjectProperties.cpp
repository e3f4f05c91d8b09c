/*
 * Serves the dialog that edits the page object gAktObj: it builds previews of formats, lists
 * variables by their number of elements, parses and checks the text of boxes, and writes accepted
 * input into the object. ApplyPaintObject converts every box it needs before it writes, and the
 * first refusal shows a message and names the field concerned. When a text field gets another
 * index, RenumberIndex then shifts the other text fields of gPage. The variable helpers read the
 * slots of gVar, and the previews depend on gEnglish and gEnum.
 */
#include "dialogs/ObjectProperties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "model/Document.h"
#include "model/cGraph.h"
#include "model/cLine.h"
#include "model/cLines.h"
#include "model/cText.h"
#include "platform/Legacy.h"
#include "platform/Platform.h"
#include "data/Lookups.h"
#include "data/Tables.h"

int16_t AktVarTyp = 0;

void ResetObjectDialogState() { AktVarTyp = 0; }

// A typ without a case of its own is looked up as the ID of an enumeration, whose first entry
// serves as the sample. The 18-character masks are only stock to cut from: MaskPreview shortens
// them to the variable's length.
std::string GetFormatMask(int16_t typ) {
    switch (typ) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 8: return std::string(18, '0');
    case 10: return "YYYY";
    case 11: return "MM";
    case 12: return "DD";
    case 13: return "hh";
    case 14: return "mm";
    case 16: return std::string(18, 'X');
    case 17: return std::string(18, '*');
    case 32: return gEnglish ? "MM/DD/YYYY hh:mma" : "DD.MM.YYYY hh:mm";
    case 33: return gEnglish ? "MM/DD/YYYY" : "DD.MM.YYYY";
    case 34: return gEnglish ? "hh:mma" : "hh:mm";
    case 35: return gEnglish ? "MM/DD/YY" : "DD.MM.YY";
    case 36: return "MM.YY";
    case 37: return gEnglish ? "MM/DD." : "DD.MM.";
    default: return gEnum[static_cast<size_t>(FindEnumIndexByID(typ))].Entry[0];
    }
}

// The comma takes one position of the length: length 6 with 2 decimals leaves 6 - 1 - 2 = 3 whole
// digits and gives "000,00". At most 15 whole digits are shown.
std::string DecimalPreview(int length, int decimals) {
    // A record whose decimals are not below its length has no whole digits.
    const int whole = std::clamp(length - 1 - decimals, 0, 15);
    return std::string(static_cast<size_t>(whole), '0') + "," + std::string(static_cast<size_t>(std::max(decimals, 0)), '0');
}

// The early return keeps a negative length from turning into a huge size_t. A length beyond the
// end of the mask gives the whole mask.
std::string MaskPreview(int16_t typ, int length) {
    if (length <= 0) return "";
    return GetFormatMask(typ).substr(0, static_cast<size_t>(length));
}

std::string VariablePreview(const tVariable& v) {
    if (v.Dezimal != 0) return DecimalPreview(v.Laenge, v.Dezimal);
    // The English mask of type 32 has 17 characters because of its trailing "a", the other one 16.
    // With a Laenge of 16 the extra character keeps that "a", and the shorter mask is unaffected.
    return MaskPreview(v.Typ, v.Typ == 32 ? v.Laenge + 1 : v.Laenge);
}

// Gives the x that makes the text end exactly at gMaxX, or nothing when it already fits. If gCharW
// is 8 and gMaxX 239, 6 characters at x 200 would end at 248, so x becomes 191. A text wider than
// the display gets a negative x, which ApplyPaintObject handles for small overhangs.
std::optional<int> FitTextX(int x, int characters) {
    const int end = x + characters * gCharW;
    if (end > gMaxX) return x - (end - gMaxX);
    return std::nullopt;
}

double BoxNumber(const std::string& text) { return LeadingNumber(text); }

// The range is tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5 becomes
// 32768 and gives nothing. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::optional<int16_t> BoxInteger(const std::string& text) {
    if (!IsNumberText(text)) return std::nullopt;
    const double v = RoundHalfEven(LeadingNumber(text));
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return static_cast<int16_t>(v);
}

std::string BoxText(double value) {
    // Whole numbers below 1e15 are printed through an integer, which they fit without loss.
    // Fractions, larger values and non-finite ones, which must not reach the cast, go to
    // NumberToText.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return NumberToText(value);
}

// Names come in slot order and slots without a name are skipped. An Array of 0 counts as one
// element, like 1. WhyNotListed explains these same limits, so a change to one needs the same
// change in the other.
std::vector<std::string> VariableNames(VarFilter filter) {
    std::vector<std::string> names;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty()) continue;
        const bool take = filter == VarFilter::Scalars ? v.Array < 2
                          : filter == VarFilter::Arrays ? v.Array > 1
                                                        : v.Array < 257;
        if (take) names.push_back(v.Name);
    }
    return names;
}

int FindChosenVariable(const std::string& name) {
    // Slots without a name hold an empty string, so an empty search would otherwise match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[static_cast<size_t>(i)].Name == name) return i;
    return -1;
}

// Returns the end of a sentence that UnlistedReferencesMessage completes with the field, the name
// and a full stop. An empty result means that the list for this filter does show the variable.
std::string WhyNotListed(const std::string& name, VarFilter filter) {
    const int slot = FindChosenVariable(name);
    if (slot < 0) return "names no variable of the project";
    const int elements = gVar[static_cast<size_t>(slot)].Array;
    const std::string count = elements < 2 ? "one element" : std::to_string(elements) + " elements";
    switch (filter) {
    case VarFilter::Scalars:
        if (elements > 1) return "has " + count + "; the list holds only variables of one element";
        break;
    case VarFilter::Arrays:
        if (elements < 2) return "has " + count + "; the list holds only variables of several elements";
        break;
    case VarFilter::UpTo256:
        if (elements > 256) return "has " + count + "; the list holds only variables of up to 256 elements";
        break;
    }
    return "";
}

// Each reference gets a line of its own, such as: Variable "A" has 4 elements; the list holds only
// variables of one element. The wording is singular for exactly one reference.
std::string UnlistedReferencesMessage(const std::vector<UnlistedReference>& references) {
    const bool one = references.size() == 1;
    std::string text = one ? "This object names a variable that the dialog's list does not show:"
                           : "This object names variables that the dialog's lists do not show:";
    for (const UnlistedReference& r : references) text += "\n" + r.field + " \"" + r.name + "\" " + r.why + ".";
    text += one ? "\nOk keeps it unless you choose another." : "\nOk keeps them unless you choose others.";
    return text;
}

// Even indexes are X positions and odd ones Y positions; both limits are inclusive and an empty
// box counts as 0. The message is shown here, so a caller only has to act on false.
bool CheckPositionText(int index, const std::string& text) {
    const auto v = BoxInteger(text.empty() ? "0" : text);
    if (!v) {
        MsgBox("Wrong value", MsgButtons::OK);
        return false;
    }
    if ((index == 0 || index == 2) && (*v < 0 || *v > gMaxX)) {
        MsgBox("The range in X-Orientation have to be \n\rbetween 0 and " + std::to_string(gMaxX), MsgButtons::OK,
               MsgIcon::Critical, "Morvelan");
        return false;
    }
    if ((index == 1 || index == 3) && (*v < 0 || *v > gMaxY)) {
        MsgBox("The range in Y-Orientation have to be \n\rbetween 0 and " + std::to_string(gMaxY), MsgButtons::OK,
               MsgIcon::Critical);
        return false;
    }
    return true;
}

namespace {

// The numeric value of a box as a whole number of the property's width: the
// leading number, halves to the even neighbour; nothing when it does not fit.
template <class T>
std::optional<T> NumericValue(const std::string& text) {
    const double v = RoundHalfEven(LeadingNumber(text));
    // Written as a negated range test so that a NaN, which fails every comparison, is refused too
    // instead of reaching the cast.
    if (!(v >= static_cast<double>(std::numeric_limits<T>::min()) &&
          v <= static_cast<double>(std::numeric_limits<T>::max())))
        return std::nullopt;
    return static_cast<T>(v);
}

// The number of a constant-or-variable row: it must fit while the row uses
// "Constant"; otherwise it only shows a variable's range, and one that does not
// fit counts as 0.
template <class T>
std::optional<T> RowValue(const std::string& entry, const std::string& text) {
    const auto v = NumericValue<T>(text);
    if (v || entry == "Constant") return v;
    return T{0};
}

// Out-of-range input is moved to the nearer limit instead of being refused: for 0 to 3, -1 gives
// 0, 7 gives 3 and 2.5 gives 2. The negated test sends a NaN to lo. Both limits must fit 16 bits.
int16_t ClampedValue(const std::string& text, int lo, int hi) {
    const double v = LeadingNumber(text);
    if (!(v >= lo)) return static_cast<int16_t>(lo);
    if (v > hi) return static_cast<int16_t>(hi);
    return static_cast<int16_t>(RoundHalfEven(v));
}

// Carries the checked numbers of a graph from the checking half of ApplyPaintObject to its writing
// half.
struct GraphNumbers {
    int32_t max = 0, min = 0;
    int16_t zeit = 0, anzahl = 0;
};

// Returns the field it was given, so that a check can show the message and refuse in one
// statement.
PaintField WrongValue(PaintField field) {
    MsgBox("Wrong value", MsgButtons::OK);
    return field;
}

// A constant bound goes into the device record as 16 bits: signed or unsigned.
constexpr int32_t LowestBound = -32768, HighestBound = 65535;
// The range joins the signed and the unsigned one, so -1 and 65535 both pass although they have
// the same 16 bits.
bool BoundFits(int32_t v) { return v >= LowestBound && v <= HighestBound; }

// Reached only for negative constants: RowValue for int16_t has already refused anything above
// 32767.
PaintField CountOutOfRange(PaintField field) {
    MsgBox("Wrong value\n\rA constant has to be between 0 and 32767", MsgButtons::OK);
    return field;
}

PaintField BoundOutOfRange(PaintField field) {
    MsgBox("Wrong value\n\rA constant has to be between " + std::to_string(LowestBound) + " and " +
               std::to_string(HighestBound),
           MsgButtons::OK);
    return field;
}

}  // namespace

// Returns None after a complete write and also when no object is selected; any other result names
// the refused field, whose message has already been shown. Keep new checks above the first setter
// call, or a refusal would leave the object half changed.
PaintField ApplyPaintObject(const PaintObjectInput& in) {
    const auto obj = gAktObj;
    if (!obj) return PaintField::None;
    const int16_t tag = obj->Tag();
    const auto text = tag == ObjectKind::Text ? std::dynamic_pointer_cast<cText>(obj) : nullptr;
    const auto graph = tag == ObjectKind::Diagram || tag == ObjectKind::Bargraph
                           ? std::dynamic_pointer_cast<cGraph>(obj) : nullptr;

    // Every check comes before the first write, so a refused "Ok" leaves the
    // object as it was. Text fields and remarks take their extent from the text:
    // only their X1 and Y1 are theirs to set.
    static const PaintField coordinateField[4] = {PaintField::X1, PaintField::Y1, PaintField::X2, PaintField::Y2};
    const int checked = tag >= ObjectKind::Text ? 2 : 4;
    std::array<int16_t, 4> xy{};
    for (int i = 0; i < 4; ++i) {
        std::string t = in.xy[static_cast<size_t>(i)].empty() ? std::string("0") : in.xy[static_cast<size_t>(i)];
        // A text as wide as the display is shifted just left of 0; the field
        // snaps that X1 to 0, its first column.
        if (i == 0 && tag >= ObjectKind::Text) {
            // If gCharW is 8, an X1 of -1 to -7 becomes 0, while -8 goes on to the range check and
            // is refused.
            const auto x = BoxInteger(t);
            if (x && *x < 0 && *x > -gCharW) t = "0";
        }
        if (i < checked) {
            if (!CheckPositionText(i, t)) return coordinateField[i];
            // CheckPositionText has just parsed the same text, so BoxInteger has a value here.
            xy[static_cast<size_t>(i)] = *BoxInteger(t);
        } else {
            // X2 and Y2 of such an object are not written below, so unreadable text counts as 0
            // instead of refusing the input.
            xy[static_cast<size_t>(i)] = BoxInteger(t).value_or(0);
        }
    }

    std::optional<int16_t> iZeit, index;
    if (text) {
        // Only opt 0 can do without a variable.
        if (in.variable.empty() && in.opt != 0) {
            if (in.opt == 1)
                MsgBox("You must select a variable for the value", MsgButtons::OK, MsgIcon::None, "Invalid Value");
            else
                MsgBox("You must select a variable for the variable", MsgButtons::OK, MsgIcon::None,
                       "Invalid Variable");
            return PaintField::Variable;
        }
        iZeit = RowValue<int16_t>(in.zeitber, in.zeitberNumber);
        if (!iZeit) return WrongValue(PaintField::Zeitber);
        index = NumericValue<int16_t>(in.index);
        if (!index) return WrongValue(PaintField::Index);
    }
    GraphNumbers numbers;
    if (graph) {
        // Bounds are read as 32 bits so that an unsigned constant such as 65535 reaches BoundFits;
        // read as int16_t it would be refused at once. The period and the number of values need
        // only 16 bits.
        const auto max = RowValue<int32_t>(in.maximum, in.maxNumber);
        if (!max) return WrongValue(PaintField::Max);
        if (in.maximum == "Constant" && !BoundFits(*max)) return BoundOutOfRange(PaintField::Max);
        const auto min = RowValue<int32_t>(in.minimum, in.minNumber);
        if (!min) return WrongValue(PaintField::Min);
        if (in.minimum == "Constant" && !BoundFits(*min)) return BoundOutOfRange(PaintField::Min);
        const auto zeit = RowValue<int16_t>(in.zeit, in.zeitNumber);
        if (!zeit) return WrongValue(PaintField::Zeit);
        const auto anzahl = RowValue<int16_t>(in.anzahl, in.anzahlNumber);
        if (!anzahl) return WrongValue(PaintField::Anzahl);
        // A diagram's record holds a constant period or number of values as a
        // high and a low byte: a negative one has no such bytes.
        if (tag == ObjectKind::Diagram) {
            if (in.zeit == "Constant" && *zeit < 0) return CountOutOfRange(PaintField::Zeit);
            if (in.anzahl == "Constant" && *anzahl < 0) return CountOutOfRange(PaintField::Anzahl);
        }
        numbers = {*max, *min, *zeit, *anzahl};
    }

    // A line, frame or clock keeps its corners on the display.
    if (std::dynamic_pointer_cast<cLine>(obj)) {
        const CanvasFrame display = ShownCanvasFrame();
        xy[0] = cLine::OnDisplayX(xy[0], display);
        xy[1] = cLine::OnDisplayY(xy[1], display);
        xy[2] = cLine::OnDisplayX(xy[2], display);
        xy[3] = cLine::OnDisplayY(xy[3], display);
    }
    obj->X1(xy[0]);
    obj->Y1(xy[1]);
    if (checked == 4) {
        obj->X2(xy[2]);
        obj->Y2(xy[3]);
    }
    // For these kinds the corners are put in order, so that X1 and Y1 are the smaller values: X1
    // 50 with X2 20 becomes 20 and 50. Objects with other tags keep the order in which their ends
    // were entered.
    if (tag >= ObjectKind::Rectangle && tag <= ObjectKind::Bargraph) {
        if (obj->X1() > obj->X2()) {
            const int16_t x = obj->X1();
            obj->X1(obj->X2());
            obj->X2(x);
        }
        if (obj->Y1() > obj->Y2()) {
            const int16_t y = obj->Y1();
            obj->Y1(obj->Y2());
            obj->Y2(y);
        }
    }

    if (text) {
        // The project file holds no double quote inside a text: the field keeps
        // the apostrophe it would hold after saving.
        std::string stored = in.text;
        std::replace(stored.begin(), stored.end(), '"', '\'');
        text->Text(stored);
        text->Opt(static_cast<int16_t>(in.opt));
        text->Variable(in.variable);
        text->Adresse(in.link ? in.adresse : std::string());
        text->Zeitber(in.zeitber);
        text->iZeit(*iZeit);
        // Must be read before the new index is stored, because RenumberIndex needs to know where
        // the field came from.
        const int16_t oldIndex = text->Index();
        text->Index(*index);
        text->IsInverse(in.inverse);
        // Opt 0 stores a length of 0; the other choices hold it between 1 and 16.
        text->VLen(in.opt == 0 ? int16_t{0} : ClampedValue(in.len, 1, 16));
        text->Dez(ClampedValue(in.dez, 0, 3));
        // An index of 0 means none, so clearing it moves no other field and leaves a gap in the
        // numbering.
        if (*index != 0 && *index != oldIndex)
            RenumberIndex(oldIndex, *index, static_cast<int32_t>(LeadingNumber(text->ID())));
    }
    if (graph) {
        graph->LineTyp(in.barView);
        if (tag == ObjectKind::Bargraph) {
            // The type combines direction and the single choice: 3 is vertical and single, 4
            // horizontal and single, 5 vertical and not single, 6 horizontal and not single.
            int16_t typ = 5;
            if (in.horizontal && in.single) typ = 4;
            else if (!in.horizontal && in.single) typ = 3;
            else if (in.horizontal) typ = 6;
            graph->Typ(typ);
            graph->Rahmen(in.border ? 1 : 0);
        } else {
            // Both axes give 0 and X alone gives 1; 2 covers Y alone and also no axis at all.
            graph->Typ(in.axisX && in.axisY ? 0 : in.axisX ? 1 : 2);
        }
        graph->Variable(in.var1);
        graph->Variable2(in.var2);
        graph->Variable3(in.var3);
        graph->Maximum(in.maximum);
        // The number is stored even when the row names a variable; RowValue has then turned one
        // that does not fit into 0.
        graph->Max(numbers.max);
        graph->Minimum(in.minimum);
        graph->Min(numbers.min);
        graph->Zeit(in.zeit);
        graph->iZeit(numbers.zeit);
        graph->Anzahl(in.anzahl);
        graph->iAnzahl(numbers.anzahl);
    }
    return PaintField::None;
}

// Works like moving an entry within an ordered list: the fields between the old and the new place
// move by one to close the gap and make room. The moved field is recognised by id, and its own
// index must be set by the caller.
void RenumberIndex(int16_t oldIndex, int16_t newIndex, int32_t id) {
    if (!gPage) return;
    // A field without an index comes from behind every index.
    const int from = oldIndex == 0 ? std::numeric_limits<int>::max() : oldIndex;
    for (const PageObjectPtr& o : *gPage) {
        if (o->Tag() != ObjectKind::Text) continue;
        // ApplyPaintObject has already given this field its new index. Without the skip, a move
        // from 2 to 5 would shift the field itself back to 4.
        if (static_cast<int32_t>(LeadingNumber(o->ID())) == id) continue;
        const auto field = std::dynamic_pointer_cast<cText>(o);
        if (!field) continue;
        const int i = field->Index();
        if (newIndex >= from) {
            // Moving towards the end: from 2 to 5, the fields at 3, 4 and 5 become 2, 3 and 4.
            // Equal old and new indexes make the range empty.
            if (i > from && i <= newIndex) field->Index(static_cast<int16_t>(i - 1));
        } else if (i >= newIndex && i <= from) {
            // Moving towards the front: from 5 to 2, the fields at 2, 3 and 4 become 3, 4 and 5.
            // For a field that had no index, every field at newIndex or above moves up. With a
            // positive newIndex, fields at 0 stay without an index.
            field->Index(static_cast<int16_t>(i + 1));
        }
    }
}
