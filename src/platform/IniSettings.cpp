/*
 * Turns the text of a settings file into a map from section and key to value, and gives up on the
 * whole file at the first thing it does not know for certain. Control runs from the choice of the
 * path through loading the bytes and splitting them into lines to decoding each value. The current
 * section is handed from line to line, because a group line applies to the keys after it. The
 * reason text doubles as the state: once it is non-empty, reading stops, the values are dropped
 * and lookups answer Unsure.
 */
#include "platform/IniSettings.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/CodePage1252.h"

namespace fs = std::filesystem;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A section or key name that QSettings keeps as it stands: printable ASCII
// without the characters its key escaping, its groups or its lines give a
// meaning to.
bool IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        // The loop variable is unsigned so that bytes from 0x80 up compare as large numbers and
        // are refused here; as a signed char they would be negative.
        if (c < 0x20 || c > 0x7E) return false;
        switch (c) {
        case '%': case '/': case '\\': case '"': case ';': case '=': case '[': case ']': return false;
        default: break;
        }
    }
    return true;
}

// Compares without regard to ASCII case and independent of the locale. The length test comes
// first, so the loop stays within both strings.
bool IsGeneral(std::string_view name) {
    if (name.size() != 7) return false;
    for (size_t i = 0; i < 7; ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != "general"[i]) return false;
    }
    return true;
}

// One UTF-8 sequence at text[i] (a byte of 0x80 or more), strictly: no overlong
// form, no surrogate, nothing beyond U+10FFFF. False when it is none.
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& ch) {
    // Works on the lead byte's payload and adds six bits per following byte: E2 82 AC starts with
    // 0x2, becomes 0x82, then 0x20AC. The index moves only on success, past the whole sequence.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80, ch = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800, ch = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000, ch = lead & 0x07;
    else return false;
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        ch = (ch << 6) | (byte(i + k) & 0x3F);
    }
    // The smallest value allowed for the length catches overlong forms the lead byte lets through:
    // E0 80 80 decodes to 0, below 0x800.
    if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
    i += length;
    return true;
}

// Gives 0 for a letter that is no plain escape. ReadValue takes 0 as a refusal, so numeric escapes
// such as \x41 or \0 make the file unsure.
char Escaped(char c) {
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': case '?': case '\'': case '\\': return c;
    default: return 0;
    }
}

}  // namespace

// The reason must not be empty, because an empty one means the reader is sure.
IniSettings IniSettings::NotSure(std::string why) {
    IniSettings s;
    s.unsure_ = std::move(why);
    return s;
}

void IniSettings::SetUnsure(std::string why) {
    // The first reason is kept; later ones would only follow from it.
    if (unsure_.empty()) unsure_ = std::move(why);
}

IniSettings IniSettings::FromFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // QSettings reads a missing file as one without values.
    if (st.type() == fs::file_type::not_found) return IniSettings();
    // Tested after the missing-file case, because a missing file can set the error code too and
    // would then wrongly count as a failure.
    if (ec) return NotSure(path + ": " + ec.message());
    if (st.type() != fs::file_type::regular) return NotSure(path + " is not a plain file");
    // Opened without waiting, and looked at again once open: a name that has
    // become a FIFO in between is not waited on.
    struct Opened {
        int fd;
        ~Opened() {
            // Closes the descriptor on every return below, the failing ones included.
            if (fd >= 0) ::close(fd);
        }
    } const opened{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    const int fd = opened.fd;
    if (fd < 0) return NotSure(path + " cannot be opened");
    struct stat own {};
    // Asks the open descriptor, not the path, so the answer holds for the very file that is read
    // next.
    if (::fstat(fd, &own) != 0 || !S_ISREG(own.st_mode)) return NotSure(path + " is not a plain file");
    std::string bytes;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt the read before any byte arrives; that is no failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return NotSure(path + " cannot be read");
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    return FromText(bytes);
}

IniSettings IniSettings::FromText(std::string_view bytes) {
    IniSettings s;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return NotSure("the file starts with a byte-order mark");
    std::string section;
    size_t at = 0;
    while (at < bytes.size() && s.unsure_.empty()) {
        size_t end = at;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        // A line ends at either '\n' or '\r', so "\r\n" yields an extra empty line, which ReadLine
        // skips. The section string lives in the caller and survives from one line to the next.
        s.ReadLine(bytes.substr(at, end - at), section);
        at = end + 1;
    }
    // Values read before the doubtful line go too, so no partial result is left behind.
    if (s.Unsure()) s.values_.clear();
    return s;
}

