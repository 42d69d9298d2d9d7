// COM on the calling thread and the shell objects and functions the run time
// uses (see qvplat/com.h).
//
// Invariants: every interface pointer handed out is a live global-memory
// block listed in g_interfaces; an object lives while its reference count is
// above zero and its interface blocks are freed with it; item identifier
// lists handed out are listed in g_pidls until CoTaskMemFree.
#include "qvplat/com.h"

#include "qvplat/environment.h"
#include "qvplat/home.h"
#include "qvplat/last_error.h"
#include "qvplat/locale.h"
#include "qvplat/memory.h"
#include "qvplat/paths.h"
#include "qvplat/process.h"
#include "qvplat/script.h"
#include "qvplat/text_escape.h"
#include "../window/person_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace win;
namespace fs = std::filesystem;

// ---- GUIDs ----------------------------------------------------------------------

constexpr const char* kIidUnknown = "{00000000-0000-0000-C000-000000000046}";
constexpr const char* kIidMalloc = "{00000002-0000-0000-C000-000000000046}";
constexpr const char* kIidPersistFile = "{0000010B-0000-0000-C000-000000000046}";
constexpr const char* kIidShellFolder = "{000214E6-0000-0000-C000-000000000046}";
constexpr const char* kIidShellLinkA = "{000214EE-0000-0000-C000-000000000046}";
constexpr const char* kClsidShellLink = "{00021401-0000-0000-C000-000000000046}";

// A null `a` or a text parse_guid refuses compares as unequal. The comparison is bytewise, so it
// relies on parse_guid filling every field in the layout callers pass.
bool same_guid(const GUID* a, const char* text) {
    auto b = qvplat::parse_guid(text);
    return a && b && std::memcmp(a, &*b, sizeof(GUID)) == 0;
}

std::string utf8_of(const char16_t* text) {
    if (!text || !*text) return {};
    auto* wide = reinterpret_cast<const WCHAR*>(text);
    // The length -1 makes the count include the NUL. The first call only measures, the second
    // fills the buffer, and the NUL is taken off afterwards.
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    if (!out.empty()) out.pop_back();  // the NUL
    return out;
}

// ---- objects and interfaces ---------------------------------------------------------

enum class Iface : uint32_t {
    // The value is also stored in the first 4 bytes of the interface's block. Lookups do not read
    // it there; they go by the block's address in g_interfaces.
    ShellLinkA = 0x514C0001,
    PersistFile = 0x514C0002,
    ShellFolder = 0x514C0003,
    Malloc = 0x514C0004,
};

// One count covers all interfaces of the object, and it starts at 1 for whoever creates the
// object. `blocks` holds at most one block for each interface kind, so asking twice for the same
// kind gives the same address.
struct Object {
    virtual ~Object() = default;
    int refs = 1;
    std::map<Iface, uint32_t> blocks;
};

// The texts are kept just as the setters got them; conversion to host paths waits until
// IPersistFile_Save.
struct ShellLink : Object {
    std::string path, arguments, folder, icon;
    int icon_index = 0;
    int show = 1;
};

struct ShellFolder : Object {};
struct Malloc : Object {};

// This shared pointer is what keeps an object alive between calls: once its last entry leaves
// g_interfaces, nothing but a running call still holds it.
struct Interface {
    std::shared_ptr<Object> object;
    Iface iface;
};

// Guards g_interfaces, g_pidls and the objects' counts and block maps. It is not recursive, so
// code that holds it must not call make_pidl, pidl_path or CoTaskMemFree, which lock it
// themselves.
std::mutex g_mutex;
std::map<uint32_t, Interface> g_interfaces;
std::set<uint32_t> g_pidls;
// The number of successful CoInitializeEx calls on this thread not yet undone. t_com_model means
// something only while this is above 0.
thread_local int t_com_count = 0;
thread_local DWORD t_com_model = 0;

