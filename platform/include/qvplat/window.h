// The headless window system: classes, windows, the per-thread message
// queue, timers on a virtual clock, focus and activation, geometry and the
// one metrics table. Procedures are 32-bit tokens the system issued
// (qvplat::procedure_token); a value that is no token is refused with
// ERROR_INVALID_PARAMETER, never called.
//
// Windows are simulated in full (creation and destruction in the system's
// message order, subclass chains, re-entrant sends); each top-level window
// paints into a surface of its own through the classic look (classic_look.h).
//
// Bad handles: a function given a dead, unknown or wrong-kind window answers
// 0 (or its failure value) with ERROR_INVALID_WINDOW_HANDLE; handles are
// never reused within a run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qvplat/display.h"
#include "qvplat/paint.h"
#include "qvplat/window_types.h"

namespace win {

using WindowProcedure = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using EnumProcedure = BOOL (*)(HWND, LPARAM);
using TimerProcedure = void (*)(HWND, UINT, uintptr_t, DWORD);

// ---- classes ---------------------------------------------------------------

ATOM RegisterClassExA(const WNDCLASSEX* description);
BOOL UnregisterClassA(const char* name, HINSTANCE instance);
BOOL GetClassInfoExA(HINSTANCE instance, const char* name, WNDCLASSEX* description);
int GetClassNameA(HWND window, char* buffer, int size);
DWORD GetClassLongA(HWND window, int index);
DWORD SetClassLongA(HWND window, int index, int32_t value);

// ---- windows ---------------------------------------------------------------

// `name` and class names may be atoms (a value below 0x10000 in place of the
// address). `param` is the creation parameter as the caller gave it (the
// address of its item); CREATESTRUCT carries its low 32 bits, so an address
// above 2 GiB is refused with ERROR_INVALID_PARAMETER.
HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* name, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu_or_id, HINSTANCE instance, const void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
// Whether the window is minimized (iconic) or maximized (zoomed).
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND parent);
HWND GetWindow(HWND window, UINT command);
HWND GetDesktopWindow();
HWND FindWindowA(const char* class_name, const char* name);
BOOL EnumWindows(WNDPROC callback, LPARAM param);
BOOL EnumChildWindows(HWND parent, WNDPROC callback, LPARAM param);
DWORD GetWindowThreadProcessId(HWND window, DWORD* process_id);
int32_t GetWindowLongA(HWND window, int index);
int32_t SetWindowLongA(HWND window, int index, int32_t value);
int GetWindowTextA(HWND window, char* buffer, int size);
int GetWindowTextLengthA(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
int GetDlgCtrlID(HWND window);

// ---- geometry --------------------------------------------------------------

BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND window);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);
BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);
int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT ini);
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);

// ---- messages --------------------------------------------------------------

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PostThreadMessageA(DWORD thread, UINT message, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(int exit_code);
BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last);
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
LRESULT DispatchMessageA(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);
BOOL WaitMessage();
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Timers on the virtual clock; a window timer is replaced by the same id,
// a thread timer (window 0) gets a new id on every call.
uintptr_t SetTimer(HWND window, uintptr_t id, UINT elapse, WNDPROC callback);
BOOL KillTimer(HWND window, uintptr_t id);
DWORD GetTickCount();

// ---- focus, activation, input ------------------------------------------------

HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
int16_t GetKeyState(int key);
int16_t GetAsyncKeyState(int key);
BOOL CreateCaret(HWND window, uint32_t bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
int ShowCursor(BOOL show);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
// System cursors by number (instance 0: IDC_ARROW 32512 ... IDC_HELP 32651).
HCURSOR LoadCursorA(HINSTANCE instance, uint32_t name);
BOOL MessageBeep(UINT type);

}  // namespace win

namespace qvplat {

// The token of a procedure: the same function always gets the same token.
win::WNDPROC procedure_token(win::WindowProcedure procedure);
win::WNDPROC enum_procedure_token(win::EnumProcedure procedure);
win::WNDPROC timer_procedure_token(win::TimerProcedure procedure);
// True when `token` is a window-procedure token the system issued.
bool is_procedure_token(win::WNDPROC token);

// The virtual clock: milliseconds since the window system started; advanced
// only by waits (a blocked GetMessage with a timer due, a script's `wait`).
uint32_t virtual_clock();
void advance_virtual_clock(uint32_t milliseconds);

// What happens when the thread waits for a message and nothing can come:
// the default writes the diagnostic (script line, window tree) on stderr,
// saves a snapshot and ends the process with kInputExhaustedExit; tests
// install a handler that throws or records. The handler gets the text.
inline constexpr int kInputExhaustedExit = 75;
using ExhaustedHandler = std::function<void(const std::string& diagnostic)>;
void set_input_exhausted_handler(ExhaustedHandler handler);

// A source of input consulted when the queue is empty (the scripted user;
// the real-display presenter). It returns true when it delivered something
// (input into the queues, a clock step) and false when it has nothing more.
using InputSource = std::function<bool()>;
void set_input_source(InputSource source);

// Called on a thread waiting for a message at the real display each time the
// display shows the screen as the thread's windows left it and no input of
// the person is held: the program waits for the person, and what the screen
// shows is what it has shown so far (a person driven by a test takes its next
// steps from there). Called under the window system's lock; empty for none.
using DisplayWaitObserver = std::function<void()>;
void set_display_wait_observer(DisplayWaitObserver observer);

// The window tree as text (class, handle, text, rectangle, styles), one
// window a line, for diagnostics and tests.
std::string describe_window_tree();

// The windows created by this process and still alive, top-level first.
std::vector<win::HWND> top_level_windows();

// Hands `use` the top-level surface that `window` is drawn into, under the
// window system's lock: the window's rectangle there (its client area when
// `client`) and the part of it its ancestors leave visible. `repaint`
// paints the top-level window into the surface first. False for no window.
using WindowSurfaceUser = std::function<void(paint::Surface&, paint::Rect area, paint::Rect visible)>;
bool with_window_surface(win::HWND window, bool client, bool repaint, const WindowSurfaceUser& use);

// Paints every visible top-level window and composes them on `screen`.
void compose_screen(paint::Screen& screen);

// Saves the top-level window `window` as a PNG file (painted now).
bool save_window_png(win::HWND window, const std::string& path);

// Forgets every window, class, timer and queue (tests only).
void reset_window_system_for_testing();

}  // namespace qvplat
