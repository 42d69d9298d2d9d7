// YBPHIPM: the entry of the input pass, its resume states, the next-line
// reader, the record turn and the end of the pass.
#include "precompiler/frontend/input/input_pass.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <malloc.h>
#include <memory>

#include "precompiler/frontend/input/pass.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw::input {

namespace {

// Stage digit of the abort tag: "0" before the first pass, "1" while a pass
// runs, "9" after it has ended.
char g_stage = '0';

}  // namespace

void InputPass::abort_pass(int code) {
    // The caller must not call again into a pass that has failed.
    if (fr) fr->resume_state = 0;
    char tag[8] = {'I', 'P', 'M', g_stage, 'A', 'B', 'C', 'D'};
    int16_t number = int16_t(code);
    YBPHABT(tag, &number);
}

InputPass& pass_state() {
    static InputPass state;
    return state;
}

// Whether a free-format line holds a "*>" comment (outside a literal)
// within its 255 columns, so that what a cut dropped after them is comment.
static bool comment_before_cut(const char line[256]) {
    char quote = 0;
    for (int c = 0; c < 254; ++c) {
        if (quote) {
            if (line[c] == quote) quote = 0;
        } else if (line[c] == '"' || line[c] == '\'') {
            quote = line[c];
        } else if (line[c] == '*' && line[c + 1] == '>') {
            return true;
        }
    }
    return false;
}

int InputPass::new_node() {
    nodes.emplace_back();
    return int(nodes.size() - 1);
}

// The next-line reader: takes the next line from the innermost COPY member,
// or from the main source, through the conditional compilation filter, and
// links its record after the tail.
bool InputPass::pull() {
    // A look-ahead may have read the main source to its end before a COPY
    // member was opened: the member is still read.
    if (source_ended && member_reader.depth() == 0) return false;
    char line[256];
    for (;;) {
        char cont = '0';
        bool member = member_reader.depth() > 0;
        bool end = false;
        if (member) {
            member_reader.read(member_rq, line);
            if (member_rq.status != '0') end = true;
            else if (analyser->format == '0' && member_rq.next_indicator != ' ') cont = '?';
        } else {
            if (main_reader.read(line, reinterpret_cast<unsigned char*>(fr)) != MainSourceReader::kOk) end = true;
            else if (analyser->format == '0' && fr->next_line_indicator != ' ') cont = '?';
        }
        int id = new_node();
        Node& n = nodes[id];
        // The record is made whole in the work record, then kept in the chain.
        LineRecord& r = work;
        r.clear_header();
        if (end) {
            // An end record stands at the last line of its file.
            n.file = member ? member_reader.line_file() : zeltq2rt::kMainSourceFile;
            n.file_line = member ? member_reader.line_number() : main_reader.line_number();
            r.length = kHeaderUnits;
            r.pending = analyser->pending_value;
            if (carried_diag) r.diagnostic = int8_t(carried_diag);
            carried_diag = 0;
            if (member) {
                if (copy_depth() == 1) basis_member = false;
                r.kind = kKindMemberEnd;
            } else {
                r.kind = kKindEnd;
                source_ended = true;
                if (cond.depth() > 0 && r.diagnostic == 0) r.diagnostic = kDiagCondOpen;
                if (opt->end_check != '0' && fr->pp_flag == '0') r.diagnostic = kDiagEndCheck;
            }
        } else {
            char marker = opt->cc_marker;
            if (marker != ' ' && marker != '\0' && analyser->format == '0') {
                int column = 0;
                if (line[7] == marker && line[8] == marker) column = 9;
                else if (line[6] == marker) column = 7;
                if (column) {
                    int d = cond.filter(line, skip, column);
                    if (d) carried_diag = d;
                    nodes.pop_back();
                    continue;
                }
            }
            if (skip != '0') {
                nodes.pop_back();
                continue;
            }
            ++lines_read;
            n.file = member ? member_reader.line_file() : zeltq2rt::kMainSourceFile;
            n.file_line = member ? member_reader.line_number() : main_reader.line_number();
            r.kind = kKindRead;
            r.continuation = cont;
            if (carried_diag) r.diagnostic = int8_t(carried_diag);
            carried_diag = 0;
            if (member) {
                r.origin = copy_depth() > 1 || (copy_depth() == 1 && !basis_member) ? '1' : '0';
                if (suppress_request) {
                    suppress_request = false;
                    if (!levels.empty()) levels.back().suppress = true;
                }
            }
            analyser->analyse(line, r, lines_read);
            bool cut = member ? member_reader.line_cut() : main_reader.line_cut();
            if (cut && analyser->format != '0' && !comment_before_cut(line) && r.diagnostic == 0)
                r.diagnostic = kDiagLineCut;
        }
        nodes.put(n.rec, r);
        for (const Level& l : levels)
            if (l.suppress) n.suppressed = true;
        nodes[tail].next = id;
        tail = id;
        if (!end && nodes[id].rec.exclusion == kExclBasis) {
            // BASIS rewrite: the line stays (listed, not scanned) and an
            // extra record holds "COPY name." for the COPY pass.
            nodes[id].rec.pending = 0;
            nodes[id].rec.kind = kKindStatement;
            basis_member = true;
            int extra = new_node();
            Node& x = nodes[extra];
            x.suppressed = nodes[id].suppressed;
            x.file = nodes[id].file;
            x.file_line = nodes[id].file_line;
            nodes[id].rec.expand(r);
            r.kind = kKindBasisCopy;
            r.exclusion = kExclCode;
            r.pending = analyser->pending_value;
            r.diagnostic = 0;
            int s = r.start_column;
            std::memcpy(r.text + s - 1, "COPY ", 5);
            if (r.end_column && r.col(r.end_column) != '.' && r.end_column < kLastEndColumn) {
                ++r.end_column;
                r.col(r.end_column) = '.';
            }
            r.length = uint8_t(r.needed_units());
            nodes.put(x.rec, r);
            nodes[id].next = extra;
            tail = extra;
        }
        return true;
    }
}

