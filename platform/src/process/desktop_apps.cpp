// The desktop's document associations: shared-mime-info for a document's
// type, mimeapps.list, mimeinfo.cache and the applications' .desktop files
// for the program that opens it (see qvplat/desktop_apps.h for the order).
#include "qvplat/desktop_apps.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "qvplat/environment.h"
#include "qvplat/home.h"

namespace fs = std::filesystem;

namespace qvplat {

namespace {

// The folders of a colon-separated variable, in its order, which is the order of precedence for
// the callers. An unset and an empty variable both give the fallback. Entries that are not
// absolute are dropped, so "/a::b:/c" yields "/a" and "/c".
std::vector<std::string> folder_list(const char* variable, const char* fallback) {
    std::optional<std::string> value = get_env(variable);
    std::string text = value && !value->empty() ? *value : fallback;
    std::vector<std::string> folders;
    std::stringstream in(text);
    for (std::string folder; std::getline(in, folder, ':');)
        if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
    return folders;
}

// The data folders, the user's first.
std::vector<std::string> data_folders() {
    // The order matters to the callers: type_by_globs stops at the first folder with a match and
    // desktop_file at the first that has the file, so the user's own entries override the
    // system's.
    std::vector<std::string> folders{xdg_base_folder("XDG_DATA_HOME", ".local/share")};
    for (std::string& folder : folder_list("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) folders.push_back(folder);
    return folders;
}

// The mimeapps.list files in the order the desktop reads them.
std::vector<std::string> mimeapps_lists() {
    // The candidates are gathered in this order, so a list named earlier has its applications
    // tried earlier.
    std::vector<std::string> files{xdg_base_folder("XDG_CONFIG_HOME", ".config") + "/mimeapps.list"};
    for (const std::string& folder : folder_list("XDG_CONFIG_DIRS", "/etc/xdg")) files.push_back(folder + "/mimeapps.list");
    for (const std::string& folder : data_folders()) files.push_back(folder + "/applications/mimeapps.list");
    return files;
}

// Empty parts are dropped, so the closing separator in "a.desktop;b.desktop;" adds no third
// identifier.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The keys of one group of a key file ("[Default Applications]").
std::map<std::string, std::string> key_file_group(const std::string& file, const std::string& group) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Each header line switches reading on or off, so a group that appears twice in the
            // file is read in both places.
            inside = line == "[" + group + "]";
            continue;
        }
        // Only the first "=" separates, so a value such as "app --mode=view %f" keeps its own.
        size_t eq = line.find('=');
        if (!inside || eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        size_t start = line.find_first_not_of(' ', eq + 1);
        // emplace leaves an existing key alone: when a key is repeated, its first value counts.
        keys.emplace(key, start == std::string::npos ? "" : line.substr(start));
    }
    return keys;
}

// The cast to unsigned char is needed because tolower is undefined for the negative values that a
// plain char can hold for bytes above 127.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A URL's scheme ("https" of "https://..."); "" for a file name.
std::string url_scheme(const std::string& document) {
    size_t colon = document.find(':');
    // A scheme needs at least two characters before the colon, so "C:\notes.txt" counts as a file
    // name and not as a URL with the scheme "c".
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(document[0]))) return "";
    // A character outside the scheme alphabet before the colon makes it a file name: "docs/a:b"
    // fails at the slash.
    for (size_t k = 0; k < colon; ++k)
        if (!std::isalnum(static_cast<unsigned char>(document[k])) && !std::strchr("+.-", document[k])) return "";
    return lower(document.substr(0, colon));
}

// The value of a hexadecimal digit in either case, or -1 for any other character, which callers
// must test before they combine two digits.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The local path of a file URL: after "file:" and an empty or "localhost"
// host, up to its query or fragment, with %XX escapes resolved.
std::optional<std::string> file_url_path(const std::string& document) {
    if (url_scheme(document) != "file") return std::nullopt;
    // The scheme check has just established that the text begins with the five characters of
    // "file:", in whatever case.
    std::string rest = document.substr(5);
    if (rest.rfind("//", 0) == 0) {
        // The search starts behind the two slashes. In "//localhost/tmp/a" it finds the slash at
        // 11, so the host is the 9 characters from 2 and the rest becomes "/tmp/a".
        size_t slash = rest.find('/', 2);
        std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && lower(host) != "localhost") return std::nullopt;
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    // The cut comes before the escapes are resolved; the other way round, a "%23" or "%3F" that
    // belongs to the file name would end the path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path;
    for (size_t k = 0; k < rest.size(); ++k) {
        int high = 0, low = 0;
        // Both digits must exist and be valid; otherwise the percent sign is copied as it stands.
        // For "%20" the digits 2 and 0 give 2 * 16 + 0 = 32, a blank.
        if (rest[k] == '%' && k + 2 < rest.size() && (high = hex_digit(rest[k + 1])) >= 0 &&
            (low = hex_digit(rest[k + 2])) >= 0) {
            path += static_cast<char>(high * 16 + low);
            k += 2;
        } else {
            path += rest[k];
        }
    }
    return path;
}

