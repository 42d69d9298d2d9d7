// The frames' menu bar, built from the menu table of Panel-2: levels opened
// by header entries, items with the event number + 10000 as command, greyed
// and checked from the entries' state fields in Panel-1, texts from the
// panel's menu strings in the current language.
#include <algorithm>
#include <array>
#include <cstring>

#include "qvplat/menu.h"
#include "qvplat/utf8.h"
#include "runtime/frames/frame.h"
#include "runtime/panel/panel_definition.h"

namespace qv::frames {

namespace {

// Levels run from 1 (the bar) to 16.
constexpr int kMaxDepth = 16;
// A failed menu creation is tried this many times in all.
constexpr int kCreateAttempts = 3;
// The text field: 255 characters, the last kept for the NUL.
constexpr size_t kTextField = 255;

struct Level {
    win::HMENU menu = 0;
    int header = 0;          // 1-based position of its header entry
    uint32_t flags = 0;
};

win::HMENU create_menu(Frame& f) {
    win::HMENU menu = win::CreateMenu();
    for (int attempt = 1; attempt < kCreateAttempts && menu == 0; ++attempt) menu = win::CreateMenu();
    if (menu == 0) trace(f, "Menu not created: items lost");
    return menu;
}

class MenuBuilder {
public:
    explicit MenuBuilder(Frame& f) : f_(f), items_(f.items()) {}

    void build() {
        std::span<unsigned char> table = entries();
        levels_[1].menu = create_menu(f_);
        f_.cell->menu.set(levels_[1].menu);
        auto count = static_cast<int>(table.size() / sizeof(panel::MenuEntry));
        for (int p = 1; p <= count; ++p) {
            const auto& e = reinterpret_cast<const panel::MenuEntry*>(table.data())[p - 1];
            if (e.use_mark.bytes[0] != '0') continue;
            int level = e.level.bytes[0] & 0x0F;
            if (level == 0) {
                trace(f_, "Menu entry of level 0 left out (N)", {p});
                continue;
            }
            while (depth_ > level) close_level();
            uint32_t flags = static_cast<uint32_t>(e.flags.get()) | state_flags(e, p);
            if (e.event.get() == 0) {
                if (depth_ >= kMaxDepth) {
                    trace(f_, "Menu deeper than 16 left out  (N)", {p});
                    continue;
                }
                ++depth_;
                levels_[depth_] = Level{create_menu(f_), p, flags};
                continue;
            }
            auto id = static_cast<uintptr_t>(e.event.get() + kMenuCommandBase);
            bool blank = false;
            std::string text = text_of(p, &blank);
            if (blank) continue;
            win::HMENU menu = levels_[depth_].menu;
            if (flags & MF_SEPARATOR) {
                win::AppendMenuA(menu, flags & ~MF_SEPARATOR, id, text.c_str());
                win::AppendMenuA(menu, MF_SEPARATOR, id, text.c_str());
            } else {
                win::AppendMenuA(menu, flags, id, text.c_str());
            }
        }
        while (depth_ > 1) close_level();
    }

private:
    std::span<unsigned char> entries() {
        int16_t count = f_.header().menu_count.get();
        int32_t at = f_.header().menu_table.get();
        if (count <= 0 || at <= 0) return {};
        std::span<unsigned char> table =
            Items::slice(items_.p2, items_.size2, at, int64_t{count} * int64_t{sizeof(panel::MenuEntry)});
        if (table.empty()) trace(f_, "Menu table outside Panel-2 (Off/N)", {at, count});
        return table;
    }

    // MF_GRAYED and MF_CHECKED from the entry's state field, when it lies in Panel-1.
    uint32_t state_flags(const panel::MenuEntry& e, int p) {
        int32_t position = e.state_position.get();
        if (position <= 0) return 0;
        std::span<unsigned char> state = Items::slice(items_.p1, items_.size1, int64_t{position} - 1, 2);
        if (state.empty()) {
            trace(f_, "Menu state outside Panel-1  (N/Pos)", {p, position});
            return 0;
        }
        return (state[0] == 'Y' ? MF_GRAYED : 0) | (state[1] == 'Y' ? MF_CHECKED : 0);
    }

    // The text of string p, cut to the whole characters of 254 bytes;
    // `blank` tells whether all 255 characters of the text field are blanks.
    std::string text_of(int p, bool* blank = nullptr) {
        panel::ByteView p1(items_.p1, items_.size1), p2(items_.p2, items_.size2);
        const int language = f_.global->language.get();
        if (blank != nullptr) {
            panel::fetch_string(language, panel::kStringMenuItem, p, panel::MutableBytes(field_), p1, p2);
            *blank = std::all_of(field_.begin(), field_.end(), [](unsigned char c) { return c == ' '; });
        }
        std::string text = panel::panel_string(language, panel::kStringMenuItem, p, p1, p2);
        text.resize(qvplat::utf8::whole_prefix(text, std::min(text.find('\0'), kTextField - 1)));
        return text;
    }

    // The header's submenu goes into the level below as a popup.
    void close_level() {
        const Level& level = levels_[depth_];
        std::string text = text_of(level.header);
        win::AppendMenuA(levels_[depth_ - 1].menu, level.flags | MF_POPUP, level.menu, text.c_str());
        --depth_;
    }

    Frame& f_;
    Items items_;
    std::array<Level, kMaxDepth + 1> levels_{};
    int depth_ = 1;
    std::array<unsigned char, kTextField> field_{};
};

}  // namespace

void build_menu_bar(Frame& f, std::string_view trace_text) {
    trace(f, trace_text);
    Cell& c = *f.cell;
    if (c.menu.get() != 0) win::DestroyMenu(c.menu.get());
    c.menu.set(0);
    MenuBuilder(f).build();
    f.global->main_menu.set(c.menu.get());
}

void build_default_menu(Frame& f) {
    win::HMENU file = win::CreateMenu();
    win::AppendMenuA(file, 0, panel::kEventAppClose, "&Exit");
    win::HMENU bar = win::CreateMenu();
    f.cell->menu.set(bar);
    win::AppendMenuA(bar, MF_POPUP, file, "&File");
}

}  // namespace qv::frames