// The interface block of `iface` on `object`, made on first use.
uint32_t interface_of(const std::shared_ptr<Object>& object, Iface iface) {
    // The caller holds g_mutex. The reference count is left alone here: whoever hands the pointer
    // out has to account for it. When the allocation fails, 0 is returned and nothing is recorded.
    auto it = object->blocks.find(iface);
    if (it != object->blocks.end()) return it->second;
    uint32_t block = GlobalAlloc(GMEM_FIXED, 8);
    if (!block) return 0;
    auto token = static_cast<uint32_t>(iface);
    std::memcpy(qvplat::address_pointer(block), &token, 4);
    object->blocks[iface] = block;
    g_interfaces[block] = Interface{object, iface};
    return block;
}

// The object behind an interface pointer of the wanted kind, or null.
template <typename T>
std::shared_ptr<T> object_at(uint32_t pointer, Iface iface) {
    // The kind must match exactly: the PersistFile pointer of a shell link is refused where its
    // ShellLinkA pointer is wanted, although both lead to the same object. The caller holds
    // g_mutex.
    auto it = g_interfaces.find(pointer);
    if (it == g_interfaces.end() || it->second.iface != iface) return nullptr;
    return std::dynamic_pointer_cast<T>(it->second.object);
}

// What `iid` asks of `object`, when the object has it.
std::optional<Iface> wanted_interface(const std::shared_ptr<Object>& object, const GUID* iid, Iface current) {
    // IUnknown has no block of its own; the interface the caller already holds, or the default one
    // on creation, answers for it.
    if (same_guid(iid, kIidUnknown)) return current;
    if (dynamic_cast<ShellLink*>(object.get())) {
        if (same_guid(iid, kIidShellLinkA)) return Iface::ShellLinkA;
        if (same_guid(iid, kIidPersistFile)) return Iface::PersistFile;
    }
    if (dynamic_cast<ShellFolder*>(object.get()) && same_guid(iid, kIidShellFolder)) return Iface::ShellFolder;
    if (dynamic_cast<Malloc*>(object.get()) && same_guid(iid, kIidMalloc)) return Iface::Malloc;
    return std::nullopt;
}

// ---- item identifier lists ------------------------------------------------------------

// One item holding the path, then the terminating empty item.
uint32_t make_pidl(const std::string& path) {
    // The item's size counts its own two bytes, the path and the NUL. For "/tmp" cb is 2 + 4 + 1 =
    // 7, the block has 9 bytes, and bytes 7 and 8 are the empty item that ends the list.
    auto cb = static_cast<uint16_t>(2 + path.size() + 1);
    uint32_t block = CoTaskMemAlloc(cb + 2u);
    if (!block) return 0;
    auto* p = static_cast<unsigned char*>(qvplat::address_pointer(block));
    std::memcpy(p, &cb, 2);
    std::memcpy(p + 2, path.c_str(), path.size() + 1);
    std::memset(p + cb, 0, 2);
    // Locked only here, after the block is complete, so no other thread can find a half-written
    // list in g_pidls.
    std::lock_guard lock(g_mutex);
    g_pidls.insert(block);
    return block;
}

std::optional<std::string> pidl_path(uint32_t pidl) {
    // Only listed addresses are read, so 0 or a foreign pointer gives no path. The text is copied
    // under the lock because CoTaskMemFree must take the same lock to unlist a block before it
    // frees it. The path starts after the 2-byte size.
    std::lock_guard lock(g_mutex);
    if (!g_pidls.count(pidl)) return std::nullopt;
    return std::string(static_cast<const char*>(qvplat::address_pointer(pidl)) + 2);
}

// ---- shortcut files ----------------------------------------------------------------------

// A program path as one argument of an Exec line.
std::string exec_quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Inside the quotes these four characters need a backslash, and a percent sign is doubled:
        // 50% becomes "50%%" and a"b becomes "a\"b".
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

// The Exec line of a launcher: the program and each argument of the link's
// command-line arguments quoted, so that no "%" of theirs is taken for a
// field code and no blank or quote of theirs splits or joins arguments.
std::string exec_line(std::string_view program, std::string_view arguments) {
    // The arguments are split first and then quoted one by one. If the split gives -f and a b, the
    // line ends in "-f" "a b", so the blank stays within its argument.
    std::string line = exec_quote(program);
    for (const std::string& argument : qvplat::split_command_line(arguments)) line += " " + exec_quote(argument);
    return line;
}

