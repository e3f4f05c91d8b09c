#pragma once
// The places of a generated Neuron C file or header where C expects a name, as the
// generator's writers put names there, and what stands at each: a define's name,
// a declared name, an assignment's sides, the name arguments of the calls the
// writers emit, the right side of a comparison, an entry of the element pointers.
// Each must be a name: an identifier, with members (".m", "->m") and subscripts
// ("[k]") after it where a reference stands. A text that is no name there is a
// finding ("line 12: write_ext_mem( Hist<3>_pg, ...: \"Hist<3>_pg\"").
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace names {

inline bool IdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
inline bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

inline std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    const size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

inline bool IsIdentifier(const std::string& s) {
    if (s.empty() || !IdentifierStart(s[0])) return false;
    for (const char c : s)
        if (!IdentifierChar(c)) return false;
    return true;
}

// An identifier followed by members and subscripts: "nvoTemp", "rbuffer.name[l]",
// "nviX[k].value", "ptr->buf_UNS[0]".
inline bool IsReference(const std::string& text) {
    const std::string s = Trim(text);
    size_t i = 0;
    const auto identifier = [&] {
        if (i >= s.size() || !IdentifierStart(s[i])) return false;
        while (i < s.size() && IdentifierChar(s[i])) ++i;
        return true;
    };
    if (!identifier()) return false;
    while (i < s.size()) {
        if (s[i] == '.') {
            ++i;
            if (!identifier()) return false;
        } else if (s.compare(i, 2, "->") == 0) {
            i += 2;
            if (!identifier()) return false;
        } else if (s[i] == '[') {
            const size_t close = s.find(']', i);
            if (close == std::string::npos) return false;
            const std::string inner = Trim(s.substr(i + 1, close - i - 1));
            if (inner.empty()) return false;
            for (const char c : inner)
                if (!IdentifierChar(c) && c != ' ' && c != '+' && c != '*') return false;
            i = close + 1;
        } else {
            return false;
        }
    }
    return true;
}

inline bool IsNumber(const std::string& s) {
    const std::string t = Trim(s);
    return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) != 0 || t[0] == '-');
}

// The text inside the parentheses that open at `open`, and the position after them.
inline std::string Parenthesised(const std::string& line, size_t open, size_t& after) {
    int depth = 0;
    for (size_t i = open; i < line.size(); ++i) {
        if (line[i] == '(') ++depth;
        if (line[i] == ')' && --depth == 0) {
            after = i + 1;
            return line.substr(open + 1, i - open - 1);
        }
    }
    after = line.size();
    return line.substr(open + 1);
}

// The arguments of a call, split at the commas outside inner parentheses.
inline std::vector<std::string> Arguments(const std::string& inside) {
    std::vector<std::string> args;
    int depth = 0;
    std::string arg;
    for (const char c : inside) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            args.push_back(Trim(arg));
            arg.clear();
        } else {
            arg += c;
        }
    }
    args.push_back(Trim(arg));
    return args;
}

// What the writers put where a name stands, by kind, and the findings.
struct Scan {
    std::map<std::string, int> seen;     // positions looked at, by kind
    std::vector<std::string> findings;   // "line N: <line>: \"<text>\""
};

// The calls whose arguments the writers fill with names (besides numbers, casts,
// sizes and addresses "&x").
inline const std::vector<std::string>& NameCalls() {
    static const std::vector<std::string> calls = {
        "write_ext_mem", "read_ext_mem", "add2_addr", "SaveUpdateEvent", "Schreibe_Ext_RAM", "NVoutVarZeiger",
        "propagate", "nv_table_index", "nv_update_occurs", "nextPollProp", "memcpy", "nv_up_switch", "CheckPopup",
        "ScaleFloatVars", "OffsetIntVars", "Set_LED", "kontrast_stellen"};
    return calls;
}

