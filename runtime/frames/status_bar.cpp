// The frames' status bar: the control along the bottom edge, its cells from
// the status-bar table of Panel-2 with the slot of each kind in the cell,
// the Panel-1 field cells, and the status-bar messages of Panel-1.
#include <algorithm>
#include <array>
#include <cstring>

#include "qvplat/common_controls.h"
#include "qvplat/utf8.h"
#include "qvplat/window.h"
#include "runtime/frames/frame.h"

namespace qv::frames {

namespace {

// The right-edge table has room for this many cells; later cells are cut.
constexpr int kMaxStatusCells = 29;
// The text area the cells' texts are built in.
constexpr size_t kTextArea = 1024;
constexpr int32_t kStatusBarId = 1;

struct KindRow {
    int16_t kind;
    std::string_view text;
    int slot;   // -1 none
};

constexpr std::array<KindRow, 13> kKinds{{
    {1, "SB:Spacer                   (Cell)", wm::kSlotSpacer},
    {2, "SB:No-touch                 (Cell)", -1},
    {3, "SB:Errors                   (Cell)", wm::kSlotErrors},
    {4, "SB:Help                     (Cell)", wm::kSlotHelp},
    {5, "SB:Help and Errors          (Cell)", wm::kSlotHelpErrors},
    {6, "SB:Data field specs         (Cell)", wm::kSlotFieldSpecs},
    {7, "SB:Panel messages           (Cell)", wm::kSlotMessages},
    {8, "SB:Panel messages & errors  (Cell)", wm::kSlotMessagesErrors},
    {10, "SB:Language                 (Cell)", wm::kSlotLanguage},
    {11, "SB:Shift states             (Cell)", wm::kSlotShiftStates},
    {13, "SB:Clock                    (Cell)", wm::kSlotClock},
    {14, "SB:Date                     (Cell)", wm::kSlotDate},
    {15, "SB:Panel-1-fld(?)           (Cell)", wm::kSlotPanel1Field},
}};

const KindRow* kind_row(int16_t kind) {
    for (const KindRow& r : kKinds)
        if (r.kind == kind) return &r;
    return nullptr;
}

// The status-bar table inside Panel-2, cut to the cells the edges hold.
std::span<const panel::StatusBarCell> status_table(const Frame& f) {
    Items items = f.items();
    int16_t count = f.header().status_cell_count.get();
    int32_t at = f.header().status_bar_table.get();
    if (count <= 0 || at <= 0) return {};
    if (count > kMaxStatusCells) {
        trace(f, "SB:Cells past 29 not shown     (N)", {count});
        count = kMaxStatusCells;
    }
    std::span<unsigned char> bytes = Items::slice(items.p2, items.size2, at, int64_t{count} * 6);
    if (bytes.empty()) {
        trace(f, "SB:Table outside Panel-2 (Off/N)", {at, count});
        return {};
    }
    return {reinterpret_cast<const panel::StatusBarCell*>(bytes.data()), static_cast<size_t>(count)};
}

void set_cell_text(Frame& f, int n, std::string_view text) {
    std::string area(qvplat::utf8::whole_chars(text, kTextArea - 1));
    win::SendMessageA(f.cell->status_bar.get(), win::SB_SETTEXT, static_cast<win::WPARAM>(n - 1),
                      reinterpret_cast<win::LPARAM>(area.c_str()));
    trace(f, "SB:Update statusbar    (Text/Cell)", {area, n - 1});
}

int32_t average_char_width(const GlobalArea& g) {
    int32_t width;
    std::memcpy(&width, g.text_metrics + 20, sizeof width);
    return width;
}

}  // namespace

std::string trimmed(std::string_view text) {
    size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

void create_status_bar(Frame& f, StatusHeight height) {
    Cell& c = *f.cell;
    GlobalArea& g = *f.global;
    if (f.procedure == Procedure::kMain) trace(f, "Create the status bar");
    win::HWND bar = win::CreateWindowExA(0, "msctls_statusbar32", "",
                                         win::WS_CHILD | win::WS_BORDER | win::WS_VISIBLE | 0x10, 0, 0, 0, 0,
                                         f.window, kStatusBarId, g.instance.get(), nullptr);
    c.status_bar.set(bar);
    g.status_bar.set(bar);
    if (bar == 0) return;
    win::RECT r{};
    if (height == StatusHeight::kWindow)
        win::GetWindowRect(bar, &r);
    else
        win::GetClientRect(bar, &r);
    g.status_bar_height.set(r.bottom.get() - r.top.get());
}

// The bar goes to the bottom edge of the client area. The MDI frame gives it
// the whole client height, the main window the bar's own; the bar keeps its
// own height either way.
void move_status_bar(Frame& f) {
    win::HWND bar = f.cell->status_bar.get();
    if (bar == 0) return;
    win::RECT client{};
    win::GetClientRect(f.window, &client);
    int32_t height = f.global->status_bar_height.get();
    int32_t given = f.procedure == Procedure::kMdiFrame ? client.bottom.get() : height;
    win::MoveWindow(bar, 0, client.bottom.get() - height, client.right.get(), given, 1);
}

bool has_status_cells(const Frame& f) {
    return f.cell->status_bar.get() != 0 && f.header().status_cell_count.get() > 0;
}

void allocate_status_cells(Frame& f, std::string_view trace_text) {
    Cell& c = *f.cell;
    std::span<const panel::StatusBarCell> table = status_table(f);
    if (table.empty()) return;
    for (I16& slot : c.status_slots) slot.set(0);
    trace(f, trace_text);
    std::array<int32_t, kMaxStatusCells> edges{};
    int32_t running = 0;
    int32_t char_width = average_char_width(*f.global);
    std::string panel = std::string(c.panel_name.view()) + std::to_string(c.working_set.get());
    for (size_t k = 0; k < table.size(); ++k) {
        int16_t kind = table[k].kind.get();
        if (kind == 0) {
            edges[k] = -1;
            continue;
        }
        running += int32_t{table[k].width.get()} * char_width;
        edges[k] = running;
        const KindRow* row = kind_row(kind);
        if (row == nullptr) continue;
        auto number = static_cast<int32_t>(k + 1);
        trace(f, row->text, {number, "", "", "", panel});
        if (row->slot >= 0) c.status_slots[row->slot].set(static_cast<int16_t>(number));
    }
    win::SendMessageA(c.status_bar.get(), win::SB_SETPARTS, table.size(), reinterpret_cast<win::LPARAM>(edges.data()));
}

void show_status_message(Frame& f, int16_t kind, std::string_view text) {
    Cell& c = *f.cell;
    panel::Panel1& p1 = f.panel1();
    if (kind == 3) {
        trace(f, "SB:Load persistent text     (Text)", {text});
        std::memcpy(c.status_message.bytes, p1.message.bytes, sizeof c.status_message.bytes);
    }
    int16_t messages = c.status_slots[wm::kSlotMessages].get();
    int16_t with_errors = c.status_slots[wm::kSlotMessagesErrors].get();
    bool shown = c.status_bar.get() != 0 && (messages != 0 || with_errors != 0);
    if (shown && messages != 0) {
        trace(f, "SB:Program message (p) (Text/Cell)", {text, messages});
        set_cell_text(f, messages, text);
    }
    if (shown && with_errors != 0) {
        trace(f, "SB:Program Msg  (pe)  (Text/Cell)", {text, with_errors});
        set_cell_text(f, with_errors, text);
    }
    if (shown) {
        if (kind == 1) win::MessageBeep(0);
        p1.message_kind.fill('\0');
    } else {
        int16_t error = 10;
        std::memcpy(p1.message_kind.bytes, &error, sizeof error);
    }
}

void fill_status_cells(Frame& f) {
    std::span<const panel::StatusBarCell> table = status_table(f);
    if (table.empty()) return;
    trace(f, "SB:Update cell contents");
    Items items = f.items();
    int64_t position = f.header().status_fields_offset.get();
    for (size_t k = 0; k < table.size(); ++k) {
        auto number = static_cast<int>(k + 1);
        std::string_view text_trace;
        std::string text;
        switch (table[k].kind.get()) {
            case 3: text_trace = "SB:Error message      (Text/Cell)"; break;
            case 4: text_trace = "SB:Help message (he)  (Text/Cell)"; break;
            case 6: text_trace = "SB:Field specs  (f)   (Text/Cell)"; break;
            case 10: text_trace = "SB:Language           (Text/Cell)"; break;
            case 15: {
                int64_t width = std::min<int64_t>(table[k].width.get(), kTextArea - 1);
                std::span<unsigned char> field = Items::slice(items.p1, items.size1, position, width);
                if (field.empty()) {
                    trace(f, "SB:Field outside Panel-1 (Pos/Cell)", {static_cast<int32_t>(position), number});
                    continue;
                }
                text = trimmed(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
                position += table[k].width.get();
                text_trace = "SB:Panel-1-fld        (Text/Cell)";
                break;
            }
            default: continue;
        }
        trace(f, text_trace, {text, number});
        set_cell_text(f, number, text);
    }
}

}  // namespace qv::frames
