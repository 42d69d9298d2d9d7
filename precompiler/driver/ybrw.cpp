// ybrw: the command-line driver of the precompiler. It owns the seven phase
// blocks of a run, hands the command-line text to the first phase module,
// calls the phase modules by name (loaded from the folder of the run-time
// library) in the order the phase codes ask, and ends with an exit status
// that says whether the run was clean:
//   0 clean (no diagnostic of severity E or S, return code "0" or "4")
//   1 errors in the source or on the command line (return code above "4")
//   2 the driver's own options are wrong, or a file cannot be written
//   3 the run was aborted (by the library or a phase)
//   4 a phase module this build does not hold was asked for; what the run
//     had made so far (the listing, the generated source) is written
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "precompiler/common/phase_blocks.h"
#include "precompiler/rtlib/rtlib.h"

namespace {

constexpr int kClean = 0, kSourceErrors = 1, kUsage = 2, kMissingModule = 4;
constexpr size_t kTextLimit = 254;

const char kHelp[] =
    "usage: ybrw --input PATH [--output PATH] [--listing PATH] [options] [switches]\n"
    "       ybrw [options] [--] command-line text\n"
    "\n"
    "Precompiles a COBOL source with a REPORT SECTION into plain COBOL:\n"
    "  ybrw --input ../prog.cob --output prog.gen.cob\n"
    "\n"
    "The command-line text is the precompiler's own: up to three file names (input\n"
    "source, intermediate file, listing) separated by blanks or commas, a \";\" to\n"
    "take the names not given by default instead of asking for them, and switch\n"
    "groups such as /T or /LP:60 (also after --input). In the text a slash opens a\n"
    "switch group, so a path with / goes in --input, --output and --listing, or is\n"
    "written with backslashes:  ybrw src\\prog.cob,prog.cbl;/T\n"
    "\n"
    "options:\n"
    "  --input PATH       the input source, any path (names in the text are ignored)\n"
    "  --output PATH      the intermediate file (the generated source)\n"
    "  --listing PATH     the listing file\n"
    "  --components NNNN  component switches 1-4, 0 for off (default 2000: the\n"
    "                     report writer at its full level). 0000 turns every\n"
    "                     component off: the source is copied to the output as\n"
    "                     it stands (no COPY, REPLACE or conditional\n"
    "                     compilation) and no listing is written\n"
    "  --routine-copies   copies the support routines the generated program calls\n"
    "                     into it (the routine list switch), so that fewer\n"
    "                     modules are needed at run time\n"
    "  --support-dir      prints the folder of the report support routines that\n"
    "                     generated programs copy (cobc -I) and call\n"
    "                     (COB_LIBRARY_PATH=<folder>/modules)\n"
    "  --help             this text\n"
    "\n"
    "Diagnostics go to standard error as file:line: severity: number text, and so\n"
    "do the messages that say why a run failed; prompts stay on the console.\n"
    "Exit status: 0 clean, 1 errors in the source or the command line, 2 wrong\n"
    "driver options or a file that cannot be written, 3 aborted, 4 a phase module\n"
    "that this build does not hold.\n";

struct Options {
    std::string input, output, listing;
    std::string components = "2000";
    bool routine_copies = false;
    std::vector<std::string> text;
};

// The folder of the run-time library, which the phase modules and the
// report support routines sit beside.
std::string library_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&YBPHSTM), &info) && info.dli_fname)
        return std::filesystem::path(info.dli_fname).parent_path().string();
    return {};
}

// The report support routines: copybooks, the copy libraries TQ2SLIB,
// PHSLIBQ and PHSLIBA, and the callable modules in modules/.
std::string support_folder() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(library_folder(), ec);
    return (dir / "tq2support").string();
}

int usage_error(const std::string& message) {
    std::fprintf(stderr, "ybrw: %s\n(ybrw --help shows how to use it)\n", message.c_str());
    return kUsage;
}

// Parses the driver's own options; the rest is the command-line text.
// Returns -1 to go on, else the exit status.
int parse(int argc, char** argv, Options& o) {
    bool text_only = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (text_only || a.rfind("--", 0) != 0) {
            o.text.push_back(a);
            continue;
        }
        if (a == "--") {
            text_only = true;
            continue;
        }
        if (a == "--help") {
            std::fputs(kHelp, stdout);
            return kClean;
        }
        if (a == "--routine-copies") {
            o.routine_copies = true;
            continue;
        }
        if (a == "--support-dir") {
            std::printf("%s\n", support_folder().c_str());
            return kClean;
        }
        std::string name = a, value;
        size_t eq = a.find('=');
        bool inline_value = eq != std::string::npos;
        if (inline_value) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        std::string* target = name == "--input" ? &o.input
                              : name == "--output" ? &o.output
                              : name == "--listing" ? &o.listing
                              : name == "--components" ? &o.components
                              : nullptr;
        if (!target) return usage_error("unknown option " + name);
        if (!inline_value) {
            if (i + 1 >= argc) return usage_error(name + " needs a value");
            value = argv[++i];
        }
        if (value.empty()) return usage_error(name + " needs a value");
        *target = value;
    }
    if (o.components.size() != 4 || o.components.find_first_not_of("0123456789") != std::string::npos)
        return usage_error("--components takes four digits, as 2000");
    return -1;
}