// The type of a file name from the lines "weight:type:pattern[:flags]" of mime/globs2, or "" when
// no pattern matches. The highest weight wins, then the longer pattern, then the earlier line.
// With equal weights, "a.tar.gz" takes the type of "*.tar.gz" (8 characters) over that of "*.gz"
// (4).
std::string type_by_globs(const std::string& name) {
    int best_weight = -1;
    size_t best_length = 0;
    std::string best;
    for (const std::string& folder : data_folders()) {
        std::ifstream in(folder + "/mime/globs2");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            std::stringstream parts(line);
            for (std::string field; std::getline(parts, field, ':');) fields.push_back(field);
            if (fields.size() < 3) continue;
            const int weight = std::atoi(fields[0].c_str());
            const std::string& pattern = fields[2];
            const bool case_sensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
            // Patterns match without regard to case unless the flags field contains "cs".
            if (::fnmatch(pattern.c_str(), name.c_str(), case_sensitive ? 0 : FNM_CASEFOLD) != 0) continue;
            if (weight > best_weight || (weight == best_weight && pattern.size() > best_length)) {
                best_weight = weight;
                best_length = pattern.size();
                best = fields[1];
            }
        }
        // Weights are compared only within one folder's file: a match in an earlier folder ends
        // the search, even if a later one holds a heavier pattern.
        if (!best.empty()) return best;
    }
    return best;
}

// Judges by the first 512 bytes at most: text is what has no NUL byte there. An empty file
// therefore counts as text, and a file that cannot be opened does not.
bool looks_like_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char head[512];
    in.read(head, sizeof head);
    return std::find(head, head + in.gcount(), '\0') == head + in.gcount();
}

// The parents of a type from mime/subclasses.
std::vector<std::string> parent_types(const std::string& type) {
    // The parents of all data folders are collected, so one may appear twice;
    // desktop_application_for drops the repeats.
    std::vector<std::string> parents;
    for (const std::string& folder : data_folders()) {
        std::ifstream in(folder + "/mime/subclasses");
        for (std::string line; std::getline(in, line);) {
            size_t blank = line.find(' ');
            if (blank != std::string::npos && line.substr(0, blank) == type) parents.push_back(line.substr(blank + 1));
        }
    }
    return parents;
}

// The .desktop file of an application identifier, in the first data folder
// that holds it.
std::optional<std::string> desktop_file(const std::string& id) {
    // Identifiers are plain file names here, looked up directly in each applications folder; one
    // with a slash finds nothing.
    if (id.find('/') != std::string::npos) return std::nullopt;
    for (const std::string& folder : data_folders()) {
        std::string file = folder + "/applications/" + id;
        if (fs::is_regular_file(file)) return file;
    }
    return std::nullopt;
}

// A key file string value with its escapes (\s \n \t \r \\) resolved.
std::string unescape_value(const std::string& text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        // A backslash at the very end has nothing to escape and is kept.
        if (text[k] != '\\' || k + 1 == text.size()) {
            out += text[k];
            continue;
        }
        const char next = text[++k];
        out += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return out;
}

