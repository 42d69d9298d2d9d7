// Random panels and a person's hand: a program is one panel of controls
// drawn from every kind and style, with the application's values and
// selection marks, and a run of a person's actions drawn at random (clicks,
// keys, typing, menus) with the program's request for each of its calls. The
// model of each control says what an action does to what the control shows,
// what the program gets back and which event it gives; the run checks each
// call against it. Everything follows from the seed.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/panel_builder.h"

namespace qvtest::panel_gen {

// A row of the table: a control kind, its style and the person's action (or
// the program's request, with the control "program").
struct Row {
    std::string control, style, action;
    bool operator<(const Row& o) const {
        return std::tie(control, style, action) < std::tie(o.control, o.style, o.action);
    }
};

// A row that meets a fault being mended elsewhere: drawn only with --pending.
struct PendingRow {
    const char* control;
    const char* style;   // "*": every style
    const char* action;  // "*": every action
    int fault;           // the fault number
    const char* note;
};
const std::vector<PendingRow>& pending_rows();
// The fault that holds back a row, 0 when none.
int pending_fault(const Row& row);

// The table control x style x action: for each row, how many programs drew
// it and how many of those passed.
using RowTable = std::map<Row, std::pair<int, int>>;
void count_rows(RowTable& table, const std::set<Row>& rows, bool passed);
// Prints the table, its total and the rows held back without --pending.
void print_table(const RowTable& table, bool pending);

enum class Kind { edit, check, radio, list, combo, stat, image, button, picker, tree, progress, listview,
                  selector, multiline, frame, longest };

// The kind of panel a program is: a popup, a Base panel in the MAIN window,
// a property sheet of pages, a wizard (gen_panels.h).
enum class Shape { popup, main, sheet, wizard };

// The option bits of a control entry, numbered from 0 at the most
// significant bit (bit 0, the HOT field, is Control::hot).
constexpr uint16_t option_bit(int bit) { return static_cast<uint16_t>(0x8000u >> bit); }
constexpr int kOptHotModified = 1, kOptFullEvent = 2, kOptEntryEvent = 3, kOptKeepContents = 4,
              kOptSelectionEvent = 6, kOptNoAutoskip = 8, kOptBeepFull = 9, kOptHideWhenEmpty = 10,
              kOptImmediateHot = 11, kOptOutputOnly = 12, kOptCapitalise = 13, kOptOvertype = 14;

struct Control {
    Kind kind = Kind::edit;
    std::string name;   // the table's control name
    std::string style;  // the table's style name
    int entry = 0;      // control entry (1-based); the window's id is entry + 100
    int field = 0;      // 0: none
    int page = 1;       // the page of a sheet or wizard that holds it
    int16_t length = 0; // value length
    std::string value;  // the value in Panel-4 as the program has it now

    // Edits.
    unsigned char format = 'A';
    int decimals = 0;
    bool numeric = false;
    bool masked = false;  // a phone template (kind S)
    bool upper = false;   // ES_UPPERCASE
    bool autoskip = true;
    bool context_menu = false;
    bool ctx_menu = false;  // a check box's, list's, tree's or list view's own context menu (gen_context.h)
    std::string text;     // what the edit shows
    bool text_known = true;
    int caret = 0, anchor = 0;
    bool selection_known = false;
    bool typed = false;   // changed by the person since the last read-back
    // Edits of the mask kinds (gen_masks.h): what they show and give
    // follows their format kind and mask.
    bool by_mask = false;
    std::string mask;                // the mask record, "" none
    std::vector<std::string> table;  // a validated edit's allowed values and ranges

    // Check boxes and radio buttons.
    bool three_state = false;
    int group = 0;        // radio group: the entry of its first button

    // List and combo boxes, trees.
    std::vector<std::string> items;
    std::vector<bool> marks;  // the selection bytes in Panel-3
    int multi = 0;            // list box: 0 single, 1 multiple, 2 extended
    int combo_style = 3;      // 1 simple, 2 drop-down, 3 drop-down list
    bool hot_select = false;  // option: a selection change is an event
    int caret_item = -1;      // the list's focus item, -1 unknown
    int anchor_item = -1;     // an extended list's anchor (Shift selects from it), -1 unknown
    int16_t item_length = 8;

