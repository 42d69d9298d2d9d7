// Window classes: the built-in system classes and those the run time
// registers; names compare without regard to case, atoms from 0xC000.
#include <cctype>
#include <cstring>

#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "qvplat/utf8.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

// Counts the terminator, so the longest name accepted from a record is 255 characters.
constexpr int kMaxClassName = 256;

// A text at a 32-bit address from a record field, read only where readable.
bool read_field_text(uint32_t address, std::string& out) {
    const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
    out.clear();
    for (int i = 0; i < kMaxClassName; ++i) {
        // Readability is tested at the first byte and again at each 4096-byte page start, since it
        // can change only there: a text at 0x12FFE is tested at 0x12FFE and 0x13000. Testing each
        // byte would give the same answer at a higher cost.
        if ((i == 0 || (reinterpret_cast<uintptr_t>(p + i) & 0xFFF) == 0) && win::IsBadReadPtr(p + i, 1)) return false;
        if (p[i] == '\0') return true;
        out.push_back(p[i]);
    }
    // No terminator within the limit: the text is refused, not cut short.
    return false;
}

std::shared_ptr<WindowClass> by_atom(ATOM atom) {
    auto it = sys().class_atoms.find(atom);
    return it == sys().class_atoms.end() ? nullptr : it->second;
}

}  // namespace

std::string upper(std::string_view text) {
    std::string u(text);
    // toupper is undefined for negative values, which a plain char above 0x7F can be, hence the
    // cast to unsigned char.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// A value below 0x10000 is an atom and not an address, so it must be sorted out before the name is
// read as text. A null name is therefore looked up as atom 0 and never dereferenced.
std::shared_ptr<WindowClass> find_class(const char* name) {
    ensure_system_classes();
    if (reinterpret_cast<uintptr_t>(name) < 0x10000) return by_atom(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)));
    auto it = sys().classes.find(upper(name));
    return it == sys().classes.end() ? nullptr : it->second;
}

void register_system_class(const char* name, ATOM atom, WindowProcedure proc, int wnd_extra, uint32_t style,
                           HBRUSH background) {
    auto c = std::make_shared<WindowClass>();
    c->name = name;
    // A non-zero atom is taken as given; 0 draws the next one from the counter that
    // RegisterClassExA also uses.
    c->atom = atom ? atom : sys().next_atom++;
    c->proc = procedure_token(proc);
    c->wnd_extra = wnd_extra;
    c->style = style;
    c->background = background;
    c->system = true;
    // Both maps hold the same object, so a change made through one lookup is seen through the
    // other. The name map is keyed in upper case, as find_class expects.
    sys().classes[upper(name)] = c;
    sys().class_atoms[c->atom] = c;
}

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

ATOM RegisterClassExA(const WNDCLASSEX* d) {
    Guard g(sys().lock);
    ensure_system_classes();
    // Everything is checked before an atom is drawn, so a refused call leaves the class tables as
    // they were. The extra sizes are limited to 40 bytes for the class and 1024 for each window.
    if (!d || d->cbSize.get() != sizeof(WNDCLASSEX) || d->cbClsExtra.get() < 0 || d->cbWndExtra.get() < 0 ||
        d->cbClsExtra.get() > 40 || d->cbWndExtra.get() > 1024 || !is_window_procedure(d->lpfnWndProc.get())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    uint32_t field = d->lpszClassName.get();
    // A class named by number gets a "#" text name: 32770 becomes "#32770", the same key as the
    // dialog class.
    if (field < 0x10000) {
        name = "#" + std::to_string(field);
    } else if (!read_field_text(field, name) || name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key = upper(name);
    auto existing = sys().classes.find(key);
    // Only a class that was registered here blocks the name. One with a system class's name takes
    // over the name entry, while the system class can still be reached by its atom.
    if (existing != sys().classes.end() && !existing->second->system) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = name;
    c->atom = sys().next_atom++;
    c->style = d->style.get();
    c->proc = d->lpfnWndProc.get();
    c->cls_extra = d->cbClsExtra.get();
    c->wnd_extra = d->cbWndExtra.get();
    c->instance = d->hInstance.get();
    c->icon = d->hIcon.get();
    c->icon_small = d->hIconSm.get();
    c->cursor = d->hCursor.get();
    c->background = d->hbrBackground.get();
    c->menu_name = d->lpszMenuName.get();
    // The extra bytes start at zero; GetClassLongA and SetClassLongA reach them by offset.
    c->class_extra.assign(static_cast<size_t>(c->cls_extra), 0);
    sys().classes[key] = c;
    sys().class_atoms[c->atom] = c;
    return c->atom;
}

BOOL UnregisterClassA(const char* name, HINSTANCE) {
    Guard g(sys().lock);
    auto c = find_class(name);
    // System classes are reported as if they didn't exist, so a caller can't remove them.
    if (!c || c->system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return 0;
    }
    // A class still in use by windows stays registered.
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return 0;
    }
    // Both entries have to go; with one left, the class could still be found by name or by atom.
    sys().classes.erase(upper(c->name));
    sys().class_atoms.erase(c->atom);
    return 1;
}

BOOL GetClassInfoExA(HINSTANCE, const char* name, WNDCLASSEX* d) {
    Guard g(sys().lock);
    auto c = find_class(name);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return 0;
    }
    d->style.set(c->style);
    d->lpfnWndProc.set(c->proc);
    d->cbClsExtra.set(c->cls_extra);
    d->cbWndExtra.set(c->wnd_extra);
    d->hInstance.set(c->instance);
    d->hIcon.set(c->icon);
    d->hCursor.set(c->cursor);
    d->hbrBackground.set(c->background);
    d->lpszMenuName.set(c->menu_name);
    // The name field keeps what the caller gave: an atom asked by atom, else
    // the caller's own text, or the class's name in the low arena when the
    // caller's address does not fit the field.
    if (reinterpret_cast<uintptr_t>(name) < 0x10000) {
        d->lpszClassName.set(c->atom);
    } else if (fits32(name)) {
        d->lpszClassName.set(low32(name));
    } else {
        // The copy is made on the first such query and kept with the class, so later ones get the
        // same address and allocate nothing.
        if (!c->low_name) {
            c->low_name = GlobalAlloc(GMEM_FIXED, static_cast<DWORD>(c->name.size() + 1));
            if (!c->low_name) return 0;
            std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(c->low_name)), c->name.c_str(),
                        c->name.size() + 1);
        }
        d->lpszClassName.set(c->low_name);
    }
    d->hIconSm.set(c->icon_small);
    return c->atom;
}

