// PanelBuilder: lays out the four panel items of a described panel (see
// panel_builder.h for the layout rules the tests rely on).
#include "tests/support/panel_builder.h"

#include "runtime/common/list_view_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace qvtest {
namespace {

using namespace qv::panel;
using Bytes = std::vector<unsigned char>;

constexpr int32_t kHeader = static_cast<int32_t>(sizeof(Panel2Header));
// The lowest offset at which the tables of a layout-6 panel may start; build() takes it as the
// default and refuses a smaller one.
constexpr int32_t kLayout6Body = kHeader + 40;
constexpr int32_t kPanel4Head = static_cast<int32_t>(sizeof(Panel4));

// Adds the record's bytes in memory just as they are, so the record type itself must have the
// exact size and byte order of the table entry.
template <typename Record>
void append(Bytes& bytes, const Record& record) {
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    bytes.insert(bytes.end(), p, p + sizeof record);
}

// The layout-6 and layout-7 forms of a layout-8 definition: the offsets lose
// the growth the conversion adds, the fields the newer layouts inserted are
// cut out again.
Bytes older_form(Bytes d, int layout, int16_t release) {
    // The growth is the number of header bytes cut below: 12 for layout 7, and 12 + 24 + 44 + 42 =
    // 122 for layout 6. The cuts lie before the tables, so every offset into the tables drops by
    // the same amount.
    const int32_t growth = layout == 7 ? 12 : 122;
    // Read before the loop over the header's offsets, which may lower the stored table offset
    // while the entries still stand at their old place.
    const int32_t masks = get_at<int32_t>(d, offsetof(Panel2Header, mask_table));
    const int16_t mask_count = get_at<int16_t>(d, offsetof(Panel2Header, mask_count));
    for (int i = 0; masks > 0 && i < mask_count; ++i) {
        const size_t at = static_cast<size_t>(masks) + 6 * i;
        // Mask entries hold positions within Panel-2 itself, so they move too: 701 becomes 689 in
        // layout 7. The string entries count from the text area of Panel-1 and stay as they are.
        put_at<int32_t>(d, at, get_at<int32_t>(d, at) - growth);
    }
    for (int k = 0; k < kSubTableOffsetCount; ++k) {
        const size_t at = kSubTableOffsetFirst + 4 * k;
        const int32_t v = get_at<int32_t>(d, at);
        // Zero stands for a table that is absent and must stay zero.
        if (v > 0) put_at<int32_t>(d, at, v - growth);
    }
    const auto cut = [&d](size_t from, size_t to) { d.erase(d.begin() + from, d.begin() + to); };
    if (layout == 7) {
        cut(12, 24);
        put_at<int16_t>(d, 0, -7);
    } else {
        // Taken out first, because the release overwrites this field below and the version moves
        // to the first word.
        const int16_t version = get_at<int16_t>(d, offsetof(Panel2Header, panel_version));
        if (version <= -7) throw std::invalid_argument("a layout-6 panel keeps its version in its first word: above -7");
        // These ranges are layout-8 offsets of the bytes about to be cut. Anything but zero there
        // would be lost without notice, so the build stops instead.
        for (auto [from, to] : {std::pair{52, 76}, std::pair{144, 188}, std::pair{264, 306}}) {
            if (std::any_of(d.begin() + from, d.begin() + to, [](unsigned char b) { return b != 0; })) {
                throw std::invalid_argument("the panel uses fields that layout 6 does not have");
            }
        }
        // Has to come before the cuts, since offsetof gives the place in the uncut header.
        put_at<int16_t>(d, offsetof(Panel2Header, panel_version), release);  // old offset 108
        // The cuts run from the back to the front, so that the offsets of those still to come
        // remain valid.
        cut(264, 306);
        cut(144, 188);
        cut(52, 76);
        cut(12, 24);
        put_at<int16_t>(d, 0, version);
    }
    // The total length must shrink with the cuts, because reference_pack() reads it to find the
    // end of its input.
    put_at<uint32_t>(d, 2, static_cast<uint32_t>(d.size()));
    return d;
}

}  // namespace

const Panel1& BuiltPanel::control_record() const { return qv::record_at<Panel1>(panel1.data()); }
// The reference looks into the bytes of panel1 itself: writing through it changes the item, and it
// dangles once the vector is given new storage.
Panel1& BuiltPanel::control_record() { return qv::record_at<Panel1>(panel1.data()); }