// A path as the command-line text writes it: backslashes for slashes, and
// the shorter of the absolute and the relative form. The relative form is
// made from the names alone: a symbolic link (the short name of an input)
// stays the link, not the file it leads to.
std::string text_form(const std::string& path) {
    namespace fs = std::filesystem;
    std::string best = path;
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (!ec) {
        fs::path relative = absolute.lexically_proximate(fs::current_path(ec));
        if (!ec && !relative.empty() && relative.string().size() < best.size()) best = relative.string();
    }
    std::replace(best.begin(), best.end(), '/', '\\');
    return best;
}

// Default names of the intermediate file and the listing for a given input:
// its base name with the extension "inm" or "pls" (upper case when the base
// name has no lower-case letter), in the current folder.
std::string derived(const std::string& input, const char* ext) {
    std::string base = std::filesystem::path(input).stem().string();
    bool lower = std::any_of(base.begin(), base.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    std::string e = ext;
    if (!lower) std::transform(e.begin(), e.end(), e.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return base + "." + e;
}

// Short names for paths that the command-line text or a name slot (79
// characters) cannot hold, and for an input that the input pass would open
// under another name: a private folder of the run with a symbolic link
// to the input source, and placeholders for the files the library writes by
// their full paths. Removed at the end of the run, also after an abort.
class ShortNames {
public:
    ~ShortNames() { remove(); }

    // The text form of `path` for a name slot; `link` makes the short name a
    // link to the path (the input, which the input pass opens by its slot).
    std::string name_for(const std::string& path, const std::string& placeholder, bool link, std::string* error) {
        std::string text = text_form(path);
        std::string leaf = std::filesystem::path(path).filename().string();
        // A name that is no file keeps the input pass's own search (the
        // default extension, then its ".CBL" form).
        std::error_code missing;
        if (fits_slot(text) && (!link || opened_as_named(path) || !std::filesystem::is_regular_file(path, missing)))
            return text;
        if (!make_folder(error)) return {};
        if (!link || leaf.size() > 40 || !fits_slot(leaf) || !opened_as_named(leaf)) leaf = placeholder;
        std::filesystem::path short_path = std::filesystem::path(folder_) / leaf;
        if (link) {
            std::error_code ec;
            std::filesystem::create_symlink(std::filesystem::absolute(path, ec), short_path, ec);
            if (ec) {
                *error = "cannot name " + path + " for the input pass: " + ec.message();
                return {};
            }
        }
        text = text_form(short_path.string());
        if (!fits_slot(text)) {
            *error = "the file name " + path + " cannot be named for the input pass, nor can the temporary folder " +
                     folder_ + " (too long, or a blank, comma, semicolon or [ in it)";
            return {};
        }
        return text;
    }

    void remove() {
        if (folder_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        folder_.clear();
    }

    static ShortNames* current;

private:
    static constexpr size_t kSlotChars = 79;
    std::string folder_;

    // A name the command-line text passes whole into a name slot: it fits
    // the slot and holds none of the characters that end a name there (a
    // blank, a comma, a semicolon) or take the default extension's place (a
    // square bracket).
    static bool fits_slot(const std::string& text) {
        return text.size() <= kSlotChars && text.find_first_of(" ,;[") == std::string::npos;
    }

    // Whether the input pass opens the file at `path` by its text form: it
    // gives a last name without an extension (a dot after its first
    // character that is not a dot) the default one, reads a colon as the end
    // of a folder's name, and a backslash as a slash.
    static bool opened_as_named(const std::string& path) {
        if (path.find('\\') != std::string::npos) return false;
        std::string leaf = std::filesystem::path(path).filename().string();
        size_t first = leaf.find_first_not_of('.');
        return leaf.find(':') == std::string::npos && first != std::string::npos &&
               leaf.find('.', first + 1) != std::string::npos;
    }

    bool make_folder(std::string* error) {
        if (!folder_.empty()) return true;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ybrw-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            *error = "cannot make a temporary folder " + pattern + ": " + std::strerror(errno);
            return false;
        }
        folder_ = buf.data();
        return true;
    }
};
ShortNames* ShortNames::current = nullptr;

// An abort ends the process from inside the library: the run's temporary
// folder goes first.
[[noreturn]] void abort_cleanup(const std::string&) {
    if (ShortNames::current) ShortNames::current->remove();
    _exit(zeltq2rt::kAbortExitStatus);
}

std::string join(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

std::string slot(const qv::Text<80>& t) { return std::string(t.trimmed()); }

void prepare(ybrw::PhaseBlocks& b, const Options& o, const std::string& text) {
    ybrw::prepare_for_run(b);
    b.file_run.component_switches.set(o.components);
    if (o.routine_copies) b.file_run.routine_copies = '1';
    b.command_line.length.set(static_cast<uint16_t>(text.size()));
    std::memset(b.command_line.text, ' ', sizeof b.command_line.text);
    std::memcpy(b.command_line.text, text.data(), text.size());
}

// The phase modules, loaded from the folder of the run-time library.
class Modules {
public:
    Modules() : dir_(library_folder()) {}
    ~Modules() {
        for (auto& m : loaded_)
            if (m.handle) dlclose(m.handle);
    }
    // Whether module `name` (loaded by `entry`) holds the entry `program`.
    bool holds(const std::string& name, const std::string& program) {
        for (auto& m : loaded_)
            if (m.name == name) return m.handle && dlsym(m.handle, program.c_str());
        return false;
    }
    // The entry named `name` of libNAME.so (lower case), or nullptr with a
    // message when the module is not there.
    void* entry(const std::string& name) {
        for (auto& m : loaded_)
            if (m.name == name) return m.entry;
        std::string lib = name;
        std::transform(lib.begin(), lib.end(), lib.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        std::string path = (dir_.empty() ? std::string() : dir_ + "/") + "lib" + lib + ".so";
        Module m{name, nullptr, nullptr};
        if (access(path.c_str(), F_OK) != 0) {
            std::fprintf(stderr, "ybrw: the phase module %s (%s) is not part of this build\n", name.c_str(), path.c_str());
        } else if (!(m.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL))) {
            std::fprintf(stderr, "ybrw: cannot load the phase module %s: %s\n", name.c_str(), dlerror());
        } else if (!(m.entry = dlsym(m.handle, name.c_str()))) {
            std::fprintf(stderr, "ybrw: the phase module %s has no entry %s\n", path.c_str(), name.c_str());
        }
        loaded_.push_back(m);
        return m.entry;
    }

private:
    struct Module {
        std::string name;
        void* handle;
        void* entry;
    };
    std::string dir_;
    std::vector<Module> loaded_;
};

using FirstModule = int (*)(void*, void*, void*, void*, void*, void*, void*);
using ReportModule = int (*)(void*, void*, void*);

// The module that runs a phase code; empty for the codes of components this
// system does not have.
std::string module_for(const std::string& code) {
    if (code == "SI" || code == "RK") return "YBRWIN";
    if (code == "RL" || code == "RS" || code == "RN") return "YBRWTB";
    if (code == "RM" || code == "RR") return "YBRWDP";
    if (code == "RO" || code == "RQ") return "YBRWGE";
    return {};
}

// The phase program of a code that a code generation module may be built
// without (its dispatcher leaves the code in place when it lacks it).
std::string late_phase_program(const std::string& code) {
    if (code == "RR") return "YBHCRR";
    if (code == "RQ") return "YBHCRQ";
    return {};
}

// The first name of the command-line text that holds a slash and names an
// existing file ("" when none): written so, its slashes would open switch
// groups.
std::string slashed_path(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of(" ,;", at);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(at, end - at);
        std::error_code ec;
        if (name.find('/') != std::string::npos && std::filesystem::is_regular_file(name, ec)) return name;
        at = end + 1;
    }
    return {};
}

int run(const Options& o) {
    // The command-line text: the driver's names, then the user's text.
    std::string text;
    std::string input_alias;  // the short name that stands for a long input path
    zeltq2rt::RunFiles files;
    ShortNames short_names;
    ShortNames::current = &short_names;
    zeltq2rt::set_abort_handler(abort_cleanup);
    if (!o.input.empty() || !o.output.empty() || !o.listing.empty()) {
        if (o.input.empty()) return usage_error("--output and --listing need --input");
        files.source = o.input;
        files.intermediate = o.output.empty() ? derived(o.input, "inm") : o.output;
        files.listing = o.listing.empty() ? derived(o.input, "pls") : o.listing;
        std::string error;
        std::string in = short_names.name_for(files.source, "input.cob", true, &error);
        std::string out = in.empty() ? in : short_names.name_for(files.intermediate, "output.inm", false, &error);
        std::string lst = out.empty() ? out : short_names.name_for(files.listing, "listing.pls", false, &error);
        if (lst.empty()) return usage_error(error);
        if (in != text_form(files.source)) input_alias = in;
        text = in + "," + out + "," + lst + ";";
        if (!o.text.empty()) text += " " + join(o.text);
    } else {
        text = join(o.text);
        std::string path = slashed_path(text);
        if (!path.empty()) {
            std::fprintf(stderr, "ybrw: %s: a path with / goes in --input, --output and --listing, or is written "
                                 "with backslashes\n", path.c_str());
            return kUsage;
        }
    }
    if (text.size() > kTextLimit)
        return usage_error("the command-line text is " + std::to_string(text.size()) +
                           " characters long; it holds at most 254 (name long paths with --input, --output, --listing)");

    static ybrw::PhaseBlocks blocks;  // 2.7 KiB: kept off the stack
    prepare(blocks, o, text);
    zeltq2rt::begin_run(files);

    Modules modules;
    auto* first = reinterpret_cast<FirstModule>(modules.entry("YBRWIN"));
    if (!first) return kMissingModule;

    ybrw::PhaseCommonBlock& common = blocks.common;
    bool missing = false;
    std::string code = "  ";
    for (long calls = 0;; ++calls) {
        if (calls > 1000000) {
            std::fprintf(stderr, "ybrw: the phases keep handing work to each other (last code %s); the run ends\n",
                         code.c_str());
            missing = true;
            break;
        }
        std::string module = code == "  " ? "YBRWIN" : module_for(code);
        if (module.empty()) {
            std::fprintf(stderr, "ybrw: phase %s belongs to a component this system does not have; the run ends\n",
                         code.c_str());
            missing = true;
            break;
        }
        void* entry = modules.entry(module);
        if (!entry) {
            std::fprintf(stderr, "ybrw: phase %s needs the module %s; the run ends here\n", code.c_str(), module.c_str());
            missing = true;
            break;
        }
        if (std::string program = late_phase_program(code); !program.empty() && !modules.holds(module, program)) {
            std::fprintf(stderr, "ybrw: phase %s (%s) is not part of this build; the run ends here\n", code.c_str(),
                         program.c_str());
            missing = true;
            break;
        }
        if (module == "YBRWIN")
            reinterpret_cast<FirstModule>(entry)(&blocks.common, &blocks.state, &blocks.command_line, &blocks.options,
                                                 &blocks.file_run, &blocks.report_params, &blocks.table_control);
        else
            reinterpret_cast<ReportModule>(entry)(&blocks.common, &blocks.state, &blocks.table_control);

        code = std::string(common.next_phase.view());
        if (code != "  ") continue;
        // No next phase: the source is done, the pass stopped, or it asks to be called again.
        if (blocks.file_run.resume_state == 3 && common.return_code <= '4') continue;  // line delivery
        break;
    }

    // The generated source: what the phases wrote, or, when none wrote
    // anything, the expanded source as the input pass left it.
    // A source that cannot be opened (the input pass ends in its state 9),
    // or that a refused command line left unread (the same state), makes no
    // intermediate file, so an earlier one is not overwritten with nothing.
    bool nothing_made = !zeltq2rt::output_written() && blocks.file_run.resume_state == 9;
    if (nothing_made && !input_alias.empty())
        std::fprintf(stderr, "ybrw: %s stood for the input source %s\n", input_alias.c_str(), files.source.c_str());
    if (nothing_made) {
        zeltq2rt::set_intermediate_file({});
    } else {
        if (files.intermediate.empty()) zeltq2rt::set_intermediate_file(slot(blocks.file_run.intermediate_name));
        // What the phases wrote, then the rest of the expanded source from
        // where they stopped reading (all of it when none wrote anything).
        if (!zeltq2rt::output_written()) zeltq2rt::write_expanded_source(&blocks.common);
        else zeltq2rt::write_rest_of_source(&blocks.common);
    }
    std::string error;
    if (!zeltq2rt::end_run(&error)) {
        if (!error.empty()) std::fprintf(stderr, "ybrw: %s\n", error.c_str());
        return kUsage;
    }
    if (blocks.options.stop_after_input == '0')
        std::fprintf(stderr, "ybrw: every component is off: the source was copied as it stands (no COPY or REPLACE) "
                             "and no listing was written\n");
    bool errors = zeltq2rt::worst_severity() == zeltq2rt::Severity::Error ||
                  zeltq2rt::worst_severity() == zeltq2rt::Severity::Severe;
    // A run that stops at a missing phase module tells a bad source (1) from
    // a missing module (4).
    if (missing) return errors ? kSourceErrors : kMissingModule;
    if (common.return_code > '4' || blocks.file_run.resume_state == 9 || errors) return kSourceErrors;
    return kClean;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    int status = parse(argc, argv, o);
    if (status >= 0) return status;
    return run(o);
}