// A value of a desktop entry's string key: the line escapes, and a blank at
// either end as "\s", which the format's readers would otherwise drop.
std::string desktop_value(std::string_view text) {
    // The general escapes come first, so that escape_line never sees the backslash of an added
    // "\s". Only the outermost blanks are replaced: a text " a b " that escape_line leaves alone
    // becomes "\sa b\s".
    std::string out = qvplat::escape_line(text);
    if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
    if (out.size() > 2 && out.back() == ' ') out.replace(out.size() - 1, 1, "\\s");
    return out;
}

// True when a link's text names something: blanks alone name no folder or
// icon a launcher could use.
bool names_something(std::string_view text) { return text.find_first_not_of(' ') != std::string_view::npos; }

// Where a shell link is kept: a ".lnk" name is stored as ".desktop", the
// name under which Linux desktops and file managers run a launcher.
std::string launcher_file(const std::string& path) {
    // The extension is compared in lower case, so "A.LNK" maps to "A.desktop" too; other names
    // pass unchanged. Saving and reading both go through here, which lets a caller keep using the
    // ".lnk" name for both.
    const fs::path file(path);
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".lnk" ? fs::path(file).replace_extension(".desktop").string() : path;
}

// Puts a Windows error code into the low half of a failure HRESULT: EACCES gives 0x80070005, and
// an errno without a case of its own gives 0x8007001F.
HRESULT hresult_of_errno(int e) {
    DWORD code = e == ENOENT ? ERROR_PATH_NOT_FOUND : e == EACCES || e == EPERM ? ERROR_ACCESS_DENIED : 31;
    return static_cast<HRESULT>(0x80070000u | code);
}

// ---- special folders ------------------------------------------------------------------------

// A user folder from user-dirs.dirs ("XDG_DESKTOP_DIR"), or its default.
std::string xdg_user_dir(const std::string& key, const char* fallback) {
    // When the file cannot be opened the loop does not run and the default is returned.
    std::ifstream in(qvplat::xdg_base_folder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        // The "=" belongs to the match, so a comment line or a longer key that merely starts with
        // `key` is passed over.
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: with the home /home/u, "$HOME/Desk" becomes
        // "/home/u/Desk". A value that is still not absolute is ignored, and the search goes on to
        // later lines.
        if (value.rfind("$HOME", 0) == 0) value = qvplat::user_home().string() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return qvplat::user_home().string() + "/" + fallback;
}

// Takes the bare folder number, without flags. It only names the folder and does not check or
// create it; a number without a case gives nothing, which SHGetFolderPathA reports as
// E_INVALIDARG.
std::optional<std::string> special_folder(int csidl) {
    switch (csidl) {
        case CSIDL_DESKTOP:
        case CSIDL_DESKTOPDIRECTORY:
        case 0x0019: return xdg_user_dir("XDG_DESKTOP_DIR", "Desktop");
        case CSIDL_PERSONAL:
        case 0x002E: return xdg_user_dir("XDG_DOCUMENTS_DIR", "Documents");
        // The common templates and media folders are the user's, as the common
        // documents and desktop are.
        case 0x000D:
        case 0x0035: return xdg_user_dir("XDG_MUSIC_DIR", "Music");
        case 0x000E:
        case 0x0037: return xdg_user_dir("XDG_VIDEOS_DIR", "Videos");
        case 0x0027:
        case 0x0036: return xdg_user_dir("XDG_PICTURES_DIR", "Pictures");
        case 0x0015:
        case 0x002D: return xdg_user_dir("XDG_TEMPLATES_DIR", "Templates");
        case CSIDL_APPDATA: return qvplat::xdg_base_folder("XDG_CONFIG_HOME", ".config");
        case CSIDL_LOCAL_APPDATA: return qvplat::xdg_base_folder("XDG_DATA_HOME", ".local/share");
        // Start menu folders map to the applications folder. Since a saved ".lnk" becomes a
        // ".desktop" file, a shortcut put there shows up as a launcher in the desktop's menu.
        case CSIDL_PROGRAMS:
        case CSIDL_STARTMENU:
        case 0x0016:
        case 0x0017: return qvplat::xdg_base_folder("XDG_DATA_HOME", ".local/share") + "/applications";
        // Launchers in the autostart folder are run by the desktop at login, which matches what
        // the start-up folder does on Windows.
        case CSIDL_STARTUP:
        case 0x0018: return qvplat::xdg_base_folder("XDG_CONFIG_HOME", ".config") + "/autostart";
        case 0x0014: return qvplat::xdg_base_folder("XDG_DATA_HOME", ".local/share") + "/fonts";
        case 0x0020: return qvplat::xdg_base_folder("XDG_CACHE_HOME", ".cache");
        case CSIDL_WINDOWS:
        case 0x0025: return qvplat::windows_dir().string();
        // The machine's own folders (common application data, program files
        // and their common files, also as x86) live in the run time's home,
        // as its Windows folder and its registry do.
        case 0x0023: return (qvplat::home_dir() / "ProgramData").string();
        case 0x0026:
        case 0x002A: return (qvplat::home_dir() / "Program Files").string();
        case 0x002B:
        case 0x002C: return (qvplat::home_dir() / "Program Files" / "Common Files").string();
        case CSIDL_PROFILE: return qvplat::user_home().string();
        default: return std::nullopt;
    }
}

// ---- the scripted folder browser -----------------------------------------------------------

// A text at a 32-bit global-memory address, within its block.
std::string text_at(uint32_t address) {
    // The address may point into the middle of a block. With a block of 100 bytes at 0x1000, the
    // address 0x1010 leaves room for 84, and strnlen stops there when no NUL comes first. An
    // address in no block reads as empty text.
    uint32_t block = address ? GlobalHandle(address) : 0;
    if (!block) return {};
    size_t room = GlobalSize(block) - (address - block);
    const char* p = static_cast<const char*>(qvplat::address_pointer(address));
    return std::string(p, strnlen(p, room));
}

}  // namespace