PanelBuilder::PanelBuilder(std::string name, int16_t type, int languages)
    : name_(std::move(name)), type_(type), languages_(languages), strings_(kStringTypeCount) {
    if (languages < 1) throw std::invalid_argument("a panel has at least one language");
    // The title table starts with its one entry, so that title() can replace it and text() finds
    // it even when no title was given; it then reads as an empty text.
    strings_[kStringWindowTitle - 1].push_back({});
}

PanelBuilder& PanelBuilder::title(const Texts& texts) {
    strings_[kStringWindowTitle - 1][0] = texts;
    return *this;
}
PanelBuilder& PanelBuilder::working_set(int16_t set) { working_set_ = set; return *this; }
PanelBuilder& PanelBuilder::panel_version(int16_t version) { version_ = version; return *this; }
PanelBuilder& PanelBuilder::flags(uint16_t flags) { flags_ = flags; return *this; }
PanelBuilder& PanelBuilder::style(int32_t style, int32_t ex_style) { style_ = style; ex_style_ = ex_style; return *this; }
PanelBuilder& PanelBuilder::max_size(int32_t width, int32_t height) { max_width_ = width; max_height_ = height; return *this; }
PanelBuilder& PanelBuilder::modal(bool modal) { modal_ = modal; return *this; }
PanelBuilder& PanelBuilder::pages(int16_t count) { pages_ = count; return *this; }
PanelBuilder& PanelBuilder::fields(int16_t count) { fields_ = count; return *this; }
PanelBuilder& PanelBuilder::caption_string(int16_t number) { caption_ = number; return *this; }
PanelBuilder& PanelBuilder::design_font(int16_t w, int16_t h) { char_width_ = w; char_height_ = h; return *this; }
PanelBuilder& PanelBuilder::own_menu(int16_t value) { own_menu_ = value; return *this; }
PanelBuilder& PanelBuilder::timer(char mode, int interval) { timer_ = std::pair{mode, interval}; return *this; }
PanelBuilder& PanelBuilder::language(int16_t number) { language_ = number; return *this; }
PanelBuilder& PanelBuilder::window(int32_t x, int32_t y, int32_t width, int32_t height) {
    x_ = x; y_ = y; width_ = width; height_ = height;
    return *this;
}
PanelBuilder& PanelBuilder::sign_characters(const std::string& six) {
    // build() copies the sign characters to the start of Panel-3 without checking their length
    // again.
    if (six.size() != 6) throw std::invalid_argument("sign characters are six bytes");
    signs_ = six;
    return *this;
}
PanelBuilder& PanelBuilder::item_lengths(std::optional<int32_t> panel1, std::optional<int32_t> panel3,
                                         std::optional<int32_t> panel4) {
    // A given length replaces only the number in the Panel-2 header; the items are built at their
    // usual size. An empty value lets build() compute the length.
    panel1_length_ = panel1; panel3_length_ = panel3; panel4_length_ = panel4;
    return *this;
}

int PanelBuilder::add_string(int16_t type, const Texts& texts) {
    if (type < 1 || type > kStringTypeCount) throw std::invalid_argument("string types are 1 to 8");
    if (type == kStringWindowTitle) throw std::invalid_argument("the title table has one entry: use title()");
    // With three languages, one text or three pass and two are refused. An empty list passes as
    // well and reads as an empty text in each language.
    if (texts.size() > 1 && static_cast<int>(texts.size()) != languages_) {
        throw std::invalid_argument("one text per language, or one for all");
    }
    strings_[type - 1].push_back(texts);
    // Numbers count from 1 within a type, so the size after adding is the number of the new
    // string.
    return static_cast<int>(strings_[type - 1].size());
}

int PanelBuilder::add_control(const ControlSpec& control, const Texts& label) {
    controls_.push_back(control);
    // The label is added in step with the control, so control n has label n as long as no label is
    // added through add_string() directly.
    add_string(kStringControlLabel, label);
    return static_cast<int>(controls_.size());
}

int PanelBuilder::add_menu(const MenuSpec& menu, const Texts& text) {
    // build() copies exactly two bytes of this state into Panel-1.
    if (menu.initial_state.size() != 2) throw std::invalid_argument("a menu state field is two characters");
    menus_.push_back(menu);
    add_string(kStringMenuItem, text);
    return static_cast<int>(menus_.size());
}

