// The parameter phase YBPHPRM: the first phase of every source program.
//
// It sets up the phase common block and the option block, reads the command
// line through the option parser, settles the target computer, the target
// compiler and the dialect from the file and run block and the environment,
// opens the main work store, records the date and time of the run, runs the
// source input pass, copies the options the later phases need into the
// common and state blocks, and files the five keyword tables in the state
// block. When the input pass suspends itself the phase returns; its next call
// (resume state not 0) goes straight back into the input pass.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "precompiler/frontend/frontend.h"
#include "precompiler/rtlib/rtlib.h"

namespace ybrw::frontend {
namespace {

constexpr int16_t kReleaseNumber = 1372;
constexpr unsigned char kPageLength = 60;
constexpr unsigned char kCtrlen = 80;
constexpr unsigned char kLineWidth = 132;
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;
constexpr unsigned char kEscape = 0x1B;
constexpr size_t kEnvValueChars = 20;

// Working state of the program; the dispatcher's cancel gives it back its
// initial values.
struct WorkingState {
    int32_t parser_status = 0;
    KeywordRequest request{};
};
WorkingState working;

void call_channel(PhaseCommonBlock& common, int16_t code) {
    qv::I16 request;
    request.set(code);
    YBPHSTM(&common, &request);
}

template <typename Table>
void table_operation(Table& table, int16_t operation) {
    qv::I16 op;
    op.set(operation);
    YBPHTAB(&table, &op);
}

// The value of an environment variable in a 20-character field, blank
// padded; empty when it is unset or empty. A longer value is cut.
std::string environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::string field(value, strnlen(value, kEnvValueChars));
    field.resize(kEnvValueChars, ' ');
    for (char& c : field)
        if (c == '\0') c = ' ';
    return field;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Steps 1 to 3: the phase common block for a new source program.
void initialise_common(PhaseCommonBlock& common, char (&group)[16]) {
    std::memset(group, '0', sizeof group);
    group[10] = common.run_options.bytes[10];
    group[11] = common.run_options.bytes[11];
    group[runopt::kLineDelivery] = common.run_options.bytes[runopt::kLineDelivery];

    std::memset(&common, 0, 196);
    common.work_store_handle.set(0);
    common.run_options.bytes[runopt::kLineDelivery] = group[runopt::kLineDelivery];

    common.line_kind.set(1);
    common.literal_delimiter = '\'';
    common.escape_char = kEscape;
    common.token_class.set("0100");
    for (ChannelSlot* slot : {&common.slot1, &common.slot2, &common.slot3}) {
        slot->word4.set(12);
        slot->word8.set(0);
    }
    common.return_code = '0';
    common.layout_state = '0';
    common.run_state = '0';
    common.scanner_state = '0';
    common.last_phase.fill(' ');
    common.next_phase.fill(' ');
    common.component_list.set("RWVLSCPHUX");
}

// Step 6: the option defaults and the file and run block's switches.
void reset_options(OptionBlock& o, FileRunBlock& f) {
    std::memset(&o, '0', 68);
    std::memcpy(o.c290, "010000", 6);
    for (char* c : {&o.listing, &o.switch_w, &o.switch_c, &o.expansion, &o.c15, &o.c22, &o.c33,
                    &o.listing_spacing, &o.stop_after_input, &o.switch_v, &o.c52, &o.c56})
        *c = '1';
    o.component_switches.bytes[0] = '2';
    o.quote_char = '"';
    o.page_length = kPageLength;
    o.sosi = '1';
    o.shift_out = kShiftOut;
    o.shift_in = kShiftIn;
    o.cc_marker = ' ';
    o.mo_text.fill(' ');
    o.line_width = kLineWidth;
    o.ctrlen = kCtrlen;
    std::memset(o.blanks68, ' ', sizeof o.blanks68);
    std::memset(o.zero92, 0, sizeof o.zero92);
    o.comp_digit = '4';
    o.c40 = '2';

    // The routine list switch has no switch of the command-line text; the
    // driver asks for it through the file and run block.
    if (f.routine_copies == '1') o.c61 = '1';
    char target = f.target_compiler;
    std::memset(reinterpret_cast<unsigned char*>(&f) + 4, '0', 28);
    f.target_compiler = target;
}

// Steps 9 and 10: the run option characters.
void set_run_options(PhaseCommonBlock& common, const OptionBlock& o, char (&group)[16]) {
    if (o.expansion != '0') group[runopt::kExpansion] = '1';
    group[0] = o.listing;
    group[1] = o.switch_gx;
    group[2] = o.switch_w;
    group[3] = o.switch_c;
    group[4] = o.monitor_level;
    group[5] = o.c25;
    group[6] = o.c26;
    group[14] = o.c55;
    group[9] = o.c57;
    group[12] = o.c4;
    std::memcpy(common.run_options.bytes, group, sizeof group);

    char* r = common.run_options.bytes;
    r[0] = o.listing == '0' ? '1' : '0';
    r[1] = o.switch_gx != '0' ? '1' : '0';
    r[2] = o.switch_w == '0' ? '1' : '0';
    r[3] = o.switch_c == '0' ? '1' : '0';
    r[runopt::kReportFlag] = '1';
}

// Step 12: settings taken from the file and run block.
void apply_file_run_settings(PhaseCommonBlock& common, PhaseStateBlock& s, OptionBlock& o, FileRunBlock& f) {
    char* fsw = f.component_switches.bytes;
    if (o.autovar != '0' && fsw[3] != '0' && fsw[0] == '0') fsw[2] = '1';
    if (o.switch_v == '0' && fsw[0] == '0') s.w228.set(3);
    s.fg_digit = f.fg_default;
    o.component_switches.bytes[0] = fsw[0];
    for (int i = 1; i < 4; ++i)
        if (fsw[i] != '0') o.component_switches.bytes[i] = '1';
    common.run_options.bytes[runopt::kTraceLevel] = f.monitor_level;
    if (f.switch_s == '1') s.switch_s = s.c305 = '1';
    if (f.switch_d == '1') s.switch_d = '1';
    if (f.switch_i == '1') s.switch_i = '2';
    s.target_kind = f.target_compiler;
    s.cm_digit = f.cm_digit;
    if (s.target_kind == '2') s.c305 = '1';
    char& expansion = common.run_options.bytes[runopt::kExpansion];
    if (expansion != '0') expansion = s.target_kind;
    if (s.target_kind != '2') s.c281 = '1';
    s.usage_digit = '4';
    if (s.target_kind == '3') s.generation_setting.set(-1);
}

// Steps 13 and 14: the dialect and the target computer from the environment.
void apply_environment(PhaseStateBlock& s, FileRunBlock& f) {
    std::string dialect = environment_value("TQ2$PR");
    if (starts_with(dialect, "ICL")) f.dialect = dialect[3] == 'O' ? '2' : '1';

    std::string value = environment_value("ZEL$XC");
    if (value.empty()) return;
    if (value[0] == 'P') {
        value[0] = 'I';
        s.target_kind = '1';
        s.object_computer.set(value);
    } else if (starts_with(value, "IBM-PC")) {
        s.object_computer.set(value);
    } else if (value == "IBM-370/2           ") {
        s.target_kind = '0';
        s.source_computer.set("IBM-370");
        s.level_char = '1';
        s.c305 = '1';
        s.object_computer.set("IBM-370");
    } else if (starts_with(value, "ICL-")) {
        s.target_kind = '0';
        s.source_computer.set(std::string_view(value).substr(0, 16));
        s.c448 = '2';
        s.generation_setting.set(-2);
        s.object_computer.set(value);
    } else {
        s.target_kind = '0';
        s.source_computer.set("IBM-370");
        s.object_computer.set(value);
    }
}

// Step 19: the run date DDMMYY and time HHMMSS as numbers.
void record_date_and_time(PhaseStateBlock& s) {
    std::tm local = zeltq2rt::run_clock();
    s.run_date.set(local.tm_mday * 10000 + (local.tm_mon + 1) * 100 + local.tm_year % 100);
    s.run_time.set(local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
    s.escape_sequence[0] = kEscape;
    s.escape_sequence[1] = 'A';
    s.escape_sequence[2] = '*';
}

// Steps 23 to 28: what the later phases take from the options once the
// source's directives have had their say.
void copy_options_after_pass(PhaseCommonBlock& common, PhaseStateBlock& s, const OptionBlock& o, FileRunBlock& f,
                             ReportParamBlock& report_params) {
    common.run_options.bytes[5] = '2';
    s.level_char = '3';
    for (int i = 0; i < 4; ++i) {
        char file_switch = f.component_switches.bytes[i];
        char option_switch = o.component_switches.bytes[i];
        s.component_switches.bytes[i] = option_switch < file_switch ? option_switch : file_switch;
    }
    if (o.switch_v == '0') common.run_options.bytes[runopt::kReportFlag] = '0';
    common.literal_delimiter = o.quote_char;
    s.c281 = o.c56;
    s.ans68 = o.ans68;
    s.autovar = o.autovar;
    s.fg_digit = o.fg_digit;
    s.c307 = o.c61;
    s.usage_digit = o.comp_digit;
    s.c485 = o.c7;
    s.c481 = o.c52;
    s.c483 = o.c9;
    s.mo_text = o.mo_text;
    s.oldval = o.oldval;
    f.expansion = o.expansion;
    int16_t ctrlen = byte_count(o.ctrlen);
    s.ctrlen.set(ctrlen);
    report_params.ctrlen_default.set(ctrlen);
    common.shift_out = o.shift_out;
    common.shift_in = o.shift_in;
}

// Files one keyword table. The table is emptied first: the state block
// lasts for the whole run, and each source program loads its tables afresh
// (with its own switches and its own long-keyword text).
template <typename Table, typename Fill>
void load_table(PhaseCommonBlock& common, Table& table, int16_t function, bool wanted, Fill fill) {
    table.header.record_length.set(static_cast<int16_t>(sizeof table.record));
    if (table.header.count.get() != 0) table_operation(table, ybtab::kEmpty);
    if (!wanted) return;

    KeywordRequest& request = working.request;
    request.function.set(function);
    for (;;) {
        next_keyword(request);
        if (request.more == '0') return;
        std::memset(&table.record, 0, sizeof table.record);
        std::memcpy(table.record.key, request.key, sizeof request.key);
        table.record.long_word_position.set(0);
        if (request.long_word != '0') {
            table.record.long_word_position = common.resume_point();
            common.text_field = request.word;
            call_channel(common, ybstm::kAppendWord);
        }
        fill(table.record, request);
        table_operation(table, ybtab::kAppendKeyed);
    }
}

// Step 29: the five keyword tables, with the words longer than 8 characters
// gathered in one stored text.
void load_keyword_tables(PhaseCommonBlock& common, PhaseStateBlock& s) {
    // The input pass leaves the resume point of the expanded source at
    // common +116; the stored-text appends below use the same field for
    // their position. Keep the input pass's value for the phases after.
    qv::I32 resume_point = common.resume_point();

    // The previous source program of the run left its long keywords in a
    // stored text of its own: release it and start it afresh under the same
    // handle, so that a run of many programs does not pile up texts nobody
    // reads (its tables are emptied below). The first program starts a new
    // one.
    int32_t previous_text = s.long_keyword_text.get();
    if (previous_text != 0) {
        common.number_field().set(previous_text);
        call_channel(common, ybstm::kRelease);
    }
    common.number_field().set(previous_text != 0 ? previous_text : 1);
    call_channel(common, ybstm::kCapture);
    s.long_keyword_text = common.number_field();

    KeywordRequest& request = working.request;
    request.more = '0';
    const char* sw = s.component_switches.bytes;
    load_table(common, s.reserved_words, 1, sw[0] != '0' || sw[1] != '0',
               [](ReservedWordRecord& record, const KeywordRequest& entry) {
                   record.class_code = entry.code;
                   record.flag = entry.flag;
               });
    load_table(common, s.verbs, 2, true, [](KeywordRecord&, const KeywordRequest&) {});
    load_table(common, s.scope_words, 3, sw[2] != '0', [](KeywordRecord&, const KeywordRequest&) {});
    load_table(common, s.report_verbs, 4, true, [sw](ReportVerbRecord& record, const KeywordRequest& entry) {
        int16_t code = entry.code.get();
        const char* tag = "  ";
        if (code == 1 && sw[0] != '0') tag = "RR";
        if (code == 2 && sw[1] != '0') tag = "VR";
        if (code == 3 && sw[3] != '0') tag = "PP";
        record.component_tag.set(tag);
    });
    load_table(common, s.fd_words, 5, true, [](KeywordRecord&, const KeywordRequest&) {});

    call_channel(common, ybstm::kEndCapture);
    common.resume_point() = resume_point;
}

}  // namespace

void cancel_parameter_phase() { working = WorkingState{}; }

void run_parameter_phase(PhaseCommonBlock& common, PhaseStateBlock& s, CommandLineParameter& command_line,
                         FileRunBlock& f, OptionBlock& o, ReportParamBlock& report_params) {
    if (f.resume_state == 0) {
        // A new source program: the main work store of the previous one
        // (its whole expanded source) is read by no one any more.
        if (common.work_store_handle.get() != 0) hp_close(&common.work_store_handle);
        char group[16];
        initialise_common(common, group);

        s.source_computer.set("IBM-PC");
        s.object_computer.set("IBM-PC");
        s.release_number.set(kReleaseNumber);
        s.c481 = '1';
        s.c285 = '0';
        s.generation_setting.set(-1);
        s.w214.set(2);
        s.w228.set(0);
        s.c276 = '1';

        reset_options(o, f);
        working.parser_status = opt::kParse;
        parse_command_line(command_line, o, f, working.parser_status);
        s.c448 = '1';
        s.level_char = '3';

        set_run_options(common, o, group);
        common.shift_out = o.shift_out;
        common.shift_in = o.shift_in;

        apply_file_run_settings(common, s, o, f);
        apply_environment(s, f);
        if (s.target_kind == '2') s.level_char = '1';
        f.level_copy = s.level_char;

        if (working.parser_status != opt::kOk) common.return_code = '8';
        qv::I16 level;
        level.set(static_cast<int16_t>(o.monitor_level >= '0' && o.monitor_level <= '9' ? o.monitor_level - '0' : 0));
        hp_monit(&level);
        common.work_store_handle.set(0);
        hp_open(&common.work_store_handle, common.store_open_parameter);

        int16_t mask = 0;
        for (int i = 0; i < 4; ++i)
            if (s.component_switches.bytes[i] != '0') mask = static_cast<int16_t>(mask | (1 << i));
        s.component_mask.set(mask);
        record_date_and_time(s);

        if (common.return_code == '0') YBPHSGB__START(&s, &o, &f);
        if (o.expansion == '0' && s.component_switches.bytes[3] != '0') o.expansion = '2';
    }

    // A refused command line ends the run here: the names it gave may not be
    // the ones meant, so no file is read or written under them. The source
    // counts as not opened (resume state 9), which leaves no intermediate
    // file behind either.
    if (working.parser_status != opt::kOk) {
        f.resume_state = 9;
        return;
    }

    // The input pass, called again at once while it asks for it.
    do {
        phase_programs().input_pass(common, o, f);
    } while (f.resume_state == 1);
    if (f.resume_state != 0) return;
    if (o.stop_after_input == '0') return;

    copy_options_after_pass(common, s, o, f, report_params);
    load_keyword_tables(common, s);
    if (common.run_options.bytes[runopt::kTraceLevel] != '0') console().line("PRM:ENDED");
}

}  // namespace ybrw::frontend

extern "C" int YBPHPRM(void* common, void* state, void* command_line, void* file_run, void* options,
                       void* report_params) {
    ybrw::frontend::run_parameter_phase(
        qv::record_at<ybrw::PhaseCommonBlock>(common), qv::record_at<ybrw::PhaseStateBlock>(state),
        qv::record_at<ybrw::CommandLineParameter>(command_line), qv::record_at<ybrw::FileRunBlock>(file_run),
        qv::record_at<ybrw::OptionBlock>(options), qv::record_at<ybrw::ReportParamBlock>(report_params));
    return 0;
}