// ------------------------------------------------------------ record turn

// The units a record takes in the store.
static int stored_units(const LineHeader& rec) {
    int units = rec.kind == kKindEnd || rec.kind == kKindMemberEnd ? kHeaderUnits : rec.needed_units();
    return std::clamp(units, kHeaderUnits, kMaxUnits);
}

namespace {

// Lays records out one after the other from a unit of the main work store
// and writes them in runs of up to 64 KB.
class StoreWriter {
public:
    StoreWriter(int16_t handle, uint32_t first_unit) : handle_(handle), run_start_(first_unit * 4) {}
    ~StoreWriter() { flush(); }

    // The record's header (its length and successor set here) and its
    // text up to its units; `last` ends the chain.
    void write(ChainRecord& rec, bool last) {
        int units = stored_units(rec);
        rec.length = uint8_t(units);
        uint32_t following = unit_ + uint32_t(units);
        rec.set_next(last ? 0 : following);
        std::memcpy(rec.next_copy, rec.next, 3);
        size_t bytes = size_t(units) * 4;
        if (used_ + bytes > sizeof run_) flush();
        unsigned char* out = run_ + used_;
        std::memcpy(out, static_cast<const LineHeader*>(&rec), sizeof(LineHeader));
        size_t text_bytes = bytes - sizeof(LineHeader);
        size_t from_text = std::min<size_t>(text_bytes, rec.stored);
        std::memcpy(out + sizeof(LineHeader), rec.text, from_text);
        std::memset(out + sizeof(LineHeader) + from_text, ' ', text_bytes - from_text);
        used_ += bytes;
        unit_ = following;
    }
    // The unit after the last record written.
    uint32_t unit() const { return unit_; }

private:
    int16_t handle_;
    uint32_t run_start_;          // byte position of the run in the store
    uint32_t unit_ = run_start_ / 4;  // unit of the next record
    unsigned char run_[0xFFFC];
    size_t used_ = 0;