int PanelBuilder::add_status_cell(uint16_t width, int16_t kind) {
    StatusBarCell cell{};
    cell.width.set(width);
    cell.kind.set(kind);
    cells_.push_back(cell);
    return static_cast<int>(cells_.size());
}

int PanelBuilder::add_mask(const std::string& mask) {
    masks_.push_back(mask);
    return static_cast<int>(masks_.size());
}

int PanelBuilder::string_count(int16_t type) const { return static_cast<int>(strings_.at(type - 1).size()); }

std::string PanelBuilder::text(int16_t type, int number, int language) const {
    // The title has a single entry, so its number is ignored. For other types a number outside 1
    // to string_count() makes at() throw, while an unknown language falls back to the first.
    if (type == kStringWindowTitle) number = 1;
    const Texts& texts = strings_.at(type - 1).at(number - 1);
    if (language < 0 || language >= languages_) language = 0;
    if (texts.empty()) return {};
    return texts.size() == 1 ? texts[0] : texts[language];
}

// Builds Panel-1, Panel-3 and Panel-4 first and Panel-2 last, because the tables and header of
// Panel-2 quote positions in the other three. Panel-2 is first made in layout 8; an older layout
// is then derived from it, and packing comes at the very end.
BuiltPanel PanelBuilder::build(const BuildOptions& options) const {
    if (options.layout < 6 || options.layout > 8) throw std::invalid_argument("layouts 6 to 8 can be built");
    const int32_t body = options.body_offset > 0 ? options.body_offset : (options.layout == 6 ? kLayout6Body : kHeader);
    if (body < kHeader || (options.layout == 6 && body < kLayout6Body)) {
        throw std::invalid_argument("the tables cannot start inside the header");
    }
    BuiltPanel out;

    // ---- Panel-1: fixed part, page states, attributes, state fields, texts, timer.
    int32_t p1 = kPanel1PageStates + pages_;
    // p1 is the running end of Panel-1: each area takes its offset from it and then moves it on.
    // The bytes are allocated only when the whole length is known.
    out.attribute_area = fields_ > 0 ? p1 : 0;
    p1 += kFieldAttributeSize * fields_;
    for (const MenuSpec& menu : menus_) {
        // A menu item without a state field takes no room and is marked -1. If p1 stands at 200
        // and the first and third of three items have fields, they get 200, -1 and 202.
        out.menu_states.push_back(menu.state_field ? p1 : -1);
        if (menu.state_field) p1 += 2;
    }
    int32_t status_fields = 0;
    bool any_status_field = false;
    for (const StatusBarCell& cell : cells_) {
        if (cell.kind.get() != kStatusPanel1Field) continue;
        // Only the first such cell sets the offset; the others follow it directly. Widths of 10
        // and 20 from 200 on leave the offset at 200 and p1 at 230.
        if (!any_status_field) status_fields = p1;
        any_status_field = true;
        p1 += cell.width.get();
    }
    out.text_area = p1;
    std::string text_bytes;
    std::vector<StringEntry> entries;   // language by language, type by type
    int32_t per_language = 0;
    for (int16_t t = 1; t <= kStringTypeCount; ++t) per_language += string_count(t);
    // One language's strings are complete before the next begins, so a string's entry for the next
    // language lies per_language entries further on. With 4 strings per language, entry 2 has its
    // second-language form at entry 6.
    for (int lang = 0; lang < languages_; ++lang) {
        for (int16_t t = 1; t <= kStringTypeCount; ++t) {
            for (int n = 1; n <= string_count(t); ++n) {
                const std::string s = text(t, n, lang);
                if (s.size() > static_cast<size_t>(kMaxStringLength)) throw std::invalid_argument("text too long");
                StringEntry e{};
                // Empty texts point at the start, so that the farthest entry
                // is always one with text.
                e.offset.set(s.empty() ? 0 : static_cast<uint32_t>(text_bytes.size()));
                e.length.set(static_cast<int16_t>(s.size()));
                entries.push_back(e);
                text_bytes += s;
            }
        }
    }
    p1 += static_cast<int32_t>(text_bytes.size());
    // Kept apart from p1, which may still grow by the timer field: this is the Panel-1 length the
    // header gives when there is no timer.
    const int32_t panel1_end_of_texts = p1;
    out.timer_field = timer_ ? p1 : 0;
    if (timer_) p1 += sizeof(PanelTimerField);

    // Spaces are the default content; page states and field attributes are then set to binary
    // zeros.
    out.panel1.assign(static_cast<size_t>(p1), ' ');
    std::memset(out.panel1.data() + kPanel1PageStates, 0, static_cast<size_t>(pages_));
    // A view into panel1, which must not change its size from here on.
    Panel1& r1 = out.control_record();
    r1.panel_name.set(name_);
    r1.working_set.set(working_set_);
    r1.event.set(0);
    r1.action.set(0);
    r1.event_working_set.set(0);
    r1.window.set(0);
    r1.language.set(language_);
    r1.field.set(0);
    r1.insert_position.set(0);
    r1.message_kind.fill('\0');  // a binary zero: no program message
    r1.window_x.set(x_);
    r1.window_y.set(y_);
    r1.window_width.set(width_);
    r1.window_height.set(height_);
    if (fields_ > 0) std::memset(out.panel1.data() + out.attribute_area, 0, kFieldAttributeSize * fields_);
    for (size_t i = 0; i < menus_.size(); ++i) {
        if (out.menu_states[i] >= 0) std::memcpy(out.panel1.data() + out.menu_states[i], menus_[i].initial_state.data(), 2);
    }
    std::memcpy(out.panel1.data() + out.text_area, text_bytes.data(), text_bytes.size());
    if (timer_) {
        char field[8];
        // The remainder keeps the interval to five digits: mode A with 250 gives A00250, and
        // 123456 would be written as 23456.
        std::snprintf(field, sizeof field, "%c%05d", timer_->first, timer_->second % 100000);
        std::memcpy(out.panel1.data() + out.timer_field, field, sizeof(PanelTimerField));
    }

    // ---- Panel-3 and Panel-4: data areas and values.
    int32_t p3 = kPanel3SignCharacters;
    // Stays 0 when no control has a data area, which the header then turns into a length of 1.
    // Panel-4 is handled the same way through end4.
    int64_t end3 = 0;
    int32_t p4 = kPanel4Head;
    int64_t end4 = 0;
    for (const ControlSpec& c : controls_) {
        const bool has_area = has_panel3_area(c.type);
        out.data_areas.push_back(has_area ? p3 : -1);
        if (has_area) {
            end3 = std::max<int64_t>(end3, int64_t{p3} + c.data_length);
            p3 += c.data_length;
        }
        out.values.push_back(c.value_length > 0 ? p4 : -1);
        if (c.value_length > 0) {
            end4 = std::max<int64_t>(end4, int64_t{p4} + c.value_length);
            p4 += c.value_length;
        }
    }
    out.panel3.assign(static_cast<size_t>(p3), ' ');
    std::memcpy(out.panel3.data(), signs_.data(), kPanel3SignCharacters);
    out.panel4.assign(static_cast<size_t>(p4), ' ');
    qv::record_at<Panel4>(out.panel4.data()).module_handle.set(0);

    // ---- Panel-2, current layout.
    Bytes d(static_cast<size_t>(body), 0);
    std::vector<int32_t> tables(kStringTypeCount, 0);
    {
        int32_t at = static_cast<int32_t>(d.size());
        for (int16_t t = 1; t <= kStringTypeCount; ++t) {
            // Table offsets point at the first language's entries, six bytes each. With a start of
            // 400 and counts of 1, 3, 0 and 2, the first four types get 400, 406, 0 for none, and
            // 424.
            if (string_count(t) > 0) tables[t - 1] = at;
            at += 6 * string_count(t);
        }
        for (const StringEntry& e : entries) append(d, e);
    }
    const int32_t control_table = controls_.empty() ? 0 : static_cast<int32_t>(d.size());
    // Room for the control entries is made first, because the extensions are appended behind them
    // in the same loop. Each entry is filled apart and copied to its place, as appending may move
    // the storage of d.
    d.resize(d.size() + sizeof(ControlEntry) * controls_.size(), 0);
    const int32_t extension_table = static_cast<int32_t>(d.size());
    bool any_extension = false;
    for (size_t i = 0; i < controls_.size(); ++i) {
        const ControlSpec& c = controls_[i];
        ControlEntry e{};
        e.type.set(c.type);
        e.page.set(c.page);
        // Positions count from 1 and 0 means no value, so a value at offset 40 is stored as 41.
        e.data_position.set(c.value_length > 0 ? out.values[i] + 1 : 0);
        e.data_length.set(c.value_length);
        e.field_number.set(c.field_number);
        e.menu_number.set(c.menu_number);
        e.x.set(c.x);
        e.y.set(c.y);
        e.width.set(c.width);
        e.height.set(c.height);
        e.style.set(c.style);
        e.ex_style.set(c.ex_style);
        e.colour1 = c.colour1;
        e.colour2 = c.colour2;
        e.font_number = c.font_number;
        // The high byte goes first whatever the machine's byte order: 0x0102 is stored as 01 02.
        e.options[0] = static_cast<unsigned char>(c.options >> 8);
        e.options[1] = static_cast<unsigned char>(c.options & 0xFF);
        e.format_kind = c.format_kind;
        e.mask_number = c.mask_number;
        if (has_panel3_area(c.type) || !c.extension.empty()) {
            any_extension = true;
            // Counted from the start of the extension table, not of Panel-2. The first extension
            // therefore has offset 0, and one that starts 40 bytes later has 40.
            e.extension_offset.set(static_cast<int32_t>(d.size()) - extension_table);
            if (has_panel3_area(c.type)) {
                // The head tells where the control's data lies in Panel-3, and the caller's own
                // extension bytes follow it. Those bytes must therefore not contain a head of
                // their own.
                ExtensionHead head{};
                head.data_offset.set(out.data_areas[i]);
                head.data_length.set(c.data_length);
                append(d, head);
            }
            d.insert(d.end(), c.extension.begin(), c.extension.end());
        }
        std::memcpy(d.data() + control_table + i * sizeof(ControlEntry), &e, sizeof e);
    }
    const int32_t menu_table = menus_.empty() ? 0 : static_cast<int32_t>(d.size());
    for (size_t i = 0; i < menus_.size(); ++i) {
        const MenuSpec& m = menus_[i];
        MenuEntry e{};
        e.use_mark.set(std::string(1, m.use_mark));
        // The level is a single digit character, so it has to lie between 0 and 9.
        e.level.set(std::string(1, static_cast<char>('0' + m.level)));
        e.event.set(m.event);
        e.accelerator.set(m.accelerator);
        e.flags.set(m.flags);
        e.owner_entry.set(m.owner_entry);
        e.state_position.set(out.menu_states[i] >= 0 ? out.menu_states[i] + 1 : 0);
        append(d, e);
    }
    const int32_t status_table = cells_.empty() ? 0 : static_cast<int32_t>(d.size());
    for (const StatusBarCell& cell : cells_) append(d, cell);
    const int32_t page_flags = pages_ > 0 ? static_cast<int32_t>(d.size()) : 0;
    d.resize(d.size() + 4 * static_cast<size_t>(pages_), 0);
    const int32_t mask_table = masks_.empty() ? 0 : static_cast<int32_t>(d.size());
    // The entries are laid out together first and the mask texts follow, so each entry can take
    // its text's position from the current end of d.
    d.resize(d.size() + 6 * masks_.size(), 0);
    for (size_t i = 0; i < masks_.size(); ++i) {
        StringEntry e{};
        // A position counted from 1 within the whole of Panel-2.
        e.offset.set(static_cast<uint32_t>(d.size() + 1));
        e.length.set(static_cast<int16_t>(masks_[i].size()));
        std::memcpy(d.data() + mask_table + 6 * i, &e, sizeof e);
        d.insert(d.end(), masks_[i].begin(), masks_[i].end());
    }

    // Filled last, when the table offsets and the total length are known. It goes into the zero
    // bytes left at the start of d, which the check of body made large enough.
    Panel2Header h{};
    std::memset(&h, 0, sizeof h);
    h.layout_version.set(kLayoutCurrentWord);
    h.total_length.set(static_cast<uint32_t>(d.size()));
    h.packed_length.set(0);
    h.panel_type.set(type_);
    // With a timer the length reaches to the end of its six-byte field, otherwise to the end of
    // the texts.
    h.panel1_length.set(panel1_length_.value_or(timer_ ? out.timer_field + 6 : panel1_end_of_texts));
    h.panel3_length.set(panel3_length_.value_or(static_cast<int32_t>(std::max<int64_t>(end3, 1))));
    h.panel4_length.set(panel4_length_.value_or(static_cast<int32_t>(std::max<int64_t>(end4, 1))));
    h.timer_offset.set(out.timer_field);
    // This one counts from 1, while the attribute, timer and status field offsets beside it count
    // from 0 and use 0 for none.
    h.text_position.set(out.text_area + 1);
    h.attribute_offset.set(out.attribute_area);
    h.status_fields_offset.set(status_fields);
    h.mask_table.set(mask_table);
    for (int t = 0; t < kStringTypeCount; ++t) h.string_tables[t].set(tables[t]);
    h.control_table.set(control_table);
    h.page_flags.set(page_flags);
    // The offset was taken before it was known whether any control has an extension, so it is
    // dropped here if none has.
    h.extension_table.set(any_extension ? extension_table : 0);
    h.menu_table.set(menu_table);
    h.status_bar_table.set(status_table);
    h.panel_version.set(version_);
    h.panel_flags.set(static_cast<int16_t>(flags_));
    h.language_count.set(static_cast<int16_t>(languages_));
    h.page_count.set(pages_);
    h.control_count.set(static_cast<int16_t>(controls_.size()));
    h.field_count.set(fields_);
    h.mask_count.set(static_cast<int16_t>(masks_.size()));
    h.menu_count.set(static_cast<int16_t>(menus_.size()));
    h.strings_per_language.set(per_language);
    h.string_entries.set(per_language * languages_);
    h.ex_style.set(ex_style_);
    h.style.set(style_);
    h.max_width.set(max_width_);
    h.max_height.set(max_height_);
    h.modal.set(modal_ ? "A" : " ");
    h.caption_string.set(caption_);
    h.design_char_width.set(char_width_);
    h.design_char_height.set(char_height_);
    h.status_cell_count.set(static_cast<int16_t>(cells_.size()));
    h.own_menu.set(own_menu_);
    std::memcpy(d.data(), &h, sizeof h);
    // The kept header describes the layout-8 form, even when panel2 comes out in an older layout
    // or packed.
    out.header = h;

    if (options.layout < 8) {
        // The older forms carry no item lengths: they are computed again.
        std::memset(d.data() + 12, 0, 12);
        d = older_form(std::move(d), options.layout, options.layout6_release);
    }
    out.panel2 = options.packed ? reference_pack(d) : std::move(d);
    return out;
}