namespace qvplat {

std::optional<win::GUID> parse_guid(std::string_view text) {
    // Only the 38-character form with braces is accepted. The length is tested first, which makes
    // the fixed indexes here and in `hex` valid.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    // Reads `digits` hex digits of either case from position `at`. The longest group has 12
    // digits, 48 bits, so the value cannot overflow. After a failure the output holds a partial
    // value, and the caller gives up.
    auto hex = [&](size_t at, size_t digits, uint64_t* out) {
        *out = 0;
        for (size_t i = 0; i < digits; ++i) {
            char c = text[at + i];
            int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (v < 0) return false;
            *out = *out << 4 | static_cast<uint64_t>(v);
        }
        return true;
    };
    uint64_t d1, d2, d3, d4a, d4b;
    if (!hex(1, 8, &d1) || !hex(10, 4, &d2) || !hex(15, 4, &d3) || !hex(20, 4, &d4a) || !hex(25, 12, &d4b))
        return std::nullopt;
    win::GUID g{};
    g.data1.set(static_cast<uint32_t>(d1));
    g.data2.set(static_cast<uint16_t>(d2));
    g.data3.set(static_cast<uint16_t>(d3));
    // The last two groups are stored byte by byte in written order, unlike the first three, which
    // are numbers: "C000" gives C0 then 00.
    g.data4[0] = static_cast<unsigned char>(d4a >> 8);
    g.data4[1] = static_cast<unsigned char>(d4a);
    // Takes the 48-bit value from its top byte down, with shifts of 40, 32 and so on to 0, so
    // "000000000046" ends in the byte 46.
    for (int i = 0; i < 6; ++i) g.data4[2 + i] = static_cast<unsigned char>(d4b >> (40 - 8 * i));
    return g;
}

std::optional<Shortcut> read_shortcut(const std::string& file) {
    std::ifstream in(launcher_file(file));
    if (!in) return std::nullopt;
    std::string line;
    bool entry = false;
    Shortcut s;
    while (std::getline(in, line)) {
        if (line == "[Desktop Entry]") entry = true;
        // The first "=" splits the line, so a value may itself contain more of them. Lines ahead
        // of the group header are skipped.
        size_t eq = line.find('=');
        if (!entry || eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = qvplat::unescape_line(line.substr(eq + 1));
        // Only the private keys are read back. Exec, Path and Icon hold converted forms for the
        // desktop, while these keep the link's own texts. A number that cannot be read becomes 0.
        if (key == "X-QV32-Target") s.target = value;
        else if (key == "X-QV32-Arguments") s.arguments = value;
        else if (key == "X-QV32-WorkingDirectory") s.working_directory = value;
        else if (key == "X-QV32-Icon") s.icon = value;
        else if (key == "X-QV32-IconIndex") s.icon_index = std::atoi(value.c_str());
        else if (key == "X-QV32-ShowCmd") s.show = std::atoi(value.c_str());
    }
    // A file without the group header is treated like one that is missing.
    if (!entry) return std::nullopt;
    return s;
}

}  // namespace qvplat

namespace win {

HRESULT CoInitializeEx(const void* reserved, DWORD flags) {
    if (reserved) return E_INVALIDARG;
    // Only the apartment bit is remembered and compared; other flags have no effect.
    DWORD model = flags & COINIT_APARTMENTTHREADED;
    // A refused call does not raise the count, so it must not be paired with CoUninitialize.
    if (t_com_count > 0 && model != t_com_model) return RPC_E_CHANGED_MODE;
    t_com_model = model;
    // The first call on a thread returns S_OK and later ones S_FALSE. Both count, so two calls
    // need two CoUninitialize calls.
    return t_com_count++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    // Surplus calls do nothing. Reaching 0 releases no object: interfaces live on until
    // IUnknown_Release.
    if (t_com_count > 0) --t_com_count;
}

HRESULT CLSIDFromString(const char16_t* text, GUID* clsid) {
    if (!text || !clsid) return E_INVALIDARG;
    auto g = qvplat::parse_guid(utf8_of(text));
    // Bad text gives a different code here than in IIDFromString, and in both functions the
    // caller's GUID is left untouched.
    if (!g) return CO_E_CLASSSTRING;
    *clsid = *g;
    return S_OK;
}

HRESULT IIDFromString(const char16_t* text, GUID* iid) {
    if (!text || !iid) return E_INVALIDARG;
    auto g = qvplat::parse_guid(utf8_of(text));
    if (!g) return E_INVALIDARG;
    *iid = *g;
    return S_OK;
}

HRESULT CoCreateInstance(const GUID* clsid, uint32_t outer, DWORD, const GUID* iid, uint32_t* object) {
    if (!object) return E_POINTER;
    *object = 0;
    // The count belongs to the thread: a thread that has not called CoInitializeEx is refused even
    // when others have.
    if (t_com_count == 0) return CO_E_NOTINITIALIZED;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!same_guid(clsid, kClsidShellLink)) return REGDB_E_CLASSNOTREG;
    std::lock_guard lock(g_mutex);
    // The new object's count of 1 is the caller's reference, so nothing is added for it. If the
    // wanted interface is not available, the object dies with this pointer on return.
    auto link = std::make_shared<ShellLink>();
    auto iface = wanted_interface(link, iid, Iface::ShellLinkA);
    if (!iface) return E_NOINTERFACE;
    *object = interface_of(link, *iface);
    return *object ? S_OK : E_OUTOFMEMORY;
}

HRESULT CoGetMalloc(DWORD context, uint32_t* malloc) {
    if (!malloc) return E_POINTER;
    if (context != 1) return E_INVALIDARG;
    std::lock_guard lock(g_mutex);
    // One allocator serves the whole process. Its initial reference is never handed out, so the
    // first caller brings the count to 2, and callers that release what they got never bring it to
    // 0.
    static std::shared_ptr<Object> allocator = std::make_shared<Malloc>();
    ++allocator->refs;
    *malloc = interface_of(allocator, Iface::Malloc);
    return *malloc ? S_OK : E_OUTOFMEMORY;
}

uint32_t CoTaskMemAlloc(DWORD size) { return GlobalAlloc(GMEM_FIXED, size); }

void CoTaskMemFree(uint32_t block) {
    if (!block) return;
    {
        std::lock_guard lock(g_mutex);
        // The list is struck off before its block is freed. Otherwise a later allocation at the
        // same address would be taken for an item identifier list by pidl_path.
        g_pidls.erase(block);
        if (g_interfaces.count(block)) return;  // an interface is released, never freed
    }
    GlobalFree(block);
}

HRESULT IUnknown_QueryInterface(uint32_t object, const GUID* iid, uint32_t* result) {
    if (!result) return E_POINTER;
    std::lock_guard lock(g_mutex);
    auto it = g_interfaces.find(object);
    if (it == g_interfaces.end()) return E_POINTER;
    auto iface = wanted_interface(it->second.object, iid, it->second.iface);
    if (!iface) {
        *result = 0;
        return E_NOINTERFACE;
    }
    // The count is raised only once the block exists, so a failed query leaves nothing to release.
    // The new reference goes to the object, not to the single interface.
    auto target = it->second.object;
    *result = interface_of(target, *iface);
    if (!*result) return E_OUTOFMEMORY;
    ++target->refs;
    return S_OK;
}

uint32_t IUnknown_Release(uint32_t object) {
    std::shared_ptr<Object> target;
    std::vector<uint32_t> blocks;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_interfaces.find(object);
        if (it == g_interfaces.end()) return 0;
        // This copy keeps the object alive through the loop below. The entries erased there hold
        // the other references, and losing the last one would destroy the very `blocks` map being
        // walked.
        target = it->second.object;
        // Any interface of the object lowers the same count. After a creation and one query it is
        // 2: the first release returns 1, and the second returns 0 and ends both pointers
        // together.
        if (--target->refs > 0) return static_cast<uint32_t>(target->refs);
        for (const auto& [iface, block] : target->blocks) {
            g_interfaces.erase(block);
            blocks.push_back(block);
        }
        target->blocks.clear();
    }
    // The blocks are freed after the lock is dropped. They are already out of g_interfaces, so no
    // other call can still find them.
    for (uint32_t block : blocks) GlobalFree(block);
    return 0;
}

