// Dropped files (drop handles of their own kind) and the journalled help calls.
#include "qvplat/shell_ui.h"

#include <cstring>

#include "qvplat/last_error.h"
#include "qvplat/ui_journal.h"
#include "state.h"

namespace qvplat::wnd {
namespace {

// One drop's record: drop_files fills it and posts its handle as the wParam of WM_DROPFILES, the
// query calls read it through that handle, and DragFinish removes it from the handle table.
struct Drop final : HandleObject {
    const char* kind() const override { return "drop"; }
    std::vector<std::string> files;
    int32_t x = 0, y = 0;
    bool in_client = false;
};

}  // namespace

}  // namespace qvplat::wnd

namespace win {

using namespace qvplat::wnd;

void DragAcceptFiles(HWND h, BOOL accept) {
    Guard g(sys().lock);
    auto w = window(h);
    if (!w) return;
    if (accept) w->ex_style |= WS_EX_ACCEPTFILES;
    else w->ex_style &= ~WS_EX_ACCEPTFILES;
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size) {
    auto d = qvplat::HandleTable::global().find<Drop>(drop);
    if (!d) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The count request has to be answered before the range check, which would otherwise turn it
    // away as an index past the end.
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(d->files.size());
    if (index >= d->files.size()) return 0;
    const std::string& name = d->files[index];
    // The length leaves out the terminator, so a caller sizing a buffer from it must add one.
    if (!buffer || size == 0) return static_cast<UINT>(name.size());
    // `size` is at least 1 here, so the subtraction can't wrap. A 10-byte name with `size` 8 is
    // cut to 7 bytes plus the terminator, and 7 is returned.
    size_t n = std::min<size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    auto d = qvplat::HandleTable::global().find<Drop>(drop);
    if (!d || !point) return 0;
    point->x.set(d->x);
    point->y.set(d->y);
    // The point is filled in even when it lies outside the client area; only the result tells the
    // two apart.
    return d->in_client ? 1 : 0;
}

void DragFinish(HDROP drop) {
    // The typed lookup comes first so that a handle of another kind is left in the table.
    if (qvplat::HandleTable::global().find<Drop>(drop)) qvplat::HandleTable::global().erase(drop);
}

BOOL WinHelpA(HWND h, const char* file, UINT command, uintptr_t) {
    // The request is only journalled, a null file name as an empty string, and success is reported
    // whatever the command.
    qvplat::journal_ui("help", {qvplat::hex_field(h), file ? file : "", qvplat::hex_field(command)});
    return 1;
}

}  // namespace win

namespace qvplat {

using namespace wnd;

bool drop_files(win::HWND h, const std::vector<std::string>& files, int32_t x, int32_t y) {
    Guard g(sys().lock);
    // From `h` the search climbs through parents until a window accepts files; a top-level window
    // that doesn't accept them ends it with false.
    auto w = peek_window(h);
    while (w && !(w->ex_style & WS_EX_ACCEPTFILES)) w = (w->style & WS_CHILD) ? peek_window(w->parent) : nullptr;
    if (!w) return false;
    auto d = std::make_shared<Drop>();
    d->files = files;
    // The point in the client coordinates of the window that takes the drop,
    // and whether it lies in that client area.
    win::POINT p{};
    p.x.set(x);
    p.y.set(y);
    // `x` and `y` are relative to `h`, but an ancestor may take the drop, hence the way through
    // screen coordinates: (5, 5) in a child whose client area starts at (10, 20) in the taker's
    // becomes (15, 25).
    win::ClientToScreen(h, &p);
    win::ScreenToClient(w->handle, &p);
    win::RECT client{};
    win::GetClientRect(w->handle, &client);
    d->x = p.x.get();
    d->y = p.y.get();
    // The right and bottom edges are outside: a client width of 100 takes x from 0 to 99.
    d->in_client = d->x >= 0 && d->y >= 0 && d->x < client.right.get() && d->y < client.bottom.get();
    win::HDROP drop = HandleTable::global().insert(d);
    std::string list;
    for (const std::string& f : files) list += (list.empty() ? "" : ";") + f;
    journal_ui("drop", {hex_field(w->handle), list});
    return win::PostMessageA(w->handle, WM_DROPFILES, drop, 0) != 0;
}

}  // namespace qvplat