// Computes the descriptor and the sizes a list view control needs. With a key of 10 and columns of
// 20 and 5, the columns start at 11 and 31, the text offsets within the record are 20 and 40, and
// the record is 9 + 36 = 45 bytes long.
ListViewLayout list_view_layout(const ListViewSpec& spec) {
    ListViewLayout out;
    qv::listview::Descriptor d;
    std::memset(&d, 0, sizeof d);
    int16_t next = static_cast<int16_t>(1 + spec.key_length);
    for (size_t i = 0; i < spec.columns.size() && i < qv::listview::kMaxColumns; ++i) {
        const ListViewColumnSpec& c = spec.columns[i];
        qv::listview::ColumnDefinition& col = d.columns[i];
        // An offset of 0 puts the column right behind the one before. A given offset also moves
        // those that follow: 50 with a length of 5 puts the next at 55.
        int16_t offset = c.text_offset != 0 ? c.text_offset : next;
        col.text_offset.set(offset);
        col.text_length.set(c.text_length);
        col.format_kind = c.format_kind;
        col.mask_number = c.mask_number;
        col.heading.set(c.heading);
        col.width.set(c.width);
        col.alignment.bytes[0] = c.alignment;
        col.click_event.set(c.click_event);
        next = static_cast<int16_t>(offset + c.text_length);
        out.text_offsets.push_back(static_cast<int16_t>(9 + offset));
    }
    out.record_length = spec.record_length != 0 ? spec.record_length : static_cast<int16_t>(9 + next);
    qv::listview::ExchangeLayout layout{spec.key_length, spec.columns.empty() ? 0 : spec.columns[0].text_length};
    out.buffer = layout.size();
    d.buffer_offset.set(static_cast<int16_t>(out.buffer));
    d.list_max.set(spec.list_max);
    d.record_length.set(out.record_length);
    d.column_count.set(static_cast<int16_t>(spec.columns.size()));
    d.request_event.set(spec.request_event);
    d.start_at_event.set(spec.start_at_event);
    d.label_edit_event.set(spec.label_edit_event);
    d.select_event.set(spec.select_event);
    d.key_length.set(spec.key_length);
    d.ex_style.set(spec.ex_style);
    d.default_mode.bytes[0] = spec.default_mode;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&d);
    // The first eight bytes are left out, because build() writes the ExtensionHead in front of the
    // extension of a control with a Panel-3 area.
    out.extension.assign(bytes + 8, bytes + sizeof d);
    // The data area holds the exchange buffer and then list_max records: a buffer of 200 and 50
    // records of 45 bytes make 2450.
    out.data_length = out.buffer + int32_t{spec.list_max} * out.record_length;
    return out;
}

