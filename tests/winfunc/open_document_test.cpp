// Function 1008: the command registered under HKEY_CLASSES_ROOT for the
// document's type and verb, started with one argument per placeholder (a
// recording program writes its arguments to a file), and the lookup messages.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "qvplat/registry.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;

// Opens documents through function 1008 and checks which program starts and with what arguments.
// SetUp registers commands that run a recording script, open() makes the call, and arguments()
// waits for the script's file, returns its text and removes it. type_ is both input and output:
// the call writes the type it found there, so a test clears it before another lookup by extension.
// The derived fixture keeps all this and adds desktop associations for documents that the registry
// has no type for.
constexpr const char* kDesktopFolders[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};

class OpenDocumentTest : public WinfuncTest {
protected:
    void SetUp() override {
        WinfuncTest::SetUp();
        // The blank in the name is deliberate: the registered commands must start this path as one
        // program name, quoted or not.
        recorder_ = home() / "record args.sh";
        // The script writes to a temporary name and renames it at the end. arguments() waits only
        // for the final name to exist, so it never reads a half-written list.
        std::ofstream(recorder_) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$QV_ARGS_OUT.tmp\"\n"
                                    "mv \"$QV_ARGS_OUT.tmp\" \"$QV_ARGS_OUT\"\n";
        ::chmod(recorder_.c_str(), 0755);
        setenv("QV_ARGS_OUT", (home() / "args").c_str(), 1);
        setenv("QV_RECORDER", recorder_.c_str(), 1);
        set_default(".txt", "txtfile");
        set_default("txtfile\\shell\\open\\command", "\"" + recorder_.string() + "\" \"%1\" %2");
        // This command has no placeholder and takes its program from an environment variable. The
        // expanded path holds a blank without quotes around it, which the start must cope with.
        set_default("viewfile\\shell\\open\\command", "%QV_RECORDER% --view");
        // NULs mean that no type is given, so the call looks it up from the document's extension.
        std::memset(type_, 0, sizeof type_);
        put(verb_, "open");
        std::memset(params_, ' ', sizeof params_);
        // The machine's own desktop associations stay out of the tests.
        for (const char* name : kDesktopFolders) setenv(name, (home() / "none").c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so anything left set would reach later
        // tests.
        unsetenv("QV_ARGS_OUT");
        unsetenv("QV_RECORDER");
        for (const char* name : kDesktopFolders) unsetenv(name);
        WinfuncTest::TearDown();
    }
    void set_default(const std::string& path, const std::string& value) {
        uint32_t key = 0;
        ASSERT_EQ(win::RegCreateKeyExA(win::HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, 0x3F, nullptr, &key, nullptr), 0);
        // A null name addresses the key's default value. The size counts the closing NUL, as a
        // REG_SZ value expects.
        win::RegSetValueExA(key, nullptr, 0, win::REG_SZ, reinterpret_cast<const unsigned char*>(value.c_str()),
                            static_cast<uint32_t>(value.size() + 1));
        win::RegCloseKey(key);
    }
    // Only the document is passed in; type, verb and parameters are whatever the test last left in
    // the fields.
    void open(const std::string& document) {
        put(document_, document, '\0');
        int32_t show = 1;
        call(1008, &show, type_, verb_, document_, params_);
    }
    // The arguments the recording program got (waits for it at most 5 seconds).
    std::string arguments() {
        fs::path out = home() / "args";
        for (int k = 0; k < 100 && !fs::exists(out); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // If the wait ran out, the stream does not open and the result is an empty string, which
        // fails the caller's comparison.
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        // Without the removal, the next call in the same test would read this run's arguments at
        // once.
        fs::remove(out);
        return s.str();
    }

    fs::path recorder_;
    // The parameters lie in params_ at steps of 255 bytes, so the second one starts at offset 255.
    char type_[100], verb_[20], document_[1024], params_[1530];
};

TEST_F(OpenDocumentTest, FillsOneArgumentPerPlaceholder) {
    // Eight characters with quotes and a double blank: %2 must pass them on as one argument,
    // unchanged but for the padding behind them.
    std::memcpy(params_, "x\" \"y  z", 8);
    open("/data/Reports/Mixed Case.txt");
    EXPECT_EQ(rc(), 1) << message();
    // By the Windows convention for starting programs, values up to 31 are errors.
    EXPECT_GT(block_.status.get(), 31);
    EXPECT_EQ(std::string(type_, 8), std::string("txtfile\0", 8));
    EXPECT_EQ(arguments(), "[/data/Reports/Mixed Case.txt]\n[x\" \"y  z]\n") << "the name as given, quotes stay inside";
    EXPECT_EQ(message().rfind("LAUNCH: ", 0), 0u);
}

TEST_F(OpenDocumentTest, CommandWithoutPlaceholderGetsTheNameAndParameters) {
    // With the type given, the extension does not matter; .pdf has no entry in these tests.
    put(type_, "viewfile");
    // NULs mark parameters that are not there. Only the first two blocks are filled, so the
    // command gets exactly two arguments after the name.
    std::memset(params_, 0, sizeof params_);
    std::memset(params_, ' ', 255);
    std::memcpy(params_ + 255, "second", 6);
    open("/tmp/a b.pdf");
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(arguments(), "[--view]\n[/tmp/a b.pdf]\n[ ]\n[second]\n") << "an all-blank parameter is one space";
}

// A name quoted by its caller because it holds blanks: the quotes belong to
// the command line, and the program is asked to open the file itself,
// whether the registered command places %1 or not.
TEST_F(OpenDocumentTest, QuotedNameReachesTheProgramWithoutItsQuotes) {
    struct Case {
        const char* type;
        std::string expected;
    } cases[] = {
        {"", "[/tmp/q x.txt]\n[ ]\n"},
        {"viewfile", "[--view]\n[/tmp/q x.txt]\n[ ]\n[ ]\n[ ]\n[ ]\n[ ]\n"},
    };
    for (const Case& c : cases) {
        // The first case leaves "txtfile" here. With no type, .txt has to be recognised although
        // the name ends in a quote.
        std::memset(type_, 0, sizeof type_);
        if (*c.type) put(type_, c.type);
        open("\"/tmp/q x.txt\"");
        EXPECT_EQ(rc(), 1) << message();
        EXPECT_EQ(arguments(), c.expected) << c.type;
    }
}

// On the display side a URL of any scheme is opened as it is; a file is
// fetched from the application side first (here there is no session, so no
// copy comes), and without its copy no program is started.
TEST_F(OpenDocumentTest, DisplaySideOpensUrlsWithoutFetching) {
    hand_over('C');
    setenv("QVWAPI_REMOTE_FUNCTIONS", "1008", 1);
    put(type_, "viewfile");
    // With NUL parameters the program gets nothing after the document, so the recorded list shows
    // the URL alone.
    std::memset(params_, 0, sizeof params_);
    open("https://Example.org/Case/Path");
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(arguments(), "[--view]\n[https://Example.org/Case/Path]\n");
    open("/on/the/application/side.pdf");
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(block_.status.get(), 0);
    EXPECT_EQ(message(),
              "FUNC-OPEN-DOCUMENT: /on/the/application/side.pdf was not fetched from the application side; nothing "
              "was started.");
    EXPECT_FALSE(fs::exists(home() / "args"));
    // The desktop's association is not asked either.
    std::memset(type_, 0, sizeof type_);
    open("/on/the/application/side.unknown");
    EXPECT_EQ(rc(), 0);
    EXPECT_NE(message().find("was not fetched"), std::string::npos) << message();
}

TEST_F(OpenDocumentTest, LookupMessages) {
    // An extension is reported in capitals, and a name without one is reported whole. A type of
    // blanks counts as given: it is not replaced by the one for .txt, and the lookup fails for
    // lack of a command.
    struct Case {
        std::string type, verb, document, message;
    } cases[] = {
        {"", "open", "/tmp/noext", "No default application found for filetype: /TMP/NOEXT"},
        {"", "open", "/tmp/x.zzz", "No default application found for filetype: .ZZZ"},
        {"", "print", "/tmp/x.txt",
         "Requested verb (print) is undefined for application: txtfile\\shell\\print\\command"},
        {"   ", "open", "/tmp/x.txt", "APP COMMAND entry is not present in registry."},
    };
    for (const Case& c : cases) {
        std::memset(type_, 0, sizeof type_);
        if (!c.type.empty()) put(type_, c.type);
        put(verb_, c.verb);
        open(c.document);
        EXPECT_EQ(rc(), 0) << c.document;
        EXPECT_EQ(message(), c.message);
    }
    // The key exists but its command is empty, which has a message of its own, apart from that for
    // a missing verb.
    set_default("emptyfile\\shell\\open\\command", "");
    put(type_, "emptyfile");
    put(verb_, "open");
    open("/tmp/x.txt");
    EXPECT_EQ(message(), "(Default) for verb is empty in the registry.");
}

// Documents the registry has no type for open with the desktop's own
// association: a home of its own holds the type globs, the application's
// .desktop file and the user's choice of default.
class DesktopAssociationTest : public OpenDocumentTest {
protected:
    void SetUp() override {
        // The base class comes first: it creates recorder_, used below, and points all four
        // desktop folders at a path that does not exist. Two of them are then replaced at the end.
        OpenDocumentTest::SetUp();
        const fs::path share = home() / "share", config = home() / "config";
        fs::create_directories(share / "mime");
        fs::create_directories(share / "applications");
        fs::create_directories(config);
        // Each line holds a weight, a type and a pattern. book-2026.ldg fits both patterns and the
        // weight of 60 decides for the book type; Accounts 2026.LDG fits only *.ldg, whatever its
        // case.
        std::ofstream(share / "mime" / "globs2") << "# comment\n50:application/x-ledger:*.ldg\n"
                                                   "60:application/x-ledger-book:book*.ldg\n";
        // The first type is a child of the second. No application is set for the book type itself,
        // so it has to open through its parent.
        std::ofstream(share / "mime" / "subclasses") << "application/x-ledger-book application/x-ledger\n";
        // The Exec line is unescaped twice: the two backslashes in the file become one, and that
        // one then protects the quote inside the argument. %% becomes a single percent sign and %f
        // the document.
        std::ofstream(share / "applications" / "ledger.desktop")
            << "[Desktop Entry]\nType=Application\nName=Ledger\n"
               "Exec=\"" << recorder_.string() << "\" --title \"A \\\\\"quoted\\\\\" name\" 100%% %f\n";
        // This is the wrong choice on purpose: /bin/false records nothing, so picking it would
        // leave arguments() empty.
        std::ofstream(share / "applications" / "other.desktop")
            << "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/false %f\n";
        std::ofstream(share / "applications" / "browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Browser\nMimeType=text/html;x-scheme-handler/https;\n"
               "Exec=\"" << recorder_.string() << "\" --url\n";
        // The default list goes before the added associations, and its first entry names a file
        // that does not exist, so the search must move on to ledger.desktop.
        std::ofstream(config / "mimeapps.list") << "[Added Associations]\napplication/x-ledger=other.desktop;\n"
                                                   "[Default Applications]\napplication/x-ledger=missing.desktop;ledger.desktop;\n";
        setenv("XDG_DATA_HOME", share.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
};

TEST_F(DesktopAssociationTest, OpensWithTheDesktopsDefaultApplication) {
    open("/data/Accounts 2026.LDG");
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(std::string(type_), "application/x-ledger");
    EXPECT_EQ(arguments(), "[--title]\n[A \"quoted\" name]\n[100%]\n[/data/Accounts 2026.LDG]\n");
    EXPECT_EQ(message().rfind("LAUNCH: ", 0), 0u) << message();
}

TEST_F(DesktopAssociationTest, ParentTypesAndUrlsAndTheirLimits) {
    open("/data/book-2026.ldg");
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(std::string(type_), "application/x-ledger-book") << "a subtype opens with its parent's application";
    EXPECT_EQ(arguments(), "[--title]\n[A \"quoted\" name]\n[100%]\n[/data/book-2026.ldg]\n");

    std::memset(type_, 0, sizeof type_);
    // The https scheme is matched through the browser's MimeType line, since mimeapps.list names
    // no default for it.
    open("https://example.org/a b");
    EXPECT_EQ(rc(), 1) << message();
    EXPECT_EQ(arguments(), "[--url]\n[https://example.org/a b]\n") << "a line without a field code gets the document";

    // The desktop's association serves only the verb open here: print is refused even though .ldg
    // has an application.
    struct Case {
        std::string verb, document, message;
    } refused[] = {
        {"print", "/data/a.ldg", "No default application found for filetype: .LDG"},
        {"open", "/data/a.unknown", "No default application found for filetype: .UNKNOWN"},
    };
    for (const Case& c : refused) {
        std::memset(type_, 0, sizeof type_);
        put(verb_, c.verb);
        open(c.document);
        EXPECT_EQ(rc(), 0) << c.document;
        EXPECT_EQ(message(), c.message);
    }
}

}  // namespace
}  // namespace qvtest
