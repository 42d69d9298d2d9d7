// ybrw from the command line: help, wrong options and switches, missing
// files, names the command-line text cannot hold, diagnostics on standard
// error, and a source through the chain of phases as far as this build holds
// it, the generated source compiled by cobc and run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/cobol.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using qvtest::read_file;
using qvtest::write_file;

const char kHello[] =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. HELLO.\n"
    "      * greets\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "           COPY GREETING REPLACING ==:WHO:== BY ==\"HELLO WORLD\"==.\n"
    "       PROCEDURE DIVISION.\n"
    "           DISPLAY W-TEXT \" \" W-LONG.\n"
    "           STOP RUN.\n";

const char kGreeting[] =
    "       01  W-TEXT    PIC X(11) VALUE :WHO:.\n"
    "       01  W-LONG    PIC X(60) VALUE \"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH\n"
    "      -    \"IJKLMNOPQRSTUVWXYZ\".\n";

class Ybrw : public ::testing::Test {
protected:
    qvtest::TempDir dir;
    std::map<std::string, std::string> env{{"SOURCE_DATE_EPOCH", "1700000000"}, {"SYSLIB", "\x01"}};

    qvtest::RunResult ybrw(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), (qvtest::binary_dir() / "ybrw").string());
        return qvtest::run(args, env, dir.path(), input);
    }
    void sources() {
        write_file(dir / "hello.cob", kHello);
        fs::create_directories(dir / "copy");
        write_file(dir / "copy" / "GREETING.cpy", kGreeting);
        env["SYSLIB"] = (dir / "copy").string();
    }
    // Compiles the generated source and runs it.
    std::string compile_and_run(const fs::path& generated) {
        fs::path exe = qvtest::build_cobol(dir.path(), "hello", read_file(generated), {},
                                           {"-I", (dir / "copy").string()});
        if (exe.empty()) return "(cobc failed)";
        return qvtest::run({exe.string()}, {}, dir.path()).out;
    }
};

TEST_F(Ybrw, HelpSaysHowToUseIt) {
    auto r = ybrw({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("usage: ybrw"), std::string::npos);
    EXPECT_NE(r.out.find("--input PATH"), std::string::npos);
    // The help says what every component off really does.
    EXPECT_EQ(r.out.find("stops after the input pass"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0000 turns every"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no listing is written"), std::string::npos) << r.out;
}

TEST_F(Ybrw, WrongDriverOptionsAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--input"}, "--input needs a value"},
        {{"--output=x.cbl"}, "need --input"},
        {{"--components=20"}, "four digits"},
        {{std::string(300, 'a')}, "at most 254"},
    };
    for (const Case& c : cases) {
        auto r = ybrw(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A Linux path in the command-line text, whose slashes would open switch
// groups, is named in one line that says where such a path goes; the help
// shows that form first.
TEST_F(Ybrw, SlashedPathInTheTextSaysWhereItGoes) {
    sources();
    fs::create_directories(dir / "work");
    auto r = qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "../hello.cob", "hello.gen.cob"}, env,
                         dir / "work");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "ybrw: ../hello.cob: a path with / goes in --input, --output and --listing, or is written "
                     "with backslashes\n");
    auto help = ybrw({"--help"});
    EXPECT_LT(help.out.find("--input ../prog.cob"), help.out.find("src\\prog.cob")) << help.out;
    r = qvtest::run({(qvtest::binary_dir() / "ybrw").string(), "--input", "../hello.cob", "--output", "hello.gen.cob"},
                    env, dir / "work");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(Ybrw, UnknownSwitchesAndKeywordsFailWithTheirConsoleMessages) {
    sources();
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"hello.cob,hello.cbl,hello.lst;/B", "Unknown switch: B"},
        {"hello.cob,hello.cbl,hello.lst;/ZZ:1", "Unknown parameter keyword: ZZ"},
        {"hello.cob,hello.cbl,hello.lst;/LP:0", "Invalid Parameter LP"},
        {"hello.cob,hello.cbl,hello.lst,extra;", "Unexpected additional parameter(s) found"},
        {"hello a b c", "Unexpected additional parameter(s) found"},
    };
    for (const std::string components : {"--components=0000", "--components=2000"}) {
        for (const Case& c : cases) {
            auto r = ybrw({components, c.text});
            EXPECT_EQ(r.exit_code, 1) << c.text;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.text << "\n" << r.err;
            EXPECT_EQ(r.out.find(c.message), std::string::npos) << c.text << "\n" << r.out;
            // A refused command line writes nothing under the names it gave.
            for (const auto& entry : fs::directory_iterator(dir.path())) {
                if (entry.path().filename() == "hello.cob" || entry.is_directory()) continue;
                ADD_FAILURE() << c.text << " wrote " << entry.path().filename();
                fs::remove(entry.path());
            }
        }
    }
}