void IniSettings::ReadLine(std::string_view line, std::string& section) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == ';') return;
    // An unquoted ';' ends the line's text: the rest is a comment.
    const size_t semicolon = line.find(';');
    const size_t equals = line.find('=');
    if (line.front() == '[') {
        // Without a semicolon the position is npos and the head is the whole line.
        const std::string_view head = line.substr(0, semicolon);
        const size_t close = head.find(']');
        if (close == std::string_view::npos || head.find_first_of("\"\\") != std::string_view::npos ||
            !TrimBlanks(head.substr(close + 1)).empty())
            return SetUnsure("the group line \"" + std::string(line) + "\" is not plain");
        // The bracket at index 0 is left out: in "[Main]" the closing one is at 5, so four
        // characters from index 1 are taken.
        const std::string_view name = TrimBlanks(head.substr(1, close - 1));
        if (!IsPlainName(name)) return SetUnsure("the group name \"" + std::string(name) + "\" is not plain");
        // [General] holds the keys outside every group.
        section = IsGeneral(name) ? std::string() : std::string(name);
        return;
    }
    // npos is the largest size_t, so a line without a semicolon never passes the second test. A
    // '=' behind the semicolon belongs to the comment.
    if (equals == std::string_view::npos || semicolon < equals) {
        // A line without '=' holds no value; a quote or a backslash in it
        // would carry it over into the next lines.
        if (line.substr(0, semicolon).find_first_of("\"\\") != std::string_view::npos)
            SetUnsure("the line \"" + std::string(line) + "\" runs on");
        return;
    }
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    if (!IsPlainName(key)) return SetUnsure("the key \"" + std::string(key) + "\" is not plain");
    std::string value;
    // The text is handed over with any semicolon still in it, since only ReadValue knows whether
    // quotes protect it.
    ReadValue(line.substr(equals + 1), value);
    if (Unsure()) return;
    // emplace does not overwrite, so a repeated key shows up as a failed insertion. Both parts are
    // compared with case, and keys outside every group have an empty section.
    if (!values_.emplace(std::make_pair(section, std::string(key)), std::move(value)).second)
        SetUnsure("the key " + section + "/" + std::string(key) + " is given twice");
}

// Collects code points first and converts them to Windows-1252 at the end. A value is either
// quoted as a whole or not at all; mixed forms are refused.
void IniSettings::ReadValue(std::string_view text, std::string& value) {
    std::u32string chars;
    size_t keep = 0;   // trailing blanks are cut back to here, no further
    bool inQuotes = false;
    bool quoted = false;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            const char e = i + 1 < text.size() ? Escaped(text[i + 1]) : 0;
            if (!e) return SetUnsure("a value holds an escape other than the plain ones, or runs on");
            chars += static_cast<char32_t>(e);
            // A blank that came from an escape must survive the trimming: for x\t followed by two
            // spaces, keep is 2, so the spaces go and the tab stays.
            keep = chars.size();
            i += 2;
        } else if (c == '"') {
            if (quoted && !inQuotes) return SetUnsure("a value is quoted in parts");
            if (!inQuotes && !chars.empty()) return SetUnsure("a value is quoted in parts");
            inQuotes = !inQuotes;
            quoted = true;
            ++i;
            if (!inQuotes) {
                while (i < text.size() && IsBlank(text[i])) ++i;
                // After the closing quote only blanks or a comment may follow.
                if (i < text.size() && text[i] != ';') return SetUnsure("a value is quoted in parts");
                break;
            }
        } else if (c == ';' && !inQuotes) {
            break;
        } else if (c == ',' && !inQuotes) {
            return SetUnsure("a value is a list");
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            char32_t ch;
            // DecodeUtf8 moves i itself, so this branch has no step of its own.
            if (!DecodeUtf8(text, i, ch)) return SetUnsure("a value holds bytes that are not UTF-8");
            if (ch == 0xFEFF) return SetUnsure("a value holds a byte-order mark");
            chars += ch;
        } else {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return SetUnsure("a value holds a control character");
            chars += static_cast<char32_t>(c);
            ++i;
        }
    }
    if (inQuotes) return SetUnsure("a quoted value runs on");
    if (!quoted)
        while (chars.size() > keep && (chars.back() == U' ' || chars.back() == U'\t')) chars.pop_back();
    // QSettings reads a value that starts with '@' as a typed one.
    if (!chars.empty() && chars.front() == U'@') return SetUnsure("a value starts with '@'");
    value.reserve(chars.size());
    // A character without a Windows-1252 byte becomes '?' here and does not make the reader
    // unsure.
    for (char32_t ch : chars) value += CodePage1252Byte(ch);
}

IniSettings::Answer IniSettings::Find(const std::string& section, const std::string& key, std::string& value) const {
    // An empty section is not a plain name, so keys outside every group are stored, and checked
    // for repeats, but lookups for them answer Unsure. The value argument is written only on
    // Found.
    if (Unsure() || !IsPlainName(section) || !IsPlainName(key) || IsGeneral(section)) return Answer::Unsure;
    const auto it = values_.find({section, key});
    if (it == values_.end()) return Answer::Absent;
    value = it->second;
    return Answer::Found;
}

std::string IniSettings::UserFilePath(const std::string& appName) {
    // A variable that is set but empty counts as set.
    if (std::getenv("XDG_CONFIG_HOME") || std::getenv("XDG_CONFIG_DIRS")) return "";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return "";
    // QSettings takes the home with "." and ".." folded away; the system would
    // follow a link before a "..".
    for (const auto& part : fs::path(home))
        if (part == "..") return "";
    // "." and ".." consist of plain characters, yet as a folder name they would lead to a
    // different place.
    if (!IsPlainName(appName) || appName == "." || appName == "..") return "";
    return std::string(home) + "/.config/" + appName + "/" + appName + ".ini";
}

IniSettings IniSettings::ForUser(const std::string& appName) {
    const std::string path = UserFilePath(appName);
    if (path.empty()) return NotSure("the settings are not kept in the plain place");
    // The files QSettings merges in below the user's own: the organisation's, and
    // the application's and the organisation's in the system's folder.
    const std::string home = std::getenv("HOME");
    for (const std::string& other : {home + "/.config/" + appName + ".ini",
                                     "/etc/xdg/" + appName + "/" + appName + ".ini", "/etc/xdg/" + appName + ".ini"}) {
        std::error_code ec;
        const fs::file_status st = fs::status(other, ec);
        // Only a clear "not found" lets the loop go on. A file that exists, or one whose state
        // cannot be determined, makes the reader unsure.
        if (st.type() != fs::file_type::not_found) return NotSure(other + " is merged in as well");
    }
    return FromFile(path);
}