// Each panel takes four records of equal length, in item order. With records of 1000 bytes,
// Panel-3 of the second panel starts at (4 + 2) * 1000 = 6000.
void write_panel_records(const std::filesystem::path& file, const std::vector<BuiltPanel>& panels, size_t record) {
    std::ofstream out(file, std::ios::binary);
    for (const BuiltPanel& items : panels) {
        for (const std::vector<unsigned char>* item : {&items.panel1, &items.panel2, &items.panel3, &items.panel4}) {
            if (item->size() > record) throw std::runtime_error("panel item longer than its record");
            std::vector<unsigned char> padded = *item;
            padded.resize(record, ' ');
            out.write(reinterpret_cast<const char*>(padded.data()), static_cast<std::streamsize>(padded.size()));
        }
    }
}

void write_panel_records(const std::filesystem::path& file, const BuiltPanel& items, size_t record) {
    write_panel_records(file, std::vector<BuiltPanel>{items}, record);
}

// Packs runs of zero bytes. A count byte below 0x80 stands for that many zeros; 0x80 + n is
// followed by n bytes as they are. The head is copied unpacked, and the total length in it says
// where the input ends.
std::vector<unsigned char> reference_pack(const std::vector<unsigned char>& plain) {
    int16_t word;
    std::memcpy(&word, plain.data(), 2);
    // Layout 8 has the longer head with the item lengths; the first word of both older forms is -7
    // or above.
    const size_t header = word < -7 ? 24 : 12;
    uint32_t total;
    std::memcpy(&total, plain.data() + 2, 4);
    Bytes out(plain.begin(), plain.begin() + header);
    size_t p = header;
    while (true) {
        const size_t remaining = total - p;
        // The last one to three bytes are copied as they are, even when they are zeros: two left
        // over give 82 and the two bytes.
        if (remaining <= 3) {
            if (remaining > 0) {
                out.push_back(static_cast<unsigned char>(0x80 + remaining));
                out.insert(out.end(), plain.begin() + p, plain.begin() + total);
            }
            break;
        }
        // The top bit of the count byte marks copied bytes, which leaves seven bits for the count.
        // A run of 300 zeros becomes 127, 127 and 46.
        const size_t window = std::min<size_t>(remaining, 127);
        auto nul = [&](size_t place) { return plain[p + place - 1] == 0; };  // 1-based place
        if (nul(1) && nul(2) && nul(3)) {
            size_t n = 3;
            while (n < window && nul(n + 1)) ++n;
            out.push_back(static_cast<unsigned char>(n));
            p += n;
            continue;
        }
        size_t n = window;
        // Copied bytes end before the next three zeros in a row; shorter gaps stay inside. 41 00
        // 00 42 00 00 00 gives 84 41 00 00 42, and the last three zeros then fall under the rule
        // for the tail, as 83 00 00 00.
        for (size_t k = 2; k + 2 <= window; ++k) {
            if (nul(k) && nul(k + 1) && nul(k + 2)) {
                n = k - 1;
                break;
            }
        }
        out.push_back(static_cast<unsigned char>(0x80 + n));
        out.insert(out.end(), plain.begin() + p, plain.begin() + p + n);
        p += n;
    }
    // The packed length includes the head, so it can be entered only when the output is complete.
    const auto packed = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + 6, &packed, 4);
    return out;
}

std::string hex(const std::vector<unsigned char>& bytes, size_t from, size_t count) {
    std::string s;
    char b[4];
    // Stops at the end of the bytes, so a range that reaches past it gives a shorter text or none.
    // Each byte is followed by a space, the last one too.
    for (size_t i = from; i < bytes.size() && i < from + count; ++i) {
        std::snprintf(b, sizeof b, "%02X ", bytes[i]);
        s += b;
    }
    return s;
}

}  // namespace qvtest
