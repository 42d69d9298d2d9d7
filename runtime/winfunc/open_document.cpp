// Function 1008 of the Windows function service: open a document (a file
// or a URL) with the command that HKEY_CLASSES_ROOT registers for its type
// and a verb. When the registry knows nothing of the document's extension,
// or no command for its type, the desktop's own association opens it (the
// "open" verb only), so a fresh home opens documents as the desktop's file
// manager would. The command's placeholders are filled argument by argument:
// the registered command is split into its arguments first and each
// placeholder fills the argument it stands in, so a quote or a blank in a
// name or a parameter never adds or splits an argument; the arguments are
// then joined by the quoting rules that the program start splits them by,
// and the program starts without a shell.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qvplat/desktop_apps.h"
#include "qvplat/environment.h"
#include "qvplat/paths.h"
#include "qvplat/process.h"
#include "qvplat/registry.h"
#include "qvplat/ui_journal.h"
#include "runtime/syscall/locale.h"
#include "runtime/syscall/process.h"
#include "runtime/syscall/registry.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

constexpr size_t kEnvRoom = 121;

std::string without_trailing_blanks(std::span<const unsigned char> field, size_t keep_first) {
    std::string text(reinterpret_cast<const char*>(field.data()), field.size());
    size_t end = text.size();
    while (end > keep_first && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    text.resize(end);
    return text.substr(0, text.find('\0'));
}

// The default value of HKEY_CLASSES_ROOT\<path>: the key is not there
// (nullopt), or the value's type and its text up to its NUL.
struct DefaultValue {
    bool read = false;
    int32_t type = 0;
    std::string text;
};

std::optional<DefaultValue> default_value(Call& c, const std::string& path) {
    int32_t root = static_cast<int32_t>(win::HKEY_CLASSES_ROOT), options = 0, access = 1, key = 0, result = 0;
    std::string name = text_item(path);
    entry::sized::QX_REGOPENKEYEX({{3, name.size()}}, &c.record, &root, name.data(), &options, &access, &key, &result);
    if (result != 0) return std::nullopt;
    DefaultValue value;
    char buffer[1024] = {};
    unsigned char reserved[4] = {};
    int32_t size = sizeof buffer;
    entry::sized::QX_REGQUERYVALUEEX({{4, sizeof reserved}, {6, sizeof buffer}}, &c.record, &key, nullptr, reserved,
                                     &value.type, buffer, &size, &result);
    value.read = result == 0;
    value.text.assign(buffer, ::strnlen(buffer, sizeof buffer));
    entry::QX_REGCLOSEKEY(&c.record, &key, &result);
    return value;
}

bool text_type(int32_t type) { return type == static_cast<int32_t>(win::REG_SZ) || type == static_cast<int32_t>(win::REG_EXPAND_SZ); }

// A URL: an optional quote, a scheme of two or more characters and ":".
bool url(const std::string& name) {
    size_t at = !name.empty() && name[0] == '"' ? 1 : 0;
    size_t k = at;
    while (k < name.size() && (std::isalnum(static_cast<unsigned char>(name[k])) || std::strchr("+.-", name[k])))
        ++k;
    return k - at >= 2 && k < name.size() && name[k] == ':' && std::isalpha(static_cast<unsigned char>(name[at]));
}

// The extension of the upper-case name, from its last "." (the whole name
// when there is none); a quote ends it.
std::string extension_of(Call& c, const std::string& document) {
    std::string upper = document;
    upper.resize(1024, '\0');
    int32_t length = 1024, result = 0;
    entry::sized::QX_CHARUPPERBUFF({{2, upper.size()}}, &c.record, upper.data(), &length, &result);
    upper = without_trailing_blanks({reinterpret_cast<const unsigned char*>(upper.data()), upper.size()}, 1);
    size_t dot = upper.rfind('.');
    std::string extension = dot == std::string::npos || dot == 0 ? upper : upper.substr(dot);
    return extension.substr(0, extension.find('"'));
}

// One argument of the registered command with its placeholders filled.
std::string fill(const std::string& argument, const std::string& name, const std::vector<std::string>& parameters) {
    std::string out;
    for (size_t k = 0; k < argument.size(); ++k) {
        if (argument[k] != '%' || k + 1 >= argument.size()) {
            out += argument[k];
            continue;
        }
        const char next = argument[k + 1];
        if (next == '1') {
            out += name;
            ++k;
        } else if (next >= '2' && next <= '7') {
            out += parameters[static_cast<size_t>(next - '2')];
            ++k;
        } else if (std::isdigit(static_cast<unsigned char>(next))) {
            out += '%';
        } else {
            size_t close = argument.find('%', k + 1);
            if (close == std::string::npos) close = argument.size();
            std::string variable = argument.substr(k + 1, std::min(close - k - 1, kEnvRoom));
            out += qvplat::get_env(variable).value_or("").substr(0, kEnvRoom);
            k = close;
        }
    }
    return out;
}

// Starts the command line through the traced WinExec and reports it.
Ending launch(Call& c, const std::vector<std::string>& arguments) {
    const std::string line = qvplat::join_command_line(arguments);
    int32_t show = 0, result = 0;
    std::memcpy(&show, c.items.area(2, 4).data(), 4);
    std::string command = text_item(line);
    entry::sized::QX_WINEXEC({{2, command.size()}}, &c.record, command.data(), &show, &result);
    c.block.status.set(result);
    c.block.return_code.set(result > 31 ? 1 : 0);
    set_message(c.block, (result > 31 ? "LAUNCH: " : "FAILED: ") + line);
    return Ending::Own;
}

// The document's name as the caller gives it: a name that its caller quoted
// because it holds blanks is the text within the quotes (the quotes belong to
// a command line, and the arguments here are passed apart).
std::string document_name(std::span<const unsigned char> document_field) {
    std::string name = without_trailing_blanks(document_field, 1);
    if (name.size() < 2 || name[0] != '"') return name;
    const size_t close = name.find('"', 1);
    return name.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

// A document that names a place in a file, such as a help page
// "TOPIC01.HTM#FT0012": the file, and the fragment after its last "#". A
// name is split only when it names no file itself and the part before the
// "#" does, so a "#" that belongs to a file's name stays in it.
struct Page {
    std::string file, fragment;
    std::string whole() const { return fragment.empty() ? file : file + "#" + fragment; }
};

bool is_file(const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(qvplat::native_path(name), error);
}

Page page_of(const std::string& name) {
    const size_t hash = name.rfind('#');
    if (url(name) || hash == std::string::npos || is_file(name) || !is_file(name.substr(0, hash))) return {name, ""};
    return {name.substr(0, hash), name.substr(hash + 1)};
}

// The document's name for the program that opens it: on the display side
// of a remote session a file is fetched from the application's side first
// (without its fragment when the whole name brings nothing); nothing when
// that fetch brought no copy.
std::optional<Page> local_name(Call& c, std::span<unsigned char> document_field) {
    std::string name = document_name(document_field);
    if (c.role() != 'C' || name.empty() || url(name)) return page_of(name);
    if (std::string local = c.fetch(name); !local.empty()) return Page{local, ""};
    const size_t hash = name.rfind('#');
    if (hash == std::string::npos) return std::nullopt;
    std::string local = c.fetch(name.substr(0, hash));
    if (local.empty()) return std::nullopt;
    return Page{local, name.substr(hash + 1)};
}

// A document that the fetch did not bring: no program is started without it.
Ending not_fetched(Call& c, std::span<unsigned char> document_field) {
    refuse(c.block, std::string(c.function.name) + ": " + without_trailing_blanks(document_field, 1) +
                        " was not fetched from the application side; nothing was started.");
    c.block.status.set(0);
    return Ending::Own;
}

bool open_verb(const std::string& verb) {
    return verb.size() == 4 && ::strncasecmp(verb.c_str(), "open", 4) == 0;
}

// The desktop's association for a document the registry has no type or no
// command for; a type found here is returned in item 3 when the caller gave
// none. A place in a file goes to the desktop as the file's URL with its
// fragment.
std::optional<Ending> open_with_desktop(Call& c, std::span<unsigned char> type_field,
                                        std::span<unsigned char> verb_field,
                                        std::span<unsigned char> document_field) {
    if (!open_verb(without_trailing_blanks(verb_field, 0))) return std::nullopt;
    std::optional<Page> local = local_name(c, document_field);
    if (!local) return not_fetched(c, document_field);
    std::string name = local->file;
    if (name.empty()) return std::nullopt;
    if (!url(name)) name = qvplat::native_path(name);
    if (!local->fragment.empty()) {
        std::error_code error;
        name = qvplat::file_url(std::filesystem::absolute(name, error).string(), local->fragment);
    }
    std::optional<qvplat::DesktopApplication> app = qvplat::desktop_application_for(name);
    if (!app) return std::nullopt;
    if (std::all_of(type_field.begin(), type_field.end(), [](unsigned char b) { return b == 0; }))
        std::memcpy(type_field.data(), app->mime_type.data(), std::min<size_t>(app->mime_type.size(), type_field.size()));
    return launch(c, app->command);
}

}  // namespace

Ending open_document_function(Call& c) {
    std::span<unsigned char> type_field = c.items.area(3, 100);
    std::span<unsigned char> verb_field = c.items.area(4, 20);
    std::span<unsigned char> document_field = c.items.area(5, 1024);
    std::span<unsigned char> parameter_field = c.items.area(6, 1530);
    std::string document(reinterpret_cast<const char*>(document_field.data()), document_field.size());
    qvplat::journal_ui("document", {without_trailing_blanks(type_field, 0), without_trailing_blanks(verb_field, 0),
                                    document.substr(0, document.find('\0'))});

    if (std::all_of(type_field.begin(), type_field.end(), [](unsigned char b) { return b == 0; })) {
        std::string extension = extension_of(c, page_of(document_name(document_field)).file);
        std::optional<DefaultValue> type = default_value(c, extension);
        if (!type) {
            if (std::optional<Ending> opened = open_with_desktop(c, type_field, verb_field, document_field))
                return *opened;
            return refuse(c.block, "No default application found for filetype: " + extension);
        }
        if (!type->read) return refuse(c.block, "APP (Default) value not present in registry.");
        if (!text_type(type->type)) return refuse(c.block, "APP (Default) data is not TEXT format.");
        if (type->text.empty()) return refuse(c.block, "APP (Default) value is empty in the registry.");
        std::fill(type_field.begin(), type_field.end(), 0);
        std::memcpy(type_field.data(), type->text.data(), std::min<size_t>(type->text.size(), 100));
    }
    const std::string app_type = without_trailing_blanks(type_field, 0);
    const std::string verb = without_trailing_blanks(verb_field, 0);
    if (app_type.empty()) return refuse(c.block, "APP COMMAND entry is not present in registry.");
    const std::string key_path = app_type + "\\shell\\" + verb + "\\command";
    std::optional<DefaultValue> command = default_value(c, key_path);
    if (!command) {
        // A class the registry knows no command for, such as the help's
        // "htmlfile" or "HTTP", opens as the desktop opens the document.
        if (std::optional<Ending> opened = open_with_desktop(c, type_field, verb_field, document_field)) return *opened;
        return refuse(c.block, "Requested verb (" + verb + ") is undefined for application: " + key_path);
    }
    if (!command->read) return refuse(c.block, "Requested Verb is not present in the registry.");
    if (command->text.empty()) return refuse(c.block, "(Default) for verb is empty in the registry.");
    if (!text_type(command->type)) return refuse(c.block, "(Default) verb data is not TEXT format.");

    const std::optional<Page> local = local_name(c, document_field);
    if (!local) return not_fetched(c, document_field);
    const std::string name = local->whole();
    std::vector<std::string> parameters;
    for (size_t k = 0; k < 6; ++k)
        parameters.push_back(text_trim(parameter_field.subspan(k * 255, 255)).text);

    std::vector<std::string> pattern = qvplat::split_command_line(command->text);
    if (command->text.find("%1") == std::string::npos) {
        if (!name.empty()) pattern.push_back("%1");
        for (const char* p : {"%2", "%3", "%4", "%5", "%6"}) pattern.push_back(p);
    }
    std::vector<std::string> arguments;
    for (const std::string& argument : pattern) {
        std::string filled = fill(argument, name, parameters);
        if (!filled.empty()) arguments.push_back(filled);
    }
    return launch(c, arguments);
}

}  // namespace qv::winfunc