    // Date pickers.
    int year = 2024, month = 1, day = 1;
    bool updown = false;
    int part = -1;  // the picker's selected part: 0 month, 1 day, 2 year; -1 unknown

    // Buttons and images: the event of a click.
    int16_t event = 0;

    // HOT fields (option bit 0): leaving the field gives field + 1000.
    bool hot = false;

    // The other option bits (option_bit): an edit's drawn by gen_options.h,
    // those a selector's or multi-line edit's style adds by
    // gen_more_controls.h; an edit's paint status "M" (1 set, 0 clear, -1
    // unknown) and Insert pressed while focused.
    uint16_t options = 0;
    int modified = 0;
    bool insert_pressed = false;

    // List views (gen_listview.h): the records' labels are `items`, the
    // rows the person sees selected `marks`, the focus row `caret_item`.
    bool lv_single = false;       // LVS_SINGLESEL
    bool lv_dates = false;        // column 1 holds a date: a label that is no date is refused
    int lv_anchor = -1;           // the row Shift extends from
    int lv_from = -1, lv_to = -1; // the selection the run time keeps (rows), -1 none
    std::string lv_exchange;      // from-key, to-key and selected value the program has, "" unknown
    std::vector<std::string> lv_records;  // the labels of the program's own records
    int lv_batch = 0;             // records a batch holds when the program loads them in batches, 0: all at once
    char lv_mode = 0;             // the caching mode of a list view loaded in batches (0: the default)
    int lv_top = 0;               // the row shown at the top of a list view loaded in batches
    int lv_lo = 0, lv_hi = 0;     // the first and last record it holds (loaded), rows from 0

    // Selector buttons, multi-line edits, group boxes and lines, trees of
    // two levels (gen_more_controls.h).
    std::string raw_value;       // the application's first value where the control shows another ("" none)
    int line = 0;                // a line's control type (18, 19); 0 a group box
    int tree_events = 0;         // a selection change gives: 0 the click event, 1 the selection event, 2 none
    bool dbl_event = false;      // a double click gives the tree's double-click event (click event + 50)
    bool label_edit = false;     // TVS_EDITLABELS
    std::vector<int> levels;     // each item's level (0, 1); empty for a flat tree
    std::vector<bool> open;      // each item shown open
    bool open_known = true;      // false once an item closed may be shown open again