TEST_F(Ybrw, MissingSourceFailsWithoutHanging) {
    auto r = ybrw({"--components=0000", "nothere.cob;"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Cannot open nothere.cob"), std::string::npos) << r.err;

    std::string missing = (dir / std::string(100, 'm') / "nothere.cob").string();
    // A path too long for the name slot reaches the input pass by a short
    // name; the driver says which path that name stood for.
    r = ybrw({"--input", missing});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind("KVJ:INP:Cannot open ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("nothere.cob"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" stood for the input source " + missing + "\n"), std::string::npos) << r.err;
}

TEST_F(Ybrw, AsksForMissingNamesOnTheConsole) {
    sources();
    auto r = ybrw({"--components=0000"}, "hello.cob\n\n\n");
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Input source filename [.COB] "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Intermediate filename [hello.inm] "), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "hello.inm"));
}

const char kHelloOutput[] = "HELLO WORLD ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ        \n";

// With the report writer off the run stops after the input pass, which then
// expands nothing: the generated source is the source as written.
TEST_F(Ybrw, StopAfterTheInputPassWritesTheSourceUnchanged) {
    sources();
    auto r = ybrw({"--components=0000", "hello.cob,hello.cbl,hello.lst;"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(read_file(dir / "hello.cbl"), kHello);
    // No listing is written, and the run says so.
    EXPECT_FALSE(fs::exists(dir / "hello.lst"));
    EXPECT_NE(r.err.find("ybrw: every component is off: the source was copied as it stands"), std::string::npos)
        << r.err;
    EXPECT_EQ(compile_and_run(dir / "hello.cbl"), kHelloOutput);
}

// The default run: the report writer on, through the phases this build
// holds. The generated source holds what the phases made of it, or, where no
// phase writes yet, the expanded source (COPY ... REPLACING done); either way
// it compiles and runs. A phase that is not built ends the run with a message
// and a failing status, never silently.
TEST_F(Ybrw, SourceThroughTheChainAsFarAsItExists) {
    sources();
    auto r = ybrw({"hello.cob,hello.cbl,hello.lst;"});
    if (r.exit_code != 0) {
        EXPECT_TRUE(r.exit_code == 1 || r.exit_code == 4) << r.exit_code;
        EXPECT_NE(r.err.find("not part of this build"), std::string::npos) << r.err;
    }
    std::string listing = read_file(dir / "hello.lst");
    EXPECT_NE(listing.find("O r i g i n a l   S o u r c e"), std::string::npos) << listing;
    EXPECT_NE(listing.find("231114 2213"), std::string::npos) << "the stamp of SOURCE_DATE_EPOCH";

    std::string generated = read_file(dir / "hello.cbl");
    EXPECT_NE(generated.find("\"HELLO WORLD\""), std::string::npos) << generated;
    EXPECT_NE(generated.find("      * greets"), std::string::npos) << "comment lines are kept";
    for (size_t at = 0, end; at < generated.size(); at = end + 1) {
        end = generated.find('\n', at);
        EXPECT_LE(end - at, 72u) << generated.substr(at, end - at);
    }
    EXPECT_EQ(compile_and_run(dir / "hello.cbl"), kHelloOutput);
}

TEST_F(Ybrw, AListingThatCannotBeWrittenFailsTheRun) {
    // Exit status 2 (a file that cannot be written) whichever way the
    // listing was named; the generated source is still written.
    sources();
    const std::vector<std::string> forms[] = {
        {"--input", "hello.cob", "--output", "hello.cbl", "--listing", "nodir/hello.lst"},
        {"hello.cob,hello.cbl,nodir\\hello.lst;"},
    };
    for (const auto& args : forms) {
        fs::remove(dir / "hello.cbl");
        auto r = ybrw(args);
        EXPECT_EQ(r.exit_code, 2) << args.back() << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find("cannot open the listing file nodir/hello.lst"), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(dir / "hello.cbl")) << args.back();
    }
}

// A file the run writes that is the source it reads (by any spelling or a
// link), or the other file it writes, is not written: the source stays as
// the person left it and the run fails with status 2.
TEST_F(Ybrw, TheSourceIsNeverWrittenOver) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"hello.cob,hello.cob"}, "the intermediate file hello.cob is not written: it is the input source"},
        {{"hello.cob,hello.cbl,hello.cob"}, "the listing file hello.cob is not written: it is the input source"},
        {{"--input", "hello.cob", "--output", "./hello.cob"}, "is not written: it is the input source"},
        {{"--input", "link.cob", "--listing", "hello.cob"}, "the listing file"},
        {{"hello.cob,same.txt,same.txt"}, "the intermediate file same.txt is not written: it is the listing file"},
    };
    for (const auto& c : cases) {
        sources();
        const std::string source = read_file(dir / "hello.cob");
        fs::remove(dir / "link.cob");
        fs::create_symlink("hello.cob", dir / "link.cob");
        auto r = ybrw(c.args);
        EXPECT_EQ(r.exit_code, 2) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(read_file(dir / "hello.cob"), source) << c.args.back();
    }
    EXPECT_NE(read_file(dir / "same.txt").find("O r i g i n a l   S o u r c e"), std::string::npos);
}

