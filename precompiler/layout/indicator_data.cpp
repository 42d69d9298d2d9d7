// Entry indicator data: for a group whose entries carry presence conditions
// held as indicators, the level-01 item %U<g>EIB with one signed binary
// indicator %U<e>EID (or %U<e>EIDM<a> per alternative) for each, a table
// when the entry lies inside OCCURS levels (at most four). One copy goes to
// the report data (the insertion point at the start of WORKING-STORAGE) and,
// while the second precompiler component is active, one copy with the
// condition texts to that component.
#include <algorithm>
#include <array>

#include "precompiler/layout/page_fit.h"

namespace ybrw::layout {
namespace {
struct IndicatorDepth {
    int16_t level = 0;
    int32_t count = 0;
};
}  // namespace

void FitPhase::indicator_data(char pass) {
    const bool component = pass == '0';
    I32& text = state_handle(component ? FitStateBytes::kComponentIndicatorText : FitStateBytes::kIndicatorText);
    begin_text(text);
    if (component) set_state_byte(FitStateBytes::kSecondComponent, '3');
    label("01  %U");
    number(group_no_);
    more("EIB.");

    // The condition text belongs to the component's copy only: between the
    // item's name and its PICTURE it is no COBOL, so the report data copy
    // never carries it.
    const bool with_condition = component;
    std::array<IndicatorDepth, kDepthLimit> depths{};
    int depth = 0;
    auto item = [&](int16_t entry_no, int16_t alternative, int32_t condition) {
        for (int k = 1; k <= depth; ++k) {
            indicator_name_line(k, entry_no, alternative);
            if (k == depth) break;
            more("G");
            number(k);
            more(" OCCURS ");
            number(depths[size_t(k - 1)].count);
            more(".");
        }
        if (depth == 0) indicator_name_line(1, entry_no, alternative);
        if (with_condition) {
            more(" ");
            stored_part(condition);
        }
        more("%P S9 %C");
        if (depth != 0) {
            more(" OCCURS ");
            number(depths[size_t(depth - 1)].count);
        }
        more(".");
    };

    int walked = 0;
    for (int16_t n = group_.first_entry.get(); n > 0 && n <= entries_.count() && walked++ < entries_.count();) {
        load_entry(n);
        while (depth > 0 && depths[size_t(depth - 1)].level >= entry_.level.get()) --depth;
        if (entry_.repetition_entry.get() != 0 && repetition_.counter_name.get() != 0) {
            int32_t count = repetition_.occurs_maximum.get();
            if (count <= 0) count = entry_.line_entry.get() != 0 ? line_.value_count.get() : 0;
            if (count <= 0) count = entry_.column_count.get();
            if (depth < kDepthLimit) depths[size_t(depth++)] = IndicatorDepth{entry_.level.get(), std::max(count, 1)};
        }
        const char kind = entry_.condition_kind;
        if (kind >= '4' && entry_.occurrence_copy != '2') {
            if (kind == '7' || kind == '8') {
                int guard = 0;
                for (int16_t a = int16_t(entry_.condition.get()); a > 0 && a <= alternatives_.count() &&
                                                                     guard++ < alternatives_.count();
                     ++a) {
                    const PresenceRecord alt = alternatives_.read(a);
                    if (alt.condition_kind > '3') item(n, a, alt.condition.get());
                    if (alt.last != '0') break;
                }
            } else {
                item(n, 0, entry_.condition.get());
            }
        }
        n = entry_.next_level.get() > 1 ? entry_.next_entry.get() : int16_t(0);
    }
    if (component) {
        end_text(text);
    } else {
        // The report data copy goes to the insertion point at the start of
        // WORKING-STORAGE, which places one piece: every group's items are
        // added to that piece (ending the piece here left the next group's
        // items in a piece of their own that was never written).
        text.set(ch_.end_capture());
    }
}

void FitPhase::indicator_name_line(int k, int16_t entry_no, int16_t alternative) {
    line("   ");
    ch_.append_joined(std::string(size_t(k - 1), ' ') + "0" + char('0' + k + 1));
    more("  %U");
    number(entry_no);
    more("EID");
    if (alternative != 0) {
        more("M");
        number(alternative);
    }
}

}  // namespace ybrw::layout
