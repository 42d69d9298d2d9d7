// The panel generator's person while the program works: a popup of text
// fields (edits and multi-line edits) with a panel timer of a drawn mode
// and interval one second, and a person who types into each field in turn,
// a few words at a time, with the timer's second passing between the words.
// The program answers each timer event as a clock or a poll does: a Display
// again, or a Display/Return (it is busy; the person's next words go ahead
// into the queue) and then a Display. Checked at each call: the event is the
// timer's exactly when the timer can fire (mode "1" after the person's input,
// "2" each Display, "3" once, from the window's creation), each field left
// gives the program the words typed into it, and the field being typed in
// loses none of them: OK brings every field's whole text, and nothing after
// it comes that the person did not cause.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/common/panel_records.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/support/panel_builder.h"

namespace qvtest::panel_gen::meanwhile {

// One call of the program and what it must bring back.
struct Call {
    int16_t request = 0;
    int16_t event = 0;
    std::vector<std::string> values;  // per field, blank-padded to its length
    size_t ahead = 0;                 // the person's steps taken while the program is busy, before the call
};

struct Field {
    bool multi_line = false;
    int16_t length = 0;
    std::string typed;  // the whole text the person types
};

struct Program {
    uint64_t seed = 0;
    char mode = '2';
    std::vector<Field> fields;
    std::string script;  // one step a line
    std::vector<Call> calls;
    std::string log;
};

inline std::string padded(const std::string& text, int16_t length) {
    return (text + std::string(static_cast<size_t>(length), ' ')).substr(0, static_cast<size_t>(length));
}

inline Program generate_meanwhile(uint64_t seed) {
    using namespace qv::panel;
    std::mt19937_64 rng(seed * 0x2545F4914F6CDD1Dull + 11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    // Two words beyond ASCII: their characters take two and three bytes of a field.
    static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over",
                                         "lazy", "dog", "a", "12", "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac" "5"};
    Program p;
    p.seed = seed;
    p.mode = static_cast<char>('1' + pick(3));
    const int count = 1 + pick(3);
    for (int i = 0; i < count; ++i) {
        Field f;
        f.multi_line = pick(2) == 1;
        f.length = static_cast<int16_t>(f.multi_line ? 60 : 30);
        p.fields.push_back(f);
    }
    p.log = std::string("timer mode ") + p.mode + "\n";
    std::vector<std::string> left(p.fields.size());  // what each field left has given the program
    auto values = [&] {
        std::vector<std::string> v;
        for (size_t i = 0; i < p.fields.size(); ++i) v.push_back(padded(left[i], p.fields[i].length));
        return v;
    };
    p.calls.push_back({kActionDisplay, 0, {}, 0});
    // Mode "3" runs from the window's creation to its first event.
    bool once_left = p.mode == '3';
    std::vector<std::string> steps;
    for (size_t i = 0; i < p.fields.size(); ++i) {
        Field& f = p.fields[i];
        steps.push_back("click " + std::to_string(101 + i));
        if (i > 0) left[i - 1] = p.fields[i - 1].typed;
        const int words = 2 + pick(4);
        for (int w = 0; w < words; ++w) {
            std::string word = std::string(kWords[pick(static_cast<int>(std::size(kWords)))]) + " ";
            if (f.typed.size() + word.size() > static_cast<size_t>(f.length)) break;
            f.typed += word;
            steps.push_back("text \"" + word + "\"");
            if (pick(2) == 0) continue;
            // The timer's second passes.
            steps.push_back("wait 1000");
            if (p.mode == '3' && !once_left) continue;
            once_left = false;
            Call& timed = p.calls.back();
            timed.event = kEventTimer;
            timed.values = values();
            p.log += "the timer fires after \"" + f.typed + "\" in field " + std::to_string(i + 1) + "\n";
            const bool busy = pick(3) == 0;
            if (busy) {
                p.calls.push_back({kActionDisplayReturn, 0, values(), 0});
                p.log += "program: Display/Return, then Display\n";
            } else {
                p.log += "program: Display\n";
            }
            p.calls.push_back({kActionDisplay, 0, {}, 0});
            // Busy, the program meets the person's next step (the step after
            // this wait) ahead of its Display: taken while it does not wait.
            if (busy) p.calls.back().ahead = steps.size();
        }
    }
    steps.push_back("click " + std::to_string(101 + p.fields.size()));
    left.back() = p.fields.back().typed;
    p.calls.back().event = 77;
    p.calls.back().values = values();
    // Nothing comes after OK that the person did not cause: with the
    // script at its end only the timer's second passes, and only a timer
    // a Display starts gives its event.
    p.calls.push_back({kActionDisplay, static_cast<int16_t>(p.mode == '3' ? 0 : kEventTimer), values(), 0});
    // A step taken ahead is a word only: a click or a wait waits for the program.
    for (Call& c : p.calls)
        c.ahead = c.ahead != 0 && c.ahead < steps.size() && steps[c.ahead].rfind("text ", 0) == 0 ? 1 : 0;
    for (const std::string& s : steps) p.script += s + "\n";
    return p;
}

// The popup NOW: the fields (ids 101 ...), then OK (77), with the timer.
inline BuiltPanel build_meanwhile(const Program& p) {
    using namespace qv::panel;
    PanelBuilder b("NOW", kPanelPopup);
    const int rows = static_cast<int>(p.fields.size());
    b.title({"Now"}).working_set(1).window(10, 10, 220, 40 + 36 * rows).fields(static_cast<int16_t>(rows));
    b.timer(p.mode, 1);
    int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    int y = 6;
    for (size_t i = 0; i < p.fields.size(); ++i) {
        const Field& f = p.fields[i];
        const int height = f.multi_line ? 30 : 12;
        b.add_control({.type = f.multi_line ? kControlMultiLine : kControlEdit, .field_number = static_cast<int16_t>(i + 1),
                       .x = 10, .y = y, .width = 150, .height = height,
                       .style = kTabStop | kBorder | (f.multi_line ? 0x0004 : 0), .value_length = f.length,
                       .format_kind = 'A', .options = 0x0080});
        y += height + 6;
    }
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 170, .y = y,
                   .width = 40, .height = 14, .style = kTabStop},
                  {"OK"});
    return b.build();
}

}  // namespace qvtest::panel_gen::meanwhile
