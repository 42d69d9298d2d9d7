// Functions 1004-1007 (below the application's own key, never forwarded) and
// 1104-1107 (below a major key the caller names) of the Windows function
// service: set, query and delete a value, delete a key.
#include <cstring>
#include <strings.h>
#include <optional>
#include <string>

#include "qvplat/registry.h"
#include "runtime/common/window_table.h"
#include "runtime/syscall/registry.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/service.h"

namespace qv::winfunc {

namespace {

// Leaves room for a text of 1,023 characters together with its NUL.
constexpr size_t kQueryRoom = 1024;

// The values are the last two digits of the function code, so 1005 and 1105 both mean Query.
enum class Action { Set = 4, Query = 5, DeleteValue = 6, DeleteKey = 7 };

// The functions below the application's key fill in just the path and rely on this default root.
struct KeyPath {
    uint32_t root = win::HKEY_CURRENT_USER;
    std::string path;
};

bool blank_start(char c) { return c == ' ' || c == '\0'; }

// The value name handed to the registry. Below a major key (1104-1107) the
// name "(Default)", as registry editors show it, stands for the key's
// default value, the one a file type's registration is read from.
std::string value_name(const std::string& trimmed, bool explicit_key) {
    return explicit_key && ::strcasecmp(trimmed.c_str(), "(Default)") == 0 ? std::string() : trimmed;
}

std::string application_key(const wm::GlobalArea& g) {
    std::string_view key = g.registry_key.view();
    return std::string(key.substr(0, key.find('\0')));
}

// The root and path of 1104-1107 from the major key's first byte.
std::optional<KeyPath> major_key(char first, const std::string& app_key, const std::string& subkey) {
    // The digits '1' to '5' index this table, so its order is part of the interface: '3' selects
    // HKEY_LOCAL_MACHINE with the subkey as the full path. A NUL instead puts the subkey below the
    // application's key of the current user.
    static constexpr uint32_t kRoots[] = {win::HKEY_CURRENT_USER, win::HKEY_CLASSES_ROOT, win::HKEY_LOCAL_MACHINE,
                                          win::HKEY_USERS, win::HKEY_CURRENT_CONFIG};
    if (first == '\0') return KeyPath{win::HKEY_CURRENT_USER, app_key + "\\" + subkey};
    if (first < '1' || first > '5') return std::nullopt;
    return KeyPath{kRoots[first - '1'], subkey};
}

void close_key(Call& c, int32_t key) {
    int32_t result = 0;
    entry::QX_REGCLOSEKEY(&c.record, &key, &result);
}

// Any failure gives nullopt, whatever its cause. An opened key belongs to the caller, who must
// pass it to close_key on all paths.
std::optional<int32_t> open_key(Call& c, const KeyPath& where, int32_t access) {
    int32_t root = static_cast<int32_t>(where.root), options = 0, key = 0, result = 0;
    std::string path = text_item(where.path);
    entry::sized::QX_REGOPENKEYEX({{3, path.size()}}, &c.record, &root, path.data(), &options, &access, &key, &result);
    if (result != 0) return std::nullopt;
    return key;
}

// RegCreateKeyEx opens the key if it exists and creates it otherwise, so a set needs no earlier
// step. A key created here remains even when writing the value then fails.
Ending set_value(Call& c, const KeyPath& where, const std::string& name,
                 const std::string& data, uint32_t type) {
    int32_t root = static_cast<int32_t>(where.root), reserved = 0, options = 0, access = 0x3F, key = 0,
            disposition = 0, result = 0;
    std::string path = text_item(where.path), no_class = text_item("");
    entry::sized::QX_REGCREATEKEYEX({{3, path.size()}, {5, no_class.size()}}, &c.record, &root, path.data(), &reserved,
                                    no_class.data(), &options, &access, nullptr, &key,
                             &disposition, &result);
    if (result != 0) return refuse(c.block, "Subkey could not be created (RegCreateKeyEx failed).");
    // The local variable hides the function of the same name; `name` has already been through it
    // in registry_function.
    std::string value_name = text_item(name), bytes = data;
    // For a text this length includes the NUL that set_data appended.
    int32_t kind = static_cast<int32_t>(type), size = static_cast<int32_t>(bytes.size());
    entry::sized::QX_REGSETVALUEEX({{3, value_name.size()}, {6, bytes.size()}}, &c.record, &key, value_name.data(),
                                   &reserved, &kind, bytes.data(), &size, &result);
    // Closing comes before the result is judged, so the refusal does not leave the key open.
    close_key(c, key);
    if (result != 0) return refuse(c.block, "Value could not be written (RegSetValueEx failed).");
    return Ending::Common;
}

// With `clear_first` a failed query leaves blanks and a length of 0 in the record. Without it the
// old data stays until a value has been read and accepted, though the length changes as soon as
// the read succeeds.
Ending query_value(Call& c, RegistryRecord& r, const KeyPath& where, const std::string& name, bool clear_first) {
    if (clear_first) {
        r.data.fill(' ');
        r.data_bytes.set(0);
    }
    std::optional<int32_t> key = open_key(c, where, 1);
    if (!key) return refuse(c.block, "Subkey was not found in the registry.");
    std::string value_name = text_item(name);
    unsigned char buffer[kQueryRoom] = {};
    unsigned char reserved[4] = {};
    // The size goes in as the buffer's room and comes back as the value's length.
    int32_t type = 0, size = sizeof buffer, result = 0;
    entry::sized::QX_REGQUERYVALUEEX({{3, value_name.size()}, {4, sizeof reserved}, {6, sizeof buffer}}, &c.record,
                                     &*key, value_name.data(), reserved, &type, buffer, &size, &result);
    close_key(c, *key);
    if (result != 0) return refuse(c.block, "Value name was not found in the registry.");
    // The size read is stored before the type is judged, so a refused value
    // still tells its size.
    r.data_bytes.set(size);
    if (type == static_cast<int32_t>(win::REG_BINARY)) {
        // REGISTRY-DATA holds 1,023 bytes: a longer value is refused whole.
        if (size > static_cast<int32_t>(sizeof r.data.bytes))
            return refuse(c.block, "Value is longer than REGISTRY-DATA (1023 bytes).");
        // 'B' is the mark that set_data accepts for binary data, so a queried record can be used
        // for a set. The NUL fill clears what lies behind a short value.
        r.format.bytes[0] = 'B';
        r.data.fill('\0');
        std::memcpy(r.data.bytes, buffer, static_cast<size_t>(size));
        return Ending::Common;
    }
    // Other types, such as numbers or expandable strings, are refused with their size already
    // stored.
    if (type != static_cast<int32_t>(win::REG_SZ)) return refuse(c.block, "Data format is not BINARY or TEXT.");
    std::string_view text(reinterpret_cast<const char*>(buffer), ::strnlen(reinterpret_cast<const char*>(buffer),
                                                                            sizeof r.data.bytes));
    // The length now counts the characters without the NUL: "Ab", stored as 3 bytes, reports 2.
    r.data_bytes.set(static_cast<int32_t>(text.size()));
    r.format.bytes[0] = '\0';
    r.data.set(text);
    return Ending::Common;
}

Ending delete_value(Call& c, const KeyPath& where, const std::string& name) {
    // Access 6 joins the rights to set values (2) and to create subkeys (4); deleting a value
    // needs the first.
    std::optional<int32_t> key = open_key(c, where, 6);
    if (!key) return refuse(c.block, "Subkey was not found in the registry.");
    std::string value_name = text_item(name);
    int32_t result = 0;
    entry::sized::QX_REGDELETEVALUE({{3, value_name.size()}}, &c.record, &*key, value_name.data(), &result);
    close_key(c, *key);
    if (result != 0) return refuse(c.block, "Value name was not found in the registry.");
    return Ending::Common;
}

// SHDeleteKey removes the key with all its subkeys and values. It works from the root and the
// path, so no key is opened or closed here.
Ending delete_key(Call& c, const KeyPath& where) {
    int32_t root = static_cast<int32_t>(where.root), result = 0;
    std::string path = text_item(where.path);
    entry::sized::QX_SHDELETEKEY({{3, path.size()}}, &c.record, &root, path.data(), &result);
    if (result != 0) return refuse(c.block, "SHDeleteKey failed.");
    return Ending::Common;
}

// The data of a set: the bytes and the registry type, or a refusal.
std::optional<std::pair<std::string, uint32_t>> set_data(Call& c, const RegistryRecord& r) {
    const char format = r.format.bytes[0];
    if (format == 'B') {
        // The count comes from the caller and is checked before it serves as a length over the
        // data field. Zero is allowed and writes an empty value.
        const int32_t count = r.data_bytes.get();
        if (count < 0 || count > 1023) {
            refuse(c.block, "REGISTRY-DATA-BYTES is < 0 or > 1023.");
            return std::nullopt;
        }
        return std::pair{std::string(r.data.bytes, static_cast<size_t>(count)), win::REG_BINARY};
    }
    if (format != '\0') {
        refuse(c.block, "REGISTRY-DATA-FORMAT is not TEXT or BINARY.");
        return std::nullopt;
    }
    std::string text = text_trim(r.data).text;
    // REG_SZ data includes its closing NUL, so "Ab" is written as 3 bytes.
    return std::pair{text + '\0', win::REG_SZ};
}

}  // namespace

// All checks on the record run before the first registry call, so a refused request changes
// nothing in the registry. The path is built in one of two ways, after which both function groups
// share the same four actions.
Ending registry_function(Call& c) {
    const auto action = static_cast<Action>(c.function.code % 100);
    const bool explicit_key = c.function.code > 1100;
    // Without the global area there is no application key to work with, so the call ends with
    // nothing done.
    if (c.global == nullptr) return Ending::Common;
    const wm::GlobalArea& g = *c.global;
    RegistryRecord& r = *c.items.record<RegistryRecord>(2);
    const char state = g.registry_key_state.bytes[0];
    if (state != 'K' && state != 'Y') return refuse(c.block, "Registry keys not supplied in Main panel.");
    // Only 1007 takes a subkey that begins with a blank; a blank one (spaces
    // alone, or nothing before a NUL) deletes the application's whole key,
    // while " Old" still names the key " Old" below it.
    if (blank_start(r.subkey.bytes[0]) && c.function.code != 1007)
        return refuse(c.block, "REGISTRY-SUBKEY is missing or invalid.");

    const std::string app_key = application_key(g);
    std::string subkey = text_trim(r.subkey).text;
    const bool blank_subkey = subkey.find_first_not_of(' ') == std::string::npos;
    KeyPath where;
    if (explicit_key) {
        const char first = static_cast<char>(c.items.area(3, 1)[0]);
        std::optional<KeyPath> major = major_key(first, app_key, subkey);
        if (!major) return refuse(c.block, "EX-REGISTRY-MAJOR-KEY missing or invalid.");
        where = *major;
    }
    // Deleting a key needs no value name, so that field may stay blank there.
    if (action != Action::DeleteKey && blank_start(r.value_name.bytes[0]))
        return refuse(c.block, "REGISTRY-VALUENAME is missing or invalid.");
    std::optional<std::pair<std::string, uint32_t>> data;
    // The data is prepared before set_value can create the key, so a wrong format or length leaves
    // no empty key behind. set_data has already recorded the refusal.
    if (action == Action::Set && !(data = set_data(c, r))) return Ending::Own;
    if (!explicit_key) {
        where.path = app_key + (blank_subkey ? "" : "\\" + subkey);
        // A path of 254 characters and its NUL make 255 bytes; one character more is refused.
        // Paths below a major key do not pass this test.
        if (where.path.size() > 254) return refuse(c.block, "Registry key length exceeds 255 bytes.");
    }
    const std::string name = value_name(text_trim(r.value_name).text, explicit_key);
    switch (action) {
    case Action::Set: return set_value(c, where, name, data->first, data->second);
    case Action::Query: return query_value(c, r, where, name, !explicit_key);
    case Action::DeleteValue: return delete_value(c, where, name);
    case Action::DeleteKey: return delete_key(c, where);
    }
    // Reached when the last two digits of the code are not 4 to 7.
    return Ending::Common;
}

}  // namespace qv::winfunc