    void flush() {
        if (used_ == 0) return;
        uint16_t len = uint16_t(used_);
        hp_write(&handle_, &run_start_, &len, run_);
        run_start_ += uint32_t(used_);
        used_ = 0;
    }
};

}  // namespace

void InputPass::finish() {
    // Give every record its turn in chain order: settle continuation marks,
    // list it and report its diagnostic. The records are stored afterwards,
    // into room made for all of them at once, so that the store grows
    // without a copy; each node goes back to the system with its block and
    // text chunk once stored, so the chain and the store are not held whole
    // at the same time.
    uint32_t units = 1;
    ChainRecord* pending_continuation = nullptr;  // a record whose continuation is still "?"
    for (int id = 0; id >= 0;) {
        Node& n = nodes[id];
        ChainRecord& r = n.rec;
        if (id != 0) {
            bool statement = hidden_kind(r.kind);
            if (pending_continuation && !statement) {
                pending_continuation->continuation = r.fixed() && r.text[0] == '-' ? 'X' : '0';
                pending_continuation = nullptr;
            }
            // Text position: leading blanks of the text are passed over.
            while (r.end_column && r.start_column < r.end_column && r.col(r.start_column) == ' ') {
                ++r.start_column;
                ++r.source_column;
            }
            if (r.end_column && r.start_column == r.end_column && r.col(r.start_column) == ' ') r.end_column = 0;
            if (r.end_column) {
                int end_col = r.source_column + r.end_column - r.start_column;
                if (r.fixed() && end_col > 73) r.source_column = uint8_t(72 - (r.end_column - r.start_column));
                else if (!r.fixed() && end_col > 256) r.source_column = uint8_t(255 - (r.end_column - r.start_column));
            }
            r.pending = 0;
            if (listed_kind(r.kind)) {
                list_line(n);
                if (r.diagnostic) report_diagnostic(r);
            } else if (r.kind == kKindEnd || r.kind == kKindMemberEnd) {
                number_end_record(n);
            } else if (r.diagnostic) {
                report_diagnostic(r);
            }
            if (r.continuation == '?' && !statement) pending_continuation = &r;
        }
        units += uint32_t(stored_units(r));
        nodes.hold(size_t(id));
        id = n.next == 0 ? -1 : n.next;
    }
    // The records, then the end marker (the store's full size).
    int16_t handle = cb->work_store_handle.get();
    uint32_t at = units * 4;
    uint32_t zero = 0;
    uint16_t four = 4;
    zeltq2rt::reserve_store(handle, size_t(at) + four);
    {
        StoreWriter store(handle, 1);
        for (int id = 0; id >= 0;) {
            Node& n = nodes[id];
            bool last = n.next == 0;
            int next = n.next;
            store.write(n.rec, last);
            nodes.let_go(size_t(id));
            id = last ? -1 : next;
        }
        store_pos = store.unit();
    }
    hp_write(&handle, &at, &four, &zero);
    cb->next_free_position.set(int32_t(store_pos));
    cb->slot1.store_handle.set(handle);
    cb->slot2.store_handle.set(handle);
    unsigned char resume[4] = {0, 0, 0, 1};
    std::memcpy(&cb->slot3.value, resume, 4);
}

// ------------------------------------------------------------ the entry