TEST_F(Ybrw, DiagnosticsGoToStandardErrorWithFileAndLine) {
    sources();
    write_file(dir / "bad.cob",
               "       IDENTIFICATION DIVISION.\n"
               "       PROGRAM-ID. BAD.\n"
               "       DATA DIVISION.\n"
               "       WORKING-STORAGE SECTION.\n"
               "           COPY NOSUCHMEMBER.\n"
               "       PROCEDURE DIVISION.\n"
               "           STOP RUN.\n");
    auto r = ybrw({"bad.cob,bad.cbl,bad.lst;"});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("bad.cob:5: severe error: 70 COPY member not found"), std::string::npos) << r.err << r.out;
}

// Names the command-line text cannot hold: paths beginning with "/" and
// longer than the 79 characters of a name slot.
TEST_F(Ybrw, AnyPathCanBeNamedWithTheDriverOptions) {
    sources();
    fs::path deep = dir.path();
    for (int i = 0; i < 4; ++i) deep /= "a-directory-with-a-rather-long-name-" + std::to_string(i);
    fs::create_directories(deep);
    fs::copy_file(dir / "hello.cob", deep / "hello.cob");
    fs::path out = deep / "generated output.cbl";
    ASSERT_GT(out.string().size(), 79u);
    ASSERT_EQ(out.string()[0], '/');
    auto r = ybrw({"--components=0000", "--input", (deep / "hello.cob").string(), "--output", out.string()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(compile_and_run(out), kHelloOutput);

    // The listing, written by the library at its full path.
    fs::path listing = deep / "the listing.lst";
    r = ybrw({"--input=" + (deep / "hello.cob").string(), "--output=" + out.string(), "--listing=" + listing.string()});
    EXPECT_NE(read_file(listing).find("O r i g i n a l   S o u r c e"), std::string::npos) << r.out << r.err;
    std::string heading = read_file(listing).substr(0, read_file(listing).find('\n'));
    EXPECT_NE(heading.find("-3/hello.cob"), std::string::npos) << "the heading names the source: " << heading;

    // The run leaves no temporary names behind in the working folder.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "hello.cob" || entry.path().filename() == "copy" ||
                    entry.path().filename() == "hello" || entry.is_directory())
            << entry.path();
}

// Short paths holding what the command-line text reads as separators (a
// blank, a comma, a semicolon) or as the place of an extension (a square
// bracket), and input names the text would give the default extension (no
// extension, a dot only in a folder's name or in front, a colon or a
// backslash before the last name): named with the driver options, they reach
// the input pass and the library whole.
TEST_F(Ybrw, PathsWithSeparatorsCanBeNamedWithTheDriverOptions) {
    sources();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"my sources", "hel lo.cob"}, {"a,b", "hel lo.cob"}, {"x;y", "hel lo.cob"}, {"v[2]", "hel lo.cob"},
        {"plain", "hello"},           {"src.d", "hello"},    {"plain", ".hello"},   {"plain", "x:hello"},
        {"plain", "x\\hello.cob"}};
    for (const auto& [folder, leaf] : cases) {
        SCOPED_TRACE(folder + "/" + leaf);
        fs::create_directories(dir / folder);
        fs::copy_file(dir / "hello.cob", dir / folder / leaf, fs::copy_options::overwrite_existing);
        const std::string out = folder + "/out put.cbl", listing = folder + "/the listing.lst";
        auto r = ybrw({"--input", folder + "/" + leaf, "--output", out, "--listing", listing});
        ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
        // The source read whole, its COPY member too (cobc for the paths the
        // library writes by).
        if (leaf == "hel lo.cob") EXPECT_EQ(compile_and_run(dir / out), kHelloOutput);
        else EXPECT_NE(read_file(dir / out).find("W-LONG    PIC X(60)"), std::string::npos);
        EXPECT_NE(read_file(dir / listing).find("O r i g i n a l   S o u r c e"), std::string::npos);
    }
}

// The target computer from the environment: every value the environment
// may name gives a CONFIGURATION SECTION that cobc compiles, the name
// written as a word (a "/" in it becomes a hyphen).
TEST_F(Ybrw, TargetComputerNamesCompile) {
    const struct {
        const char* value;
        const char* object_computer;
    } cases[] = {
        {"IBM-PC/XT", "OBJECT-COMPUTER.  IBM-PC-XT."}, {"PC-AT", "OBJECT-COMPUTER.  IC-AT."},
        {"IBM-370/2", "OBJECT-COMPUTER.  IBM-370."},   {"ICL-2900", "OBJECT-COMPUTER.  ICL-2900."},
        {"VAX", "OBJECT-COMPUTER.  VAX."},               {"PC/", "OBJECT-COMPUTER.  IC."},
    };
    for (const auto& c : cases) {
        sources();  // compile_and_run leaves its own hello.cob
        env["ZEL$XC"] = c.value;
        auto r = ybrw({"hello.cob,hello.cbl,hello.lst;"});
        ASSERT_EQ(r.exit_code, 0) << c.value << "\n" << r.err;
        EXPECT_NE(read_file(dir / "hello.cbl").find(c.object_computer), std::string::npos)
            << c.value << "\n" << read_file(dir / "hello.cbl");
        EXPECT_EQ(compile_and_run(dir / "hello.cbl"), kHelloOutput) << c.value;
    }
}

}  // namespace
