#pragma once
// Who uses a name: the one query behind every deletion of a definition. A
// definition that something still names is not deleted; the refusal names
// those users. Nothing here changes a table or a page.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// True when a reference field belongs to name: its name part, the text before its
// first "." or "[", equals name ("Old", "Old[3]", "Old.value" all belong to "Old").
bool ReferenceBelongsTo(const std::string& field, const std::string& name);

// How a page is named among the users: "page " + its name + " (" + its number + ")".
std::string PageUserName(const std::string& pageName, int16_t pageNum);

// The standing schedulers that find a variable of this name by it: the one (at
// most) whose own variable it is (SchedulerVarNames), every standing one for the
// shared "__SchedulerHolidays".
std::vector<std::string> SchedulersOwning(const std::string& name);
// The refusal of a variable's new name while the old one belongs to a standing
// scheduler, naming the scheduler ("" when the name may change).
std::string VariableRenameRefusal(const std::string& name);
// The standing schedulers that find an enumeration by this name: every one for
// the three they share (kSchedulerEnumerations), none for any other name.
std::vector<std::string> SchedulersFindingEnumeration(const std::string& name);
// The refusal of an enumeration's new name while a standing scheduler finds it by
// the old one, naming the schedulers ("" when the name may change).
std::string EnumerationRenameRefusal(const std::string& oldName, const std::string& newName);

// The users of a variable, in this order: the operations whose sources or result
// name it, the schedulers whose targets name it or whose own variable it is, the
// variables whose source or destination names it, and the pages whose objects
// name it (the fields of VariableFieldsOf: text and value fields, diagrams and
// bargraphs, bitmaps bound to it), each once. An element alias "Name<i>" of an
// older list counts among the variables as holding element i. Variables in `leaving` and the
// scheduler named leavingScheduler (deleted together with this one) are no users.
std::vector<std::string> VariableUsers(const std::string& name, const std::set<std::string>& leaving = {},
                                       const std::string& leavingScheduler = "");
// The element index a reference holds: the whole number in the "[" "]" right after
// its name part ("Old[4]" 4); -1 when it holds none ("Old", "Old.value", "Old[k]").
int32_t ElementIndexOf(const std::string& field);
// The users of a variable (named as VariableUsers names them, in its order) whose
// reference holds an element index at or above count: those an array of count
// elements would leave pointing past its end.
std::vector<std::string> ElementUsers(const std::string& name, int32_t count);
// The first page object that names the variable in a field where the word
// "Constant" stands for a number (a diagram's or bargraph's Maximum, Minimum, Zeit
// or Anzahl, a text field's Zeitber): "the Maximum of a bargraph on page Main (1)";
// "" when none does.
std::string ConstantFieldUser(const std::string& name);

// The refusal of a variable's deletion that names its users ("" when unused).
std::string VariableInUseMessage(const std::string& name);

// The variables assigned to a network variable: those whose source or destination
// belongs to its name, in slot order.
std::vector<std::string> AssignedVariables(const std::string& nvName);

// One line per variable of `names` that something outside `names` (and outside
// the scheduler leavingScheduler, deleted with them) uses:
// "The Variable X is used by A, B"; the lines joined by CR LF ("" when none is used).
std::string VariablesInUseLines(const std::vector<std::string>& names, const std::string& leavingScheduler = "");

// The users of the enumeration with that ID: the standing schedulers that find it
// by its name, then the variables of its type, in slot order.
std::vector<std::string> EnumerationUsers(int16_t id);

// The pages with a placed bitmap that shows the library entry `entryName` and
// would find no entry of that name once this one is gone (`othersOfName`: how many
// further library entries bear the name).
std::vector<std::string> LibraryBitmapUsers(const std::string& entryName, int othersOfName);

// What a replacement of the definitions or of the library would take from the
// pages, one line for each definition the pages use, as the deletion refusals name
// them: "The Variable X is used by page A (1), page B (2)". Only the pages count:
// the operations, schedulers and other variables go with the definitions.
// The variables of the table (in slot order) whose names `kept` lacks and that
// the pages' fields name.
std::vector<std::string> VariablesLeavingPages(const std::set<std::string>& kept);
// The library entries (the first of each name, in library order) whose names
// `kept` lacks and that placed bitmaps show.
std::vector<std::string> BitmapsLeavingPages(const std::set<std::string>& kept);

// The names joined by ", ".
std::string UserList(const std::vector<std::string>& users);