HRESULT IPersistFile_Save(uint32_t object, const char16_t* file, BOOL) {
    std::shared_ptr<ShellLink> link;
    {
        std::lock_guard lock(g_mutex);
        link = object_at<ShellLink>(object, Iface::PersistFile);
    }
    if (!link) return E_POINTER;
    if (!file || !*file) return E_INVALIDARG;
    // The name is converted to a host path before the extension is looked at, and the launcher's
    // Name comes from the resulting file name without its extension.
    std::string path = launcher_file(qvplat::native_path(utf8_of(file)));
    std::string target = qvplat::native_path(link->path);
    std::ostringstream text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Version=1.0\n"
         << "Name=" << desktop_value(fs::path(path).stem().string()) << "\n"
         << "Exec=" << desktop_value(exec_line(target, link->arguments)) << "\n";
    // Both keys are left out when their text is empty or blank, while the private keys below are
    // always written so that read_shortcut gets back what was set.
    if (names_something(link->folder)) text << "Path=" << desktop_value(qvplat::native_path(link->folder)) << "\n";
    if (names_something(link->icon)) text << "Icon=" << desktop_value(qvplat::native_path(link->icon)) << "\n";
    text << "X-QV32-Target=" << desktop_value(link->path) << "\n"
         << "X-QV32-Arguments=" << desktop_value(link->arguments) << "\n"
         << "X-QV32-WorkingDirectory=" << desktop_value(link->folder) << "\n"
         << "X-QV32-Icon=" << desktop_value(link->icon) << "\n"
         << "X-QV32-IconIndex=" << link->icon_index << "\n"
         << "X-QV32-ShowCmd=" << link->show << "\n";
    // The text goes to a neighbouring file that is renamed over the real one, so a reader sees the
    // old launcher or the new one, not a partial one. The inner block closes the stream before the
    // rename.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return hresult_of_errno(errno);
        out << text.str();
        if (!out) return hresult_of_errno(errno);
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) return hresult_of_errno(ec.value());
    ::chmod(path.c_str(), 0755);  // desktop launchers must be executable to start
    return S_OK;
}

