// The user-interface journal $QV_HOME/journal/ui.log: one line for every
// window created, changed or destroyed, every menu, beep, help call, timer
// and input, so that a test (or a person) can follow what the program did.
//
// Line: virtual clock in milliseconds, a tab, the kind ("create", "destroy",
// "show", "text", "timer", "input", "menu", "beep", "help", ...), then the
// kind's fields, tab-separated, texts escaped as text_escape.h does.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "qvplat/window_types.h"

namespace qvplat {

// Appends one line; the file stays open for the next (see journal.cpp).
void journal_ui(std::string_view kind, std::initializer_list<std::string_view> fields);
// Closes the open journal file (window-system teardown); the next line reopens it.
void close_ui_journal();
// "0x%X" of a handle, for journal fields.
std::string hex_field(uint32_t value);
// The journal's lines (from the file), for tests.
std::vector<std::string> read_ui_journal();

}  // namespace qvplat
