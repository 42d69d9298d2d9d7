// Between a request's panel items and its windows: the request check, the
// cell listing and allocation, the panel definition intake, the display
// finish with its autoclose, the copies refresh and the window title.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "runtime/manager/api_calls.h"
#include "runtime/manager/manager.h"
#include "runtime/manager/property_sheets.h"
#include "runtime/panel/panel_definition.h"

namespace qv::wm {

namespace {

const char* const kFatalCaption = "Tavolin (QV32) FATAL error!";

// Where a newer run time is to be had: the setting QV_DOWNLOAD_SITE.
std::string download_site() {
    const char* site = std::getenv("QV_DOWNLOAD_SITE");
    return site != nullptr && *site != '\0' ? site : "your supplier";
}

[[noreturn]] void invalid_data() {
    fatal_exit(kFatalCaption,
               "The second (-2) argument in this panel contains invalid data.  This is usually caused by ",
               "accidentally modifying this data area or by using an invalid argument in this call to Tavolin.",
               "Cannot continue...");
}

bool all_of(const unsigned char* bytes, size_t n, unsigned char value) {
    return std::all_of(bytes, bytes + n, [value](unsigned char b) { return b == value; });
}

// The item lengths of a definition's header (the application's, or its
// converted copy) must lie within the caller's items; sizes the caller's frame
// does not give are taken from the header. A layout older than the current one
// declares no lengths of its own: its items are taken to hold their fixed parts.
void check_item_lengths(const panel::Panel2Header& h) {
    Items& items = manager().items;
    auto fits = [](int32_t length, size_t& size) {
        if (length < 0) return false;
        if (size == 0) size = static_cast<size_t>(length);
        return static_cast<size_t>(length) <= size;
    };
    if (!fits(h.panel1_length.get(), items.size1) || !fits(h.panel3_length.get(), items.size3) ||
        !fits(h.panel4_length.get(), items.size4))
        invalid_data();
    items.size1 = std::max(items.size1, sizeof(panel::Panel1));
    items.size4 = std::max(items.size4, sizeof(panel::Panel4));
}

}  // namespace

bool items_fit(Items& items) {
    if (items.p1 == nullptr || items.p2 == nullptr || items.p3 == nullptr || items.p4 == nullptr) return false;
    auto at_least = [](size_t size, size_t fixed) { return size == 0 || size >= fixed; };
    if (!at_least(items.size1, sizeof(panel::Panel1)) || !at_least(items.size4, sizeof(panel::Panel4))) return false;
    // The display side's hand-off area stands where a definition would. Its
    // caller gives the items' sizes; without Panel-1's size its action is not
    // read before the definition has told that size.
    if (items.size1 != 0 && record_at<panel::Panel1>(items.p1).action.get() == panel::kActionRemoteDisplaySide)
        return at_least(items.size2, kHandOffSize);
    // The stored header (24 bytes, 12 in older layouts, which the request
    // check reads 24 of); a packed form may be shorter than the plain header.
    if (!at_least(items.size2, panel::kLongHeaderLength)) return false;
    // The current layout declares the items' lengths in the 24 bytes of its
    // header that are stored plain even in the packed form: they are the
    // items' sizes where the caller's frame gives none. (A declared length
    // beyond a size the frame gives is the request check's to refuse.)
    const auto& h = record_at<panel::Panel2Header>(items.p2);
    const bool framed1 = items.size1 != 0, framed4 = items.size4 != 0;
    bool declared = h.layout_version.get() == panel::kLayoutCurrentWord;
    if (declared) {
        // A plain definition is read in place: its whole header lies within
        // it (and it within the item: the request check).
        if (h.packed_length.get() == 0 && h.total_length.get() < sizeof(panel::Panel2Header)) return false;
        for (auto [length, size] : {std::pair{h.panel1_length.get(), &items.size1},
                                    std::pair{h.panel3_length.get(), &items.size3},
                                    std::pair{h.panel4_length.get(), &items.size4}})
            if (*size == 0) *size = static_cast<size_t>(std::max(length, 0));
    }
    // A definition declares the extent of its data (at least 1), not the
    // item's size, and an older layout declares nothing: without the frame's
    // size an item is taken to hold its fixed part. Sizes the frame gives were
    // checked above.
    if (!framed1) items.size1 = std::max(items.size1, sizeof(panel::Panel1));
    if (!framed4) items.size4 = std::max(items.size4, sizeof(panel::Panel4));
    return true;
}

void check_items(Items& items) {
    if (items_fit(items)) return;
    // The fatal box names the panel of this request, not the one before,
    // when its Panel-1 holds the name and working set; no definition is read.
    Manager& m = manager();
    constexpr size_t kNameAndSet = sizeof(panel::Panel1::panel_name) + sizeof(panel::Panel1::working_set);
    const bool named = items.p1 != nullptr && (items.size1 == 0 || items.size1 >= kNameAndSet);
    m.current.name = named ? std::string(items.p1->panel_name.view()) : std::string();
    m.current.working_set = named ? items.p1->working_set.get() : 0;
    m.panel2 = nullptr;
    invalid_data();
}

void list_cells() {
    WindowTable& t = *manager().table;
    for (int n = 1; n <= kCellCount; ++n) {
        Cell& c = cell(n);
        if (c.window_kind == kind::kFree || c.window_kind == kind::kClosed) continue;
        trace_line("Cells:", {name_of(c.panel_name), c.working_set.get(), n, c.dcell.get(), hex(c.window.get())});
        t.high_water.set(static_cast<int16_t>(n));
    }
    trace_line("Window extra cell used:", {t.high_water.get()});
}

int16_t allocate_cell() {
    WindowTable& t = *manager().table;
    int16_t taken = 0;
    for (int n = 1; n <= kCellCount; ++n) {
        Cell& c = cell(n);
        if (c.window_kind == kind::kFree) {
            if (taken != 0) continue;
            taken = static_cast<int16_t>(n);
            c.window_kind = kind::kReserved;
        }
        t.high_water.set(static_cast<int16_t>(n));
    }
    manager().current.cell = taken;
    return taken;
}

void request_check() {
    Manager& m = manager();
    panel::Panel1& p1 = *m.items.p1;
    list_cells();
    m.panel2 = m.items.p2;
    m.panel2_size = m.items.size2;
    if (m.panel2_size == 0) m.panel2_size = std::max<size_t>(header().total_length.get(), sizeof(panel::Panel2Header));

    const bool base_set_forced = header().panel_type.get() == panel::kPanelBase && p1.working_set.get() != 1;
    if (base_set_forced) p1.working_set.set(1);
    if (m.current.window != 0) m.previous = m.current;

    m.current.found = false;
    int16_t found = 0;
    WindowTable& t = *m.table;
    for (int n = 1; n <= t.high_water.get(); ++n) {
        Cell& c = cell(n);
        if (c.panel_name == p1.panel_name.view() && c.working_set.get() == p1.working_set.get() &&
            c.window_kind != kind::kFree && c.window.get() == static_cast<uint32_t>(p1.window.get()))
            found = static_cast<int16_t>(n);
    }
    if (found != 0) {
        Cell& c = cell(found);
        m.current.found = true;
        m.current.cell = found;
        m.current.name = std::string(c.panel_name.view());
        m.current.working_set = c.working_set.get();
        m.current.window = c.window.get();
        m.current.dcell = c.dcell.get();
        global().current_window.set(c.window.get());
        m.panel2 = c.panel2.get<unsigned char>();
        m.panel2_size = std::max<size_t>(header().total_length.get(), sizeof(panel::Panel2Header));
    } else {
        // No cell yet: the one of the request before is not this panel's.
        m.current.cell = 0;
        m.current.name = std::string(p1.panel_name.view());
        // A working set of 0 or below becomes 1, in the request and in Panel-1.
        if (p1.working_set.get() <= 0) p1.working_set.set(1);
        m.current.working_set = p1.working_set.get();
        m.current.window = 0;
    }
    // Told once the request is the current panel: the box's head names this
    // panel, not the one of the request before.
    if (base_set_forced)
        message_box("Tavolin (QV32) Warning!", "You are trying to display a Base panel with a",
                    "WORKING-SET other than 1!  Forced it to set 1!", "");

    const panel::Panel2Header& h = header();
    bool sane = panel::is_known_panel_type(h.panel_type.get()) && h.total_length.get() > 164 &&
                h.total_length.get() > h.packed_length.get() && !all_of(m.panel2, 24, ' ') &&
                !all_of(m.panel2, 24, 0);
    // A plain definition must lie within the caller's item.
    if (sane && m.panel2 == m.items.p2 && m.items.size2 != 0) {
        uint32_t stored = h.packed_length.get() != 0 ? h.packed_length.get() : h.total_length.get();
        sane = stored <= m.items.size2;
    }
    if (!sane) invalid_data();
    // The lengths of a converted copy hold for the items as well.
    if (h.layout_version.get() == panel::kLayoutCurrentWord && (h.packed_length.get() == 0 || m.panel2 != m.items.p2))
        check_item_lengths(h);
    m.current.type = h.panel_type.get();

    if (!m.first_call && found == 0 && m.current.cell != 1 && m.current.type == panel::kPanelMain) {
        trace_line(">Invalid MAIN display request");
        fatal_exit(kFatalCaption, "You tried to open a second MAIN or a MAIN with an invalid WORKING-SET.",
                   "Cannot continue...", "");
    }
}

void intake(Cell& c) {
    Manager& m = manager();
    std::span<const unsigned char> item(m.items.p2, m.items.size2 != 0 ? m.items.size2 : m.panel2_size);
    panel::IntakePlan plan = panel::plan_intake(item);
    if (plan.status == panel::DefStatus::kMalformed || plan.status == panel::DefStatus::kCorrupt) invalid_data();
    if (plan.in_place) {
        c.copy_flag.set("U");
        m.panel2 = m.items.p2;
    } else if (plan.status == panel::DefStatus::kOk) {
        trace_line("Allocate panel-2 copy", {name_of(c.panel_name), static_cast<int32_t>(panel::total_length(item))});
        auto block = static_cast<win::HANDLE>(api<qv::entry::QX_GLOBALALLOC>(win::GMEM_ZEROINIT, plan.copy_size));
        if (block == 0) {
            std::string name(m.items.p1->panel_name.view().substr(0, m.items.p1->panel_name.view().find(' ')));
            fatal_exit("Tavolin (QV32) Internal Error!", "", name + "-2 data area is probably invalid or corrupt.  ",
                       "Cannot continue...");
        }
        auto* copy = static_cast<unsigned char*>(qvplat::address_pointer(static_cast<uint32_t>(api<qv::entry::QX_GLOBALLOCK>(block))));
        global().objects.memory_blocks.set(static_cast<int16_t>(global().objects.memory_blocks.get() + 1));
        c.copy_flag.set("A");
        if (panel::fill_copy(item, {copy, plan.copy_size}) != panel::DefStatus::kOk) invalid_data();
        m.panel2 = copy;
    }
    m.panel2_size = std::max<size_t>(header().total_length.get(), sizeof(panel::Panel2Header));
    int version = std::abs(static_cast<int>(header().layout_version.get()));
    char level[8];
    std::snprintf(level, sizeof level, "%04d", version % 10000);
    m.required_level = level;
    if (plan.status == panel::DefStatus::kNewerLayout || version > panel::kLayoutCurrent ||
        header().total_length.get() == 0)
        fatal_exit("Tavolin (QV32): You need a newer version!", "",
                   "This application requires a newer version of QV32.DLL.",
                   "You can obtain the latest version from " + download_site() + ".");
    check_item_lengths(header());
    if (m.action == panel::kActionWizardAsSheet && header().panel_type.get() == panel::kPanelSheet) {
        auto& h = record_at<panel::Panel2Header>(m.panel2);
        int32_t flags = h.style.get();
        if (flags & (0x20 | 0x2000 | 0x400000)) h.style.set(flags & ~(0x1000 | 0x20 | 0x2000 | 0x400000));
    }
    c.panel1.set(m.items.p1);
    c.panel2.set(m.panel2);
    c.panel3.set(m.items.p3);
    c.panel4.set(m.items.p4);
}

void copies_refresh(Cell& c) {
    Manager& m = manager();
    if (c.panel4_copy.get() != 0 && c.panel4_copy_length.get() > 0) {
        auto* copy = static_cast<unsigned char*>(
            qvplat::address_pointer(static_cast<uint32_t>(api<qv::entry::QX_GLOBALLOCK>(c.panel4_copy.get()))));
        size_t length = static_cast<size_t>(c.panel4_copy_length.get());
        size_t n = std::min(length, m.items.size4);
        if (copy != nullptr) {
            std::memcpy(copy, m.items.p4, n);
            std::memset(copy + n, ' ', length - n);
        }
    }
    if (c.attribute_copy.get() != 0) {
        auto* copy = static_cast<unsigned char*>(
            qvplat::address_pointer(static_cast<uint32_t>(api<qv::entry::QX_GLOBALLOCK>(c.attribute_copy.get()))));
        int32_t offset = header().attribute_offset.get();
        size_t length = static_cast<size_t>(std::max<int16_t>(header().field_count.get(), 0)) * panel::kFieldAttributeSize;
        if (copy != nullptr && offset > 0 && static_cast<size_t>(offset) + length <= m.items.size1 &&
            length <= static_cast<uint32_t>(api<qv::entry::QX_GLOBALSIZE>(c.attribute_copy.get())))
            std::memcpy(copy, reinterpret_cast<unsigned char*>(m.items.p1) + offset, length);
    }
}

std::string window_title() {
    Manager& m = manager();
    std::string title = panel::panel_string(global().language.get(), panel::kStringWindowTitle, 1,
                                            {reinterpret_cast<unsigned char*>(m.items.p1), m.items.size1},
                                            {m.panel2, m.panel2_size});
    return title;
}

namespace {

void autoclose() {
    Manager& m = manager();
    WindowTable& t = *m.table;
    Cell& current = cell(m.current.cell);
    if (m.current.type == panel::kPanelBase) {
        for (int n = 2; n <= t.high_water.get(); ++n) {
            Cell& c = cell(n);
            if (!cell_has_window(c) || c.window.get() == m.current.window) continue;
            if (c.working_set.get() != m.current.working_set && c.panel_type.get() != panel::kPanelEmbedded) continue;
            trace_line(">Autoclose(Base):", {name_of(c.panel_name), c.working_set.get(), n});
            current.refresh_flag.set("P");
            close_panel(static_cast<int16_t>(n));
            m.current.dcell = 0;
        }
        return;
    }
    if (!m.current.found || m.current.dcell == 0) return;
    int16_t next = m.current.dcell;
    for (int guard = 0; next != 0 && guard < kCellCount; ++guard) {
        Cell& c = cell(next);
        trace_line(">Autoclose:", {name_of(c.panel_name), c.working_set.get(), next, c.dcell.get()});
        current.refresh_flag.set("P");
        int16_t after = c.dcell.get();
        close_panel(next);
        if (current.dcell.get() == 0) break;
        next = after;
    }
}

}  // namespace

void display_finish() {
    Manager& m = manager();
    if (!m.current.found) {
        create_panel_window();
        if (m.current.cell == 0) return;
    }
    autoclose();
    if (!m.current.found && timer_field_asks('3')) set_panel_timer(*timer_field());
    Cell& c = cell(m.current.cell);
    m.panel2 = c.panel2.get<unsigned char>();
    m.panel2_size = std::max<size_t>(header().total_length.get(), sizeof(panel::Panel2Header));
    const bool sheet = c.window_kind == kind::kSheet || c.window_kind == kind::kEditorSheet;
    int32_t data = 0;
    if (m.current.found) {
        c.hot_state.set("3");
        trace_line("Disable Hot events");
        trace_line("Update Window", {m.current.name, m.current.working_set, m.current.cell, hex(m.current.window)});
        if (sheet) {
            for (uint32_t message : {WM_USER_DISABLE_HOT, WM_USER_PANEL_UPDATE})
                sheets::send_to_pages(m.current.window, message, 0, &data);
        } else {
            api<qv::entry::QX_SENDMESSAGEBYCONTENT>(m.current.window, WM_USER_PANEL_UPDATE, 0, 0);
        }
    }
    // The purge drops what the update queued before HOT events come back on.
    purge();
    if (sheet) {
        trace_line("ENable Hot events via PSSM");
        sheets::send_to_pages(c.window.get(), WM_USER_ENABLE_HOT, 0, &data);
    } else {
        trace_line("ENable Hot events");
        c.hot_state.set("H");
    }
    if (m.action != panel::kActionDisplayReturn && m.action != panel::kActionWizardAsSheet)
        api<qv::entry::QX_SETCURSOR>(global().saved_cursor.get());
}

}  // namespace qv::wm