HRESULT IShellFolder_ParseDisplayName(uint32_t object, HWND, uint32_t, const char16_t* name, uint32_t* eaten,
                                      uint32_t* pidl, uint32_t* attributes) {
    {
        // The lock covers only this check. make_pidl takes the same mutex further down, and
        // holding it until then would deadlock.
        std::lock_guard lock(g_mutex);
        if (!object_at<ShellFolder>(object, Iface::ShellFolder)) return E_POINTER;
    }
    if (!name || !pidl) return E_INVALIDARG;
    *pidl = 0;
    std::string text = utf8_of(name);
    std::string path = qvplat::native_path(text);
    struct stat st {};
    // Only names that exist are parsed; otherwise the caller is left with a list address of 0.
    if (stat(path.c_str(), &st) != 0) return HRESULT_FILE_NOT_FOUND;
    *pidl = make_pidl(path);
    if (!*pidl) return E_OUTOFMEMORY;
    // Counts UTF-16 units, not bytes of the converted text, and always reports the whole name as
    // used.
    if (eaten) {
        size_t n = 0;
        while (name[n]) ++n;
        *eaten = static_cast<uint32_t>(n);
    }
    // The caller passes in the flags it asks about, and those that do not hold are cleared. Asking
    // 0x60000000 of a plain file leaves 0x40000000; for a folder both bits stay.
    if (attributes) {
        uint32_t have = 0x40000000u | (S_ISDIR(st.st_mode) ? 0x20000000u : 0u);  // SFGAO_FILESYSTEM, SFGAO_FOLDER
        *attributes &= have;
    }
    return S_OK;
}