    bool tab_stop() const;
    bool takes_focus() const;
};

// One call of the program and what it must bring back.
struct Call {
    int16_t event = 0;
    int16_t request = 0;  // qv::panel::kActionDisplay ...
    bool close_first = false;
    // The program loads its list views' records again before the call: the
    // panel is made anew (Close first, or a wizard closed at Finish), and a
    // list view made anew holds none of the records it was given before.
    bool reload = false;
    std::vector<std::string> values;  // per control: its field's value ("" for none)
    std::vector<std::string> marks;   // per control: its list's selection bytes
    std::vector<std::string> exchange; // per control: a list view's exchange selection fields ("" unchecked)
    int beeps = 0;                    // refusals so far
    std::string why;                  // the action that gave the event
    std::string page_states;          // a sheet's: "A" for the page shown, "." for the others; "" unchecked
    std::vector<std::string> texts;   // per control: what its edit shows (kTextUnchecked: unchecked)
    std::vector<std::string> boxes;   // the texts of the message boxes shown so far
    std::vector<std::string> labels;  // per control: a tree's item texts in the program's items ("" unchecked)
    std::vector<std::string> sets;    // per control: a value the program puts before the call ("" none)
    bool on_other = false;            // the program's request on its modal popup over the panel (gen_requests.h)
    // The script's length when the person's steps gave the call's event;
    // npos for a call whose event no step of the person gives (Display/Return).
    size_t script_end = std::string::npos;
    char ctx_state = 0;               // the program writes its context menus' Mark state: 'Y' grayed, 'N' not, 0 as it is
    std::string status = "\x01";       // the text of the status bar's message part ("\x01": unchecked)
    std::vector<std::string> help;    // the help shown so far (gen_help.h)
};
inline const std::string kTextUnchecked = "\x01";

// The keys a popup's or Base panel's program binds (gen_keys.h): Enter as a
// key of its own, OK as the default push button, and F1; and a popup's own
// status bar holding the program's first message.
struct Keys {
    bool drawn = false;
    bool enter = false;           // Enter an accelerator (a key without a menu item)
    bool default_button = false;  // OK the default push button
    int f1 = 0;                   // 0 the help type blank, 1 none (zero bytes), 2 F1 an accelerator
    int status = 0;               // the panel's own status bar, its first call's message kind (2, 3); 0 none
};

// The help a program's MAIN panel names, and what the desktop has for it
// (gen_help.h).
struct Help {
    bool drawn = false;
    std::string type;       // the MAIN panel's help type as written (3 bytes)
    std::string main_name;  // the MAIN panel's name: the base name of its help files
    std::string folder;     // the help folder's name; the help address for "URL"
    std::vector<std::string> files;  // the help files made in the folder (at times with lower-case letters)
    int handler = 0;        // the desktop's application for pages: 0 none, 1 "%u", 2 "%f", 3 no field code
};

struct Program {
    uint64_t seed = 0;
    Shape shape = Shape::popup;
    int pages = 1;
    std::vector<Control> controls;
    std::string script;  // the scripted user's steps, with marks (resolve_marks)
    std::vector<Call> calls;
    std::set<Row> rows;
    std::string log;     // the actions, one a line, for a failure's report
    bool context_menu = false;
    std::string popup_answers;  // the person's answers to the context menus, one a line, in the order they open
    bool default_menu = false;  // the panel's own context menu (gen_context.h)
    bool over = false;   // the program shows its modal popup over the panel now and then
    // A program that runs as a single copy: at the display the person starts
    // a second copy once, between two calls (gen_second_copy.h).
    bool single_copy = false;
    Keys keys;
    Help help;
};

// The MAIN panel's name of a single-copy program: its own for each seed, as
// the programs of one run share a process, which keeps holding what marks a
// copy running.
inline std::string single_copy_main(uint64_t seed) { return "ONE" + std::to_string(seed % 100000); }

// `at_display`: a program for a person at the real display, whose steps run
// on while the program is between calls (the person's input waits in the
// queue until the program waits again, for the panel made anew too): right
// clicks only where a context menu answers them, a pause before a press where
// the last press was, and Enter in a message box.
Program generate(uint64_t seed, bool pending, bool at_display = false);
BuiltPanel build(const Program& program);
// The program's modal popup over the panel: OVER, with the push button Go
// (99, id 101).
BuiltPanel build_over();
// The script with its marks made points of the shown panel: {I id n} a point
// inside item n of list box or tree `id`, {E id} the right end of edit
// `id`, {P id n xHEX} the point before character n of the text HEX (in hex:
// the model's text) in edit `id`, {U id} the up arrow of picker `id`, {S id}
// the screen point at the middle of control `id` (clicked where it is, shown
// or not), {V id n} the up (0) or down (1) arrow of list `id`'s vertical
// scroll bar, {N k p} the middle of line k (0-based) of page p, whether the
// page is shown yet or not.
std::string resolve_marks(const std::string& script, uint32_t window);
// The program's part before its call `next` (0-based): before a Display
// that follows its Close it loads its list views' records again.
void before_call(const Program& program, BuiltPanel& items, size_t next);
// The program's part after a call that gave `event`: it keeps a label edited
// in a list view it loads in batches, and answers the list's record request
// with a batch from its table (true: the program calls Display again at
// once; `asked` names the request).
bool answer_records(const Program& program, BuiltPanel& items, int16_t event, std::string& asked);
// Where a list view's selection fields lie in its data area, and how long they are.
size_t listview_selection_offset();
// A tree's item texts in the program's items, each its text length.
std::string tree_labels(const BuiltPanel& items, const Control& c);
// The labels shown tree `id` of the panel shows, one a line in the order of
// the program's items; "?" when the tree is not shown.
std::string tree_shown_labels(uint32_t panel, int id);


}  // namespace qvtest::panel_gen