void InputPass::entry(PhaseCommonBlock& common, OptionBlock& option, FileRunBlock& file_run) {
    cb = &common;
    opt = &option;
    fr = &file_run;

    unsigned char& resume = file_run.resume_state;
    char& delivery = common.run_options.bytes[runopt::kLineDelivery];
    auto end_of_pass = [&] {
        main_reader.close();
        if (member_ever_opened) member_reader.check_closed();
        member_reader.reset();
        finish();
        if (option.monitor_level != '0') std::cout << "IPM:ENDED" << std::endl;
        resume = 0;
        g_stage = '9';
        nodes.clear();
        // The chain's memory goes back to the system, not only to the heap:
        // the channel lays the expanded source out next.
        malloc_trim(0);
    };

    if (resume == 3) {
        // Line delivery: the first line read, then one more line of the
        // source per call.
        if (first_line_saved) {
            first_line_saved = false;
            delivery = '2';
            return;
        }
        if (!pull() || nodes[tail].rec.kind == kKindEnd) {
            delivery = '3';
            end_of_pass();
            return;
        }
        delivery = '2';
        resume = 3;
        return;
    }
    if (resume == 1 && analyser) {
        // The turn of every record, the COPY and REPLACE passes first.
        if (option.stop_after_input == '0' && lines_read < 3) {
            common.run_options.bytes[runopt::kExpansion] = '0';
            option.expansion = '0';
            common.run_options.bytes[runopt::kListingOff] = '1';
            if (delivery != '0') {
                first_line_saved = nodes[tail].rec.kind != kKindEnd;
                delivery = '2';
                resume = 3;
                return;
            }
            while (pull()) {}
            end_of_pass();
            return;
        }
        if (option.expansion != '0') {
            run_copy_pass();
            if (replace_pass_needed) run_replace_pass();
        } else {
            while (pull()) {}
        }
        end_of_pass();
        return;
    }

    // Start of a pass.
    g_stage = '1';
    nodes.clear();
    copy_entries.clear();
    replace_entries.clear();
    levels.clear();
    replace_applied = true;
    replace_node = 0;
    member_reader.reset();
    cond.reset();
    skip = '0';
    lines_read = 0;
    carried_diag = 0;
    basis_member = false;
    member_ever_opened = false;
    suppress_request = false;
    first_line_saved = false;
    source_ended = false;
    copy_pass = true;
    analyser_store = std::make_unique<LineAnalyser>(option, file_run);
    analyser = analyser_store.get();
    analyser->reset();
    const char* dirs = std::getenv("COBDIREC");
    if (dirs && *dirs) {
        char text[256];
        std::memset(text, ' ', sizeof text);
        std::memcpy(text, dirs, std::min<size_t>(std::strlen(dirs), sizeof text));
        analyser->directive_text(text, 0);
    }
    analyser->pending_value = option.expansion == '0' ? 0 : 3;
    file_run.pass_area.fill(' ');
    page_length = option.page_length;
    page_break_line = page_length + 2;
    current_line = 999;
    last_printed = 0;
    extra_spacing = option.listing_spacing >= '1' && option.listing_spacing <= '9' ? option.listing_spacing - '1' : 0;
    list_number = 0;
    listed_file = listed_file_line = 0;
    listing_opened = false;
    title_set = false;
    source_depth = 0;
    std::memset(title, ' ', sizeof title);
    std::memcpy(title, "    O r i g i n a l   S o u r c e", 33);
    std::memset(stamp, ' ', sizeof stamp);
    date_compiled = '0';
    date_tries = 0;
    member_mark_state = '0';
    kept_continuation = '0';
    option.stop_after_input = option.component_switches.view() == "0000" ? '0' : '1';
    // The source format the options give; ">>SOURCE FORMAT" lines change it.
    analyser->format = option.source_format == '1' ? '1' : '0';
    // The head record at unit 1.
    int head = new_node();
    nodes[head].rec.length = kHeaderUnits;
    nodes[head].rec.kind = kKindSkip;
    tail = head;

    if (main_reader.open(reinterpret_cast<unsigned char*>(&file_run)) > 8) {
        common.return_code = '8';
        resume = 9;
        return;
    }
    pull();
    resume = 1;
}

}  // namespace ybrw::input

void ybrw::input::run_input_pass(unsigned char* common, unsigned char* option, unsigned char* file_run) {
    pass_state().entry(qv::record_at<PhaseCommonBlock>(common), qv::record_at<OptionBlock>(option),
                       qv::record_at<FileRunBlock>(file_run));
}

extern "C" int YBPHIPM(void* common, void* option, void* file_run) {
    ybrw::input::run_input_pass(static_cast<unsigned char*>(common), static_cast<unsigned char*>(option),
                                static_cast<unsigned char*>(file_run));
    return 0;
}