// The five setters of the shell link.
template <typename F>
HRESULT with_link(uint32_t object, F&& set) {
    // `set` runs with g_mutex held, so it must not call anything that locks it again. A pointer
    // that is not the ShellLinkA interface of a live link gives E_POINTER without running `set`.
    std::lock_guard lock(g_mutex);
    auto link = object_at<ShellLink>(object, Iface::ShellLinkA);
    if (!link) return E_POINTER;
    return set(*link);
}

HRESULT IShellLinkA_SetShowCmd(uint32_t object, int show) {
    return with_link(object, [&](ShellLink& l) { l.show = show; return S_OK; });
}
HRESULT IShellLinkA_SetPath(uint32_t object, const char* path) {
    // A null text is refused and leaves the old value, whereas an empty one replaces it. The other
    // text setters do the same.
    return with_link(object, [&](ShellLink& l) { return path ? (l.path = path, S_OK) : E_INVALIDARG; });
}
HRESULT IShellLinkA_SetArguments(uint32_t object, const char* arguments) {
    return with_link(object, [&](ShellLink& l) { return arguments ? (l.arguments = arguments, S_OK) : E_INVALIDARG; });
}
HRESULT IShellLinkA_SetIconLocation(uint32_t object, const char* path, int index) {
    return with_link(object, [&](ShellLink& l) {
        // Tested before either assignment, so a refused call changes neither the icon nor its
        // index.
        if (!path) return E_INVALIDARG;
        l.icon = path;
        l.icon_index = index;
        return S_OK;
    });
}
HRESULT IShellLinkA_SetWorkingDirectory(uint32_t object, const char* folder) {
    return with_link(object, [&](ShellLink& l) { return folder ? (l.folder = folder, S_OK) : E_INVALIDARG; });
}