inline Scan ScanIdentifierPositions(const std::string& text) {
    Scan scan;
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string raw = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        ++number;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A comment's text and a string's text are no places of names.
        if (const size_t comment = line.find("//"); comment != std::string::npos) line = line.substr(0, comment);
        for (size_t q = line.find('"'); q != std::string::npos; q = line.find('"')) {
            const size_t close = line.find('"', q + 1);
            line.erase(q, close == std::string::npos ? std::string::npos : close - q + 1);
        }
        const auto check = [&](const std::string& kind, const std::string& piece, bool reference) {
            ++scan.seen[kind];
            if (reference ? IsReference(piece) : IsIdentifier(Trim(piece))) return;
            scan.findings.push_back("line " + std::to_string(number) + " (" + kind + "): " + Trim(raw) + ": \"" +
                                    Trim(piece) + "\"");
        };
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;

        if (trimmed.rfind("#define", 0) == 0 || trimmed.rfind("#ifdef", 0) == 0) {
            const std::string rest = Trim(trimmed.substr(trimmed[1] == 'd' ? 7 : 6));
            check("define", rest.substr(0, rest.find_first_of(" \t")), false);
            continue;
        }
        if (trimmed[0] == '#') continue;

        // Declarations: the last word of the declarator.
        std::string declaration = trimmed;
        while (!declaration.empty() && declaration[0] == '{') declaration = Trim(declaration.substr(1));
        const bool declares = declaration.rfind("far ", 0) == 0 || declaration.rfind("network ", 0) == 0 ||
                              declaration.rfind("const ", 0) == 0 || declaration.rfind("UNS16 ", 0) == 0 ||
                              declaration.rfind("UNS08 ", 0) == 0 || declaration.rfind("union buffer ", 0) == 0;
        if (declares) {
            std::string d = declaration.substr(0, declaration.find('='));
            d = Trim(d.substr(0, d.find(';')));
            if (!d.empty() && d.back() == ']') d = Trim(d.substr(0, d.rfind('[')));
            const size_t blank = d.find_last_of(" \t*");
            check("declaration", blank == std::string::npos ? d : d.substr(blank + 1), false);
            continue;
        }
        if (trimmed.rfind("void ", 0) == 0) {
            check("function", trimmed.substr(5, trimmed.find('(') - 5), false);
            continue;
        }
        // An entry of the element pointers: "&Path," or "(unsigned *) (Name) + n,".
        if (trimmed[0] == '&' && trimmed.back() == ',') {
            check("pointer entry", trimmed.substr(1, trimmed.size() - 2), true);
            continue;
        }
        if (trimmed.rfind("(unsigned *) (", 0) == 0) {
            size_t after = 0;
            check("pointer entry", Parenthesised(trimmed, trimmed.find('(', 1), after), true);
            continue;
        }

        // The name arguments of the calls.
        for (const std::string& call : NameCalls())
            for (size_t c = line.find(call + "("); c != std::string::npos; c = line.find(call + "(", c + 1)) {
                if (c > 0 && IdentifierChar(line[c - 1])) continue;
                size_t after = 0;
                for (const std::string& arg : Arguments(Parenthesised(line, c + call.size(), after))) {
                    if (arg.empty() || arg[0] == '(' || IsNumber(arg) || arg.rfind("sizeof", 0) == 0) continue;
                    bool nested = false;
                    for (const std::string& inner : NameCalls()) nested |= arg.rfind(inner + "(", 0) == 0;
                    if (nested) continue;
                    check("argument of " + call, arg[0] == '&' ? arg.substr(1) : arg, true);
                }
            }
        // The right side of a comparison, up to its closing parenthesis.
        for (size_t c = line.find("== "); c != std::string::npos; c = line.find("== ", c + 1)) {
            const std::string rest = line.substr(c + 3);
            const std::string operand = Trim(rest.substr(0, rest.find(')')));
            if (!IsNumber(operand)) check("comparison", operand, true);
        }

        // Assignments, statement by statement, after the heads of "if" and "for".
        std::string statements;
        for (size_t i = 0; i < line.size();) {
            const std::string head = line.substr(i, 4);
            if ((head == "for " || head == "for(" || head.rfind("if (", 0) == 0 || head.rfind("if(", 0) == 0) &&
                (i == 0 || !IdentifierChar(line[i - 1]))) {
                size_t after = 0;
                Parenthesised(line, line.find('(', i), after);
                i = after;
                statements += ';';
                continue;
            }
            statements += line[i++];
        }
        for (size_t s = 0; s < statements.size();) {
            const size_t semi = statements.find(';', s);
            std::string st = statements.substr(s, semi == std::string::npos ? std::string::npos : semi - s);
            s = semi == std::string::npos ? statements.size() : semi + 1;
            for (const char* mark : {"{", "}", "else"}) {
                st = Trim(st);
                while (st.rfind(mark, 0) == 0) st = Trim(st.substr(std::string(mark).size()));
            }
            while (!st.empty() && (st.back() == '}' || st.back() == '{' || st.back() == ' ')) st.pop_back();
            const size_t eq = st.find('=');
            if (eq == std::string::npos || eq == 0 || st[eq + 1] == '=' || std::string("!<>=").find(st[eq - 1]) !=
                                                                                std::string::npos)
                continue;
            check("assigned to", st.substr(0, eq), true);
            const std::string right = Trim(st.substr(eq + 1));
            if (!right.empty() && right[0] != '(' && right[0] != '{' && !IsNumber(right) &&
                right.find('(') == std::string::npos)
                check("assigned from", right, true);
        }
    }
    return scan;
}

}  // namespace names