int GetClassNameA(HWND h, char* buffer, int size) {
    Guard g(sys().lock);
    // A foreign window's class name comes from foreign_text; the own window table is searched only
    // when that gives nothing.
    std::string foreign_name = is_foreign(h) ? foreign_text(h, true) : std::string();
    auto w = foreign_name.empty() ? window(h) : nullptr;
    if (!w && foreign_name.empty()) return 0;
    if (!buffer || size <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& name = w ? w->cls->name : foreign_name;
    // A buffer too small for the name gets whole characters only.
    size_t n = qvplat::utf8::whole_prefix(name, std::min(name.size(), static_cast<size_t>(size - 1)));
    // One byte is kept for the terminator: with size 5, "Button" becomes "Butt" and 4 is returned.
    name.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// The named indices are negative and select a field; an index from 0 up is a byte offset into the
// class's extra bytes.
DWORD GetClassLongA(HWND h, int index) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    switch (index) {
        case GCL_MENUNAME: return c.menu_name;
        case GCL_HBRBACKGROUND: return c.background;
        case GCL_HCURSOR: return c.cursor;
        case GCL_HICON: return c.icon;
        case GCL_CBWNDEXTRA: return static_cast<DWORD>(c.wnd_extra);
        case GCL_CBCLSEXTRA: return static_cast<DWORD>(c.cls_extra);
        case GCL_WNDPROC: return c.proc;
        case GCL_STYLE: return c.style;
        case GCW_ATOM: return c.atom;
        default: break;
    }
    // All four bytes must fit: with 8 extra bytes, offset 4 is the last one accepted and 5 fails.
    // The value is copied bytewise because an offset needn't be a multiple of 4.
    if (index >= 0 && static_cast<size_t>(index) + 4 <= c.class_extra.size()) {
        DWORD v;
        std::memcpy(&v, c.class_extra.data() + index, 4);
        return v;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

// Changes the class itself and not just window `h`, so other windows of the class see the new
// value too. The old value is returned.
DWORD SetClassLongA(HWND h, int index, int32_t value) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    // This call takes the same lock again on this thread, so the lock has to allow nesting.
    DWORD old = GetClassLongA(h, index);
    auto v = static_cast<uint32_t>(value);
    switch (index) {
        case GCL_MENUNAME: c.menu_name = v; return old;
        case GCL_HBRBACKGROUND: c.background = v; return old;
        case GCL_HCURSOR: c.cursor = v; return old;
        case GCL_HICON: c.icon = v; return old;
        case GCL_STYLE: c.style = v; return old;
        case GCL_WNDPROC:
            // Checked before storing, so a refused value leaves the class with its old procedure.
            if (!is_window_procedure(v)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            c.proc = v;
            return old;
        // The extra sizes and the atom can be read but have no case here; being negative, they
        // also miss the offset test below and end as an invalid index.
        default: break;
    }
    if (index >= 0 && static_cast<size_t>(index) + 4 <= c.class_extra.size()) {
        std::memcpy(c.class_extra.data() + index, &v, 4);
        return old;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

}  // namespace win
