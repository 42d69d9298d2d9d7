// Dropped files and help calls. A drop (the scripted user's `drop` step, or
// a drop on the real display) reaches a window that accepts files as
// WM_DROPFILES with a drop handle; the help viewer does not exist: every
// WinHelp call is journalled and answered TRUE.
#pragma once

#include <string>
#include <vector>

#include "qvplat/window_types.h"

namespace win {

using HDROP = uint32_t;
inline constexpr UINT HELP_CONTEXT = 1, HELP_QUIT = 2, HELP_CONTENTS = 3, HELP_HELPONHELP = 4, HELP_FINDER = 11,
                      HELP_PARTIALKEY = 0x105;

void DragAcceptFiles(HWND window, BOOL accept);
// Index 0xFFFFFFFF: the number of files; else the name's length, the name
// copied (cut to size - 1 and ended) when a buffer is given.
UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size);
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
BOOL WinHelpA(HWND window, const char* file, UINT command, uintptr_t data);

}  // namespace win

namespace qvplat {

// Drops `files` at `point` (client coordinates of the window under it) on
// `window`: WM_DROPFILES is posted when the window, or the nearest parent
// that accepts files, does. False when none accepts. The drop keeps the
// point in the client coordinates of the window that takes it, and
// DragQueryPoint answers 0 when it lies outside that client area.
bool drop_files(win::HWND window, const std::vector<std::string>& files, int32_t x, int32_t y);

}  // namespace qvplat