// The Exec line's arguments: blanks separate; double quotes group, and
// inside them a backslash escapes the next character.
std::vector<std::string> exec_arguments(const std::string& exec) {
    std::vector<std::string> arguments;
    std::string current;
    // "any" records that an argument has begun, even if it has no characters yet. That is how a
    // quoted "" yields an empty argument while a run of blanks yields none.
    bool any = false, quoted = false;
    for (size_t k = 0; k < exec.size(); ++k) {
        const char c = exec[k];
        if (quoted) {
            if (c == '\\' && k + 1 < exec.size()) current += exec[++k];
            else if (c == '"') quoted = false;
            else current += c;
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ' || c == '\t') {
            if (any) arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last argument has no blank behind it to push it; this also takes the text of a quote
    // that was never closed.
    if (any) arguments.push_back(current);
    return arguments;
}

// The command of an application for the document, or nullopt when its
// entry is hidden, not an application or has no Exec line.
std::optional<std::vector<std::string>> command_of(const std::string& file, const std::string& document) {
    std::map<std::string, std::string> entry = key_file_group(file, "Desktop Entry");
    // Looking up a missing key gives an empty string, so an entry without Type or Exec is refused,
    // and one without Hidden counts as visible.
    if (entry["Type"] != "Application" || entry["Hidden"] == "true" || entry["Exec"].empty()) return std::nullopt;
    // A file named by a URL goes to %f and %F as its local path.
    const std::string local = file_url_path(document).value_or(document);
    std::vector<std::string> command;
    bool filled = false;
    // The value's own escapes are resolved first, then the quoting. The split comes before the
    // document is filled in, so a path with blanks stays a single argument.
    for (const std::string& argument : exec_arguments(unescape_value(entry["Exec"]))) {
        if (argument == "%f" || argument == "%F" || argument == "%u" || argument == "%U") {
            command.push_back(std::strchr("fF", argument[1]) ? local : document);
            filled = true;
            continue;
        }
        std::string out;
        for (size_t k = 0; k < argument.size(); ++k) {
            if (argument[k] != '%' || k + 1 == argument.size()) {
                // A code inside a longer argument is replaced in place: "--file=%f" becomes
                // "--file=/tmp/a.txt". "%%" gives one percent sign, and any other code vanishes.
                out += argument[k];
            } else if (const char code = argument[++k]; code == '%') {
                out += '%';
            } else if (std::strchr("fFuU", code)) {
                out += code == 'f' || code == 'F' ? local : document;
                filled = true;
            }
        }
        // An argument that consisted only of vanished codes, such as "%i", is left out rather than
        // passed as an empty one.
        if (!out.empty()) command.push_back(out);
    }
    // This test must precede the append below, or the document itself would end up as the program
    // to run.
    if (command.empty()) return std::nullopt;
    // An Exec line without a code for the document gets it as the last argument, in the form the
    // caller gave.
    if (!filled) command.push_back(document);
    return command;
}

// Takes the first identifier that has both a .desktop file and a usable command, so stale or
// hidden entries are passed over. The type is only recorded in the result; it does not affect the
// choice.
std::optional<DesktopApplication> first_usable(const std::vector<std::string>& ids, const std::string& type,
                                               const std::string& document) {
    for (const std::string& id : ids) {
        std::optional<std::string> file = desktop_file(id);
        if (!file) continue;
        if (std::optional<std::vector<std::string>> command = command_of(*file, document))
            return DesktopApplication{type, id, *command};
    }
    return std::nullopt;
}

// The applications registered for exactly this type, in the desktop's order.
std::vector<std::string> candidates(const std::string& type) {
    // Identifiers may repeat, which is harmless since first_usable stops at the first that works.
    // The group is the outer loop, so the defaults of every list come before any added
    // association.
    std::vector<std::string> ids;
    for (const char* group : {"Default Applications", "Added Associations"})
        for (const std::string& list : mimeapps_lists()) {
            std::map<std::string, std::string> keys = key_file_group(list, group);
            if (auto it = keys.find(type); it != keys.end())
                for (std::string& id : split(it->second, ';')) ids.push_back(id);
        }
    for (const std::string& folder : data_folders()) {
        std::map<std::string, std::string> cache = key_file_group(folder + "/applications/mimeinfo.cache", "MIME Cache");
        if (auto it = cache.find(type); it != cache.end())
            for (std::string& id : split(it->second, ';')) ids.push_back(id);
    }
    for (const std::string& folder : data_folders()) {
        // With the error code, a data folder that has no applications folder gives an empty loop
        // instead of an exception.
        std::error_code ec;
        // Directory order is unspecified; the sorted set makes the choice among these entries
        // repeatable and holds each name once.
        std::set<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(folder + "/applications", ec)) {
            if (e.path().extension() != ".desktop") continue;
            std::map<std::string, std::string> entry = key_file_group(e.path().string(), "Desktop Entry");
            for (const std::string& listed : split(entry["MimeType"], ';'))
                if (listed == type) found.insert(e.path().filename().string());
        }
        ids.insert(ids.end(), found.begin(), found.end());
    }
    return ids;
}

}  // namespace

std::string file_url(const std::string& path, const std::string& fragment) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // strchr also finds the terminating NUL of its list, so a NUL byte has to be excluded
        // explicitly to be escaped.
        if (std::isalnum(byte) || (c != '\0' && std::strchr("/-._~", c))) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return fragment.empty() ? url : url + "#" + fragment;
}

std::string desktop_mime_type(const std::string& document) {
    if (std::string scheme = url_scheme(document); !scheme.empty()) {
        if (scheme != "file") return "x-scheme-handler/" + scheme;
        std::optional<std::string> path = file_url_path(document);
        return path ? desktop_mime_type(*path) : "";
    }
    std::string type = type_by_globs(fs::path(document).filename().string());
    if (type.empty() && looks_like_text(document)) type = "text/plain";
    return type;
}

// Searches breadth first from the document's type to its parents, so an application for the exact
// type beats one for a more general type. The result carries the document's own type even when a
// parent supplied the application.
std::optional<DesktopApplication> desktop_application_for(const std::string& document) {
    const std::string type = desktop_mime_type(document);
    if (type.empty()) return std::nullopt;
    std::vector<std::string> types{type};
    std::set<std::string> seen{type};
    // The list grows while it is walked, hence the index instead of an iterator. "seen" keeps a
    // type from being queued twice, which also ends cycles in the subclass data, and at most 16
    // types are tried.
    for (size_t k = 0; k < types.size() && k < 16; ++k) {
        if (std::optional<DesktopApplication> app = first_usable(candidates(types[k]), type, document)) return app;
        for (std::string& parent : parent_types(types[k]))
            if (seen.insert(parent).second) types.push_back(parent);
    }
    return std::nullopt;
}

}  // namespace qvplat
