#pragma once
// The per-user settings file read as QSettings (INI format) reads it, in plain
// C++: `[Section]` groups, `key=value` lines, ';' comments, quoted values and the
// backslash escapes QSettings writes, values stored as UTF-8 and handed back in
// Windows-1252 as the Qt store hands them back. The reader only answers where it
// is sure to give what QSettings gives: a file holding anything else (a list, a
// typed '@' value, an escaped key, a line continued, a key given twice, bytes
// that are no UTF-8, ...) makes it unsure, and the caller asks QSettings instead.
#include <map>
#include <string>
#include <string_view>
#include <utility>

class IniSettings {
public:
    enum class Answer { Found, Absent, Unsure };

    // The file at path; a file that does not exist holds no values.
    static IniSettings FromFile(const std::string& path);
    static IniSettings FromText(std::string_view bytes);
    // The file QSettings reads for the user's settings of appName (organisation
    // and application both appName, user scope): unsure when QSettings would look
    // for it elsewhere or merge another file in (one of the organisation or one
    // of the system's).
    static IniSettings ForUser(const std::string& appName);
    // Where QSettings keeps the user's file of appName in a plain home ($HOME set
    // to an absolute path, no XDG variables); "" when the place is not plain.
    static std::string UserFilePath(const std::string& appName);

    bool Unsure() const { return !unsure_.empty(); }
    // What made the reader unsure ("" when it is sure).
    const std::string& WhyUnsure() const { return unsure_; }
    // The value of section/key, as the Qt store's GetSetting gives it, in value.
    Answer Find(const std::string& section, const std::string& key, std::string& value) const;

private:
    static IniSettings NotSure(std::string why);
    void ReadLine(std::string_view line, std::string& section);
    void ReadValue(std::string_view text, std::string& value);
    void SetUnsure(std::string why);

    std::map<std::pair<std::string, std::string>, std::string> values_;
    std::string unsure_;
};
