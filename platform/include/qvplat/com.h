// COM on the calling thread, and the shell objects the run time creates: the
// shell link (IShellLinkA with IPersistFile) and the desktop folder
// (IShellFolder); plus the shell functions around them (special folders,
// item identifier lists, the folder browser).
//
//  - An interface pointer is a 32-bit address of a small block in the
//    global-memory arena whose first word names the interface's method table
//    (a token, not a code address). Only pointers issued here are accepted;
//    any other value gives E_POINTER and is never read.
//  - Methods are reached by their slot in the interface's published order
//    (IUnknown 0-2, IPersistFile Save 6, IShellFolder ParseDisplayName 3,
//    IShellLinkA SetWorkingDirectory 9, SetArguments 11, SetShowCmd 15,
//    SetIconLocation 17, SetPath 20).
//  - A saved shell link is a freedesktop ".desktop" entry (Type=Application,
//    Exec, Path, Icon and the Windows-only settings as X-QV32- keys) under the
//    name the caller gives, a ".lnk" ending turned into ".desktop" so that
//    the desktop runs it as a launcher; read_shortcut() reads one back by
//    either name.
//  - Item identifier lists are task-memory blocks holding one item: the
//    folder's Linux path.
//  - Special folders map to the user's XDG folders (user-dirs.dirs).
//  - The folder browser asks the scripted user: each line of
//    $QV_HOME/script/browse that is not blank is one answer (a folder, or
//    CANCEL), consumed from the top; every browse is journalled in
//    $QV_HOME/journal/browse.log, one line of tab-separated fields: the
//    title, the flags ("0x8050"), the root folder's path (empty: the
//    desktop), the answer; title and root escaped as text_escape.h does.
//    With no answer left a person at the real display browses the folders
//    (from the caller's root folder, else their home folder); headless the
//    browse is cancelled and a message goes to stderr.
#pragma once

#include "qvplat/record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace win {

using HRESULT = int32_t;
using DWORD = uint32_t;
using BOOL = int32_t;
using HWND = uint32_t;

struct GUID {
    qv::U32 data1;
    qv::U16 data2, data3;
    unsigned char data4[8];
};
QV_RECORD_SIZE(GUID, 16);

// BROWSEINFOA in its 32-bit layout; the display-name and title fields hold
// 32-bit global-memory addresses (0 for none); the callback is not used.
struct BROWSEINFOA {
    qv::U32 owner, root, display_name, title, flags, callback, param, image;
};
QV_RECORD_SIZE(BROWSEINFOA, 32);

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT HRESULT_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PROGRAMS = 0x0002;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_STARTUP = 0x0007;
inline constexpr int CSIDL_STARTMENU = 0x000B;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_APPDATA = 0x001A;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_PROFILE = 0x0028;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;

HRESULT CoInitializeEx(const void* reserved, DWORD flags);
void CoUninitialize();
HRESULT CLSIDFromString(const char16_t* text, GUID* clsid);
HRESULT IIDFromString(const char16_t* text, GUID* iid);
HRESULT CoCreateInstance(const GUID* clsid, uint32_t outer, DWORD context, const GUID* iid, uint32_t* object);
HRESULT CoGetMalloc(DWORD context, uint32_t* malloc);
// Task memory (item identifier lists): 32-bit addresses of global blocks.
uint32_t CoTaskMemAlloc(DWORD size);
void CoTaskMemFree(uint32_t block);

// IUnknown, IPersistFile, IShellFolder and IShellLinkA methods by slot.
HRESULT IUnknown_QueryInterface(uint32_t object, const GUID* iid, uint32_t* result);
uint32_t IUnknown_Release(uint32_t object);
HRESULT IPersistFile_Save(uint32_t object, const char16_t* file, BOOL remember);
HRESULT IShellFolder_ParseDisplayName(uint32_t object, HWND owner, uint32_t bind_context, const char16_t* name,
                                      uint32_t* eaten, uint32_t* pidl, uint32_t* attributes);
HRESULT IShellLinkA_SetShowCmd(uint32_t object, int show);
HRESULT IShellLinkA_SetPath(uint32_t object, const char* path);
HRESULT IShellLinkA_SetArguments(uint32_t object, const char* arguments);
HRESULT IShellLinkA_SetIconLocation(uint32_t object, const char* path, int index);
HRESULT IShellLinkA_SetWorkingDirectory(uint32_t object, const char* folder);

HRESULT SHGetDesktopFolder(uint32_t* folder);
BOOL SHGetPathFromIDListA(uint32_t pidl, char* path);
uint32_t SHBrowseForFolderA(BROWSEINFOA* info);
HRESULT SHGetFolderPathA(HWND owner, int folder, uint32_t token, DWORD flags, char* path);

}  // namespace win

namespace qvplat {

struct Shortcut {
    std::string target, arguments, working_directory, icon;
    int icon_index = 0;
    int show = 1;
};
// Reads a shortcut file written by IPersistFile::Save.
std::optional<Shortcut> read_shortcut(const std::string& file);

// The GUID of a braced text ("{00021401-0000-0000-C000-000000000046}").
std::optional<win::GUID> parse_guid(std::string_view text);

}  // namespace qvplat