HRESULT SHGetDesktopFolder(uint32_t* folder) {
    if (!folder) return E_INVALIDARG;
    // Each call makes a new folder object whose single reference is the caller's. Only its entry
    // in g_interfaces keeps it alive once this returns.
    std::lock_guard lock(g_mutex);
    *folder = interface_of(std::make_shared<ShellFolder>(), Iface::ShellFolder);
    return *folder ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDListA(uint32_t pidl, char* path) {
    if (!path) return 0;
    auto found = pidl_path(pidl);
    // The limit of 260 bytes includes the NUL, so the longest path that fits has 259. The caller's
    // buffer must have that much room.
    if (!found || found->size() >= 260) {
        path[0] = '\0';
        return 0;
    }
    std::memcpy(path, found->c_str(), found->size() + 1);
    return 1;
}

uint32_t SHBrowseForFolderA(BROWSEINFOA* info) {
    if (!info) return 0;
    // The title may come from the other side of a remote session: escaped in
    // the journal, and shown without control bytes on stderr.
    const std::string title = qvplat::escape_line(text_at(info->title.get()));
    // A scripted answer takes precedence, so a person is asked only when the script has none.
    std::optional<std::string> answer = qvplat::take_script_answer("browse");
    // Without a scripted answer a person at the real display browses, from
    // the caller's root folder, else from their home folder.
    const bool asked = !answer && qvplat::wnd::person_at_display();
    if (asked) {
        // A root that is no listed item identifier list, 0 included, falls back to the home
        // folder.
        std::string start = pidl_path(info->root.get()).value_or(qvplat::user_home().string());
        answer = qvplat::wnd::ask_person_for_folder(info->owner.get(), title, start);
    }
    {
        // Logged before the answer is judged, so cancelled and unusable answers appear in the
        // journal too. The fields are title, flags, root folder and answer, separated by tabs.
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%04X", info->flags.get());
        std::ofstream journal(qvplat::home_subdir("journal") / "browse.log", std::ios::app);
        journal << title << '\t' << flags << '\t' << qvplat::escape_line(pidl_path(info->root.get()).value_or(""))
                << '\t' << (answer ? *answer : "(no answer)") << '\n';
    }
    if (!answer) {
        // A person who closes the dialog has cancelled knowingly, so the message is only for runs
        // where nobody could be asked.
        if (!asked) {
            std::string shown = title;
            std::replace_if(shown.begin(), shown.end(), [](char b) { return static_cast<unsigned char>(b) < 0x20; },
                            '.');
            std::fprintf(stderr, "qv32: the folder browser \"%s\" found no scripted answer; it was cancelled\n",
                         shown.c_str());
        }
        SetLastError(1223);  // ERROR_CANCELLED
        return 0;
    }
    if (*answer == "CANCEL") {
        SetLastError(1223);
        return 0;
    }
    std::string path = qvplat::native_path(*answer);
    struct stat st {};
    // A scripted answer may name anything, so the path must prove to be an existing folder before
    // a list is made from it.
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "qv32: the scripted folder \"%s\" is no folder; the browse was cancelled\n",
                     answer->c_str());
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // The display name is optional, and an address outside any global block is skipped without
    // failing the browse.
    if (uint32_t address = info->display_name.get()) {
        uint32_t block = GlobalHandle(address);
        if (block) {
            // The name may fill at most 260 bytes and never run past the block's end, NUL
            // included. With room for 8, "Documents" is cut to "Documen".
            size_t room = std::min<size_t>(GlobalSize(block) - (address - block), 260);
            std::string name = fs::path(path).filename().string();
            if (room > 0) {
                size_t n = std::min(name.size(), room - 1);
                std::memcpy(qvplat::address_pointer(address), name.data(), n);
                static_cast<char*>(qvplat::address_pointer(address))[n] = '\0';
            }
        }
    }
    // The list belongs to the caller, who frees it with CoTaskMemFree. The result is 0 when no
    // memory is left.
    return make_pidl(path);
}

HRESULT SHGetFolderPathA(HWND, int folder, uint32_t, DWORD, char* path) {
    if (!path) return E_INVALIDARG;
    path[0] = '\0';
    // The low byte is the folder number; the mask removes flags such as CSIDL_FLAG_CREATE, which
    // is tested on the full value further down.
    auto found = special_folder(folder & 0xFF);
    if (!found) return E_INVALIDARG;
    if (found->size() >= 260) return E_FAIL;
    // The path is copied before the folder is looked for, so the caller has it even when the
    // result is S_FALSE or creation fails.
    std::memcpy(path, found->c_str(), found->size() + 1);
    std::error_code ec;
    if (fs::is_directory(*found, ec)) return S_OK;
    // create_directories returns false when it made nothing, which also happens if another process
    // created the folder just before. The second test counts that as success.
    if (folder & CSIDL_FLAG_CREATE) return fs::create_directories(*found, ec) || fs::is_directory(*found, ec) ? S_OK : E_FAIL;
    // The folder is not there: its path all the same, and the thread's last
    // error says why.
    SetLastError(ERROR_PATH_NOT_FOUND);
    return S_FALSE;
}

}  // namespace win
