// qvdisplay against an application side that the test plays over loopback:
// the main road's panels shown and answered (plain and encrypted), the
// keep-alive while a call is shown, a forwarded message box, the file
// service of the shared folder, and the records that end the session.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "runtime/common/api_control_block.h"
#include "runtime/common/winfunc_records.h"
#include "qvplat/window.h"
#include "tests/display/display_fixture.h"
#include "tests/support/panel_builder.h"
#include "tools/qvdisplay/display_session.h"
#include "tools/qvdisplay/file_share.h"
#include "tools/qvdisplay/options.h"

namespace qvtest {
namespace {

using qv::display::kSessionEnded;
using qv::display::kSessionFailed;

// Item 2 of function 5: section "main", key "colour", default "none".
struct IniRequestBytes {
    // The item has fixed offsets: section at 0, key at 254, default at 286 and a four-byte binary
    // field at 1309, which makes 1313 bytes. Text shorter than its field stays padded with the
    // blanks set here. The value that was read comes back at offset 286, over the default.
    std::string bytes = std::string(1313, ' ');
    IniRequestBytes() {
        bytes.replace(0, 4, "main");
        bytes.replace(254, 6, "colour");
        bytes.replace(286, 4, "none");
        // The last four bytes are binary and must not keep the blank fill, which would read as
        // 0x20202020. The string is built by count because a plain literal would end at its first
        // NUL.
        bytes.replace(1309, 4, std::string(4, '\0'));
    }
};

// Counts lines, not occurrences: a line that holds the piece twice counts once. Callers put tabs
// around the piece so that it matches a whole column of the journal and not part of a longer text.
size_t count_with(const std::vector<std::string>& lines, const std::string& piece) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

// The application side makes four calls in nested order: main shown, order shown, order closed,
// main closed. Only the order call waits for the user, so the script's typing, waiting and click
// all fall into that one call.
TEST(DisplaySide, ShowsThePanelsItReceivesAndAnswersWithWhatTheUserDid) {
    TempDir work, home;
    std::vector<PanelItems> panels = orders_items(work);
    // The user types the number, waits half a minute (a keep-alive goes out), and presses OK.
    write_script(home, "snapshot before\ntext \"4711\"\nwait 30000\nsnapshot order\nclick \"OK\"\n");
    Answer shown_main, order, closed_order, closed_main;
    // The lambda plays the application while run_display runs the display side. It writes its
    // results into the variables above, so they may be read only after app.join().
    FakeApplication app([&](Nio& nio) {
        shown_main = panel_call(nio, panels[0], qv::panel::kActionDisplayReturn);
        order = panel_call(nio, panels[1], qv::panel::kActionDisplay);
        closed_order = panel_call(nio, panels[1], qv::panel::kActionClose);
        closed_main = panel_call(nio, panels[0], qv::panel::kActionClose);
    });
    RunResult r = run_display(home, app.port());
    app.join();
    EXPECT_EQ(r.exit_code, kSessionEnded) << r.out << r.err << read_file(home / "journal" / "messagebox.log");
    // Stops the test here if a call failed, because the checks below cut fixed offsets out of the
    // returned items and substr throws when an item is shorter than the offset.
    ASSERT_TRUE(shown_main.ok && order.ok && closed_order.ok && closed_main.ok) << r.err;
    EXPECT_EQ(event_of(order.p1), kOrderButtonEvent);
    // The typed number comes back in Panel-4 at offset 214 in a field of ten characters: the four
    // digits and six blanks.
    EXPECT_EQ(order.p4.substr(214, 10), "4711      ");
    EXPECT_EQ(order.keep_alives, 1);
    // The half-minute wait belongs to the order call alone. A keep-alive counted in another call
    // would mean that the timer runs while no user is being waited for.
    EXPECT_EQ(shown_main.keep_alives + closed_order.keep_alives + closed_main.keep_alives, 0);
    // The panels were the display's own windows, on its own screen.
    std::vector<std::string> journal = read_lines(home / "journal" / "ui.log");
    EXPECT_GE(count_with(journal, "\tQV_02P\t"), 1u);
    EXPECT_GE(count_with(journal, "\tOrder\t"), 1u);
    EXPECT_TRUE(fs::exists(home / "snapshots" / "order.png"));
}

// The unknown record is sent after the key exchange and before the panel call, so the answered
// call shows both that the encrypted road works and that the display went on reading after
// dropping the record.
TEST(DisplaySide, EncryptedSessionAfterTheKeyExchangeAndUnknownRecordsDropped) {
    TempDir work, home;
    std::vector<PanelItems> panels = orders_items(work);
    write_script(home, "");
    bool exchanged = false;
    Answer shown;
    FakeApplication app([&](Nio& nio) {
        qv::remote::CryptoControlBlock ccb = zero_ccb();
        exchanged = application_key_exchange(nio, ccb);
        // Without agreed keys the following records would make no sense to the display, so the
        // application leaves at once and the check of the flag after the join reports the failure.
        if (!exchanged) return;
        send_record(nio, "ZZ", "not a record of the session");
        shown = panel_call(nio, panels[0], qv::panel::kActionDisplayReturn);
    });
    RunResult r = run_display(home, app.port());
    app.join();
    EXPECT_EQ(r.exit_code, kSessionEnded) << r.err;
    EXPECT_TRUE(exchanged);
    EXPECT_TRUE(shown.ok) << r.err;
    // A display-and-return call does not wait for the user, so it comes back with event 0 even
    // though the script is empty.
    EXPECT_EQ(event_of(shown.p1), 0);
}

TEST(DisplaySide, AForwardedMessageBoxIsAnsweredByTheDisplayUser) {
    TempDir home;
    // The third argument holds the answers for message boxes, apart from the panel script, which
    // stays empty because this session shows no panel.
    write_script(home, "", "NO\n");
    qv::MessageBoxRecord box{};
    // The record travels as its raw bytes, so each byte must have a known value, including any
    // padding between the fields.
    std::memset(&box, 0, sizeof box);
    box.caption.set("Orders");
    box.line1.set("Keep the order?");
    box.buttons.set(4);  // Yes and No
    FunctionAnswer answered;
    bool done = false;
    FakeApplication app([&](Nio& nio) {
        done = forward_function(nio, 80, {std::string(reinterpret_cast<const char*>(&box), sizeof box)}, answered);
    });
    RunResult r = run_display(home, app.port());
    app.join();
    EXPECT_EQ(r.exit_code, kSessionEnded) << r.err;
    // Must hold before the answer is decoded: without a completed call there may be no item 0 to
    // copy from.
    ASSERT_TRUE(done);
    qv::I16 answer;
    std::memcpy(&answer, answered.items[0].data(), 2);
    EXPECT_EQ(answer.get(), 4);  // No
    std::vector<std::string> boxes = read_lines(home / "journal" / "messagebox.log");
    // Exactly one line: the box is shown once on the display side and not repeated for the answer.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Keep the order?"), std::string::npos);
}

// By default a forwarded function reads display-side files only inside the
// --share folder (relative names are taken there) and no environment
// variable; what the setting names runs on any path.
TEST(DisplaySide, ForwardedFunctionsReadOnlyTheSharedFolder) {
    // One case below reaches the secret folder as a sibling of the shared one through "..", so it
    // relies on both temporary folders having the same parent.
    TempDir home, shared, secret;
    write_script(home, "");
    write_file(shared / "app.ini", "[main]\ncolour=blue\n");
    write_file(secret / "secret.ini", "[main]\ncolour=red\n");
    // The link's own name lies inside the share while its target lies outside. Reading it must be
    // refused, so the decision has to rest on the resolved path and not on the name asked for.
    fs::create_symlink(secret / "secret.ini", shared / "link.ini");
    const std::string refused =
        "FUNC-INI-READ: the file is outside the display side's shared folder (setting QVWAPI_REMOTE_FUNCTIONS).";
    struct Case {
        std::string file, value, message;
    };
    // The first three names are three spellings of one shared file: relative, with a drive letter,
    // and as a full path. The next three lead outside by full path, by ".." and by link. The last
    // lies inside but does not exist, which is no error: the caller gets the default "none" that
    // it sent.
    const std::vector<Case> cases = {
        {"app.ini", "blue", ""},
        {"C:\\app.ini", "blue", ""},
        {(shared / "app.ini").string(), "blue", ""},
        {(secret / "secret.ini").string(), "", refused},
        {"..\\" + secret.path().filename().string() + "\\secret.ini", "", refused},
        {"link.ini", "", refused},
        {"missing.ini", "none", ""},
    };
    // The file name travels as an item of 1023 characters padded with blanks. A longer name must
    // not be passed, since the unsigned subtraction would wrap round to a huge count.
    auto ini_read = [](Nio& nio, const std::string& file, FunctionAnswer& answer) {
        IniRequestBytes request;
        return forward_function(nio, 5, {request.bytes, file + std::string(1023 - file.size(), ' ')}, answer);
    };
    // Sized before the session starts, so that answer k belongs to case k and the references
    // handed to the calls stay valid.
    std::vector<FunctionAnswer> answers(cases.size());
    FunctionAnswer environment;
    bool done = false;
    FakeApplication app([&](Nio& nio) {
        done = true;
        // The && stops the series at the first call that does not complete. A refused read still
        // counts as completed, since the refusal arrives as a normal answer.
        for (size_t k = 0; k < cases.size(); ++k) done = done && ini_read(nio, cases[k].file, answers[k]);
        // Seven characters of the name and 505 blanks make an item of 512 bytes, the same size as
        // the answer buffer sent as the third item.
        std::string name = "QV_HOME" + std::string(505, ' ');
        // Read as a little-endian 32-bit number these bytes are 0x00000200, or 512, the size of
        // the name and of the buffer. The explicit length is needed because the first byte is
        // already a NUL.
        std::string count = std::string("\x00\x02\x00\x00", 4);
        done = done && forward_function(nio, 137, {count, name, std::string(512, ' ')}, environment);
    });
    RunResult r = run_display(home, app.port(), {"--share", shared.path().string()});
    app.join();
    EXPECT_EQ(r.exit_code, kSessionEnded) << r.err;
    ASSERT_TRUE(done) << r.err;
    for (size_t k = 0; k < cases.size(); ++k) {
        const FunctionAnswer& a = answers[k];
        std::string message(a.block.message.view());
        // Cuts trailing blanks and NULs. For a message of nothing else, find_last_not_of gives
        // npos, npos + 1 wraps to 0 and the whole text is erased, which then equals the empty
        // message of an accepted case.
        message.erase(message.find_last_not_of(std::string(" \0", 2)) + 1);
        EXPECT_EQ(message, cases[k].message) << cases[k].file;
        // A return code of 1 is success and 0 a refusal. The missing file in the share counts as
        // success.
        EXPECT_EQ(a.block.return_code.get(), cases[k].message.empty() ? 1 : 0) << cases[k].file;
        // The value stands where the default was sent. For a refused case the expected value is
        // empty, so this compares no characters, and the search for the other file's "red" on the
        // next line does the work.
        EXPECT_EQ(a.items[0].substr(286, cases[k].value.size()), cases[k].value) << cases[k].file;
        EXPECT_EQ(a.items[0].find("red"), std::string::npos) << cases[k].file;
    }
    std::string message(environment.block.message.view());
    EXPECT_EQ(message.substr(0, message.find_last_not_of(' ') + 1),
              "FUNC-GET-ENVIRONMENT: not run for a remote application (setting QVWAPI_REMOTE_FUNCTIONS).");
    // The third item is the buffer that would carry the variable's value, so the home folder's
    // path must not turn up in it beside the refusal.
    EXPECT_EQ(environment.items[2].find(home.path().string()), std::string::npos);
}

// The clipboard of the display side's machine: a buffer size beyond the
// bytes of item 3 that travelled is refused there, never read or written
// past them. A folder browser's title from the application side stays one
// escaped line of the display's journal and shows no control bytes.
TEST(DisplaySide, ForwardedClipboardAndFolderBrowserKeepToWhatTravelled) {
    TempDir home;
    write_script(home, "");
    // Builds the 20-byte request: the format name in bytes 4 to 11, padded with blanks to eight,
    // and the buffer size in bytes 12 to 15. Bytes 16 to 19 stay zero and receive the data's size
    // in a get. A name longer than eight characters would make the padding count wrap.
    auto request = [](const char* name, int32_t size) {
        std::string r(20, '\0');
        r.replace(4, 8, std::string(name) + std::string(8 - std::strlen(name), ' '));
        std::memcpy(r.data() + 12, &size, 4);
        return r;
    };
    const std::string put_refused =
        "FUNC-CLIPBOARD-PUT source buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.";
    const std::string get_refused =
        "FUNC-CLIPBOARD-GET target buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.";
    FunctionAnswer big_put, put, test, get, big_get, browse;
    bool done = false;
    FakeApplication app([&](Nio& nio) {
        // The title carries a line break followed by what looks like a new journal entry, then a
        // tab and a terminal escape sequence, to show that it can neither start a line of its own
        // nor reach the error output raw.
        std::string title = "Pick\r\n00001 forged\t\x1b[2J";
        title.resize(300, '\0');
        // The first ten bytes differ from the filler, so a put of size 10 can be told from one
        // that took more of the 32,000 bytes.
        std::string data(32'000, 'd');
        data.replace(0, 10, "0123456789");
        // The order matters: the put of ten bytes must come before the test and the gets that rely
        // on it. The refused sizes are 40,000 for 32,000 bytes sent, and 32,001 for 32,000, just
        // one byte too many. A refusal does not end the chain, because the call itself completed.
        done = forward_function(nio, 1001, {request("MYDATA", 40'000), data}, big_put) &&
               forward_function(nio, 1001, {request("MYDATA", 10), data}, put) &&
               forward_function(nio, 1003, {request("MYDATA", 0)}, test) &&
               forward_function(nio, 1002, {request("MYDATA", 100), std::string(100, '.')}, get) &&
               forward_function(nio, 1002, {request("MYDATA", 32'001), std::string(32'000, '.')}, big_get) &&
               forward_function(nio, 1010,
                                {std::string(12, ' '), title, std::string(1024, '\0')},
                                browse);
    });
    RunResult r = run_display(home, app.port());
    app.join();
    EXPECT_EQ(r.exit_code, kSessionEnded) << r.err;
    ASSERT_TRUE(done) << r.err;
    auto message = [](const FunctionAnswer& a) {
        std::string m(a.block.message.view());
        return m.substr(0, m.find_last_not_of(std::string(" \0", 2)) + 1);
    };
    EXPECT_EQ(big_put.block.return_code.get(), 0);
    EXPECT_EQ(message(big_put), put_refused);
    EXPECT_EQ(put.block.return_code.get(), 1) << message(put);
    EXPECT_EQ(test.block.return_code.get(), 1) << message(test);
    EXPECT_EQ(get.block.return_code.get(), 1) << message(get);
    int32_t data_size = 0;
    std::memcpy(&data_size, get.items[0].data() + 16, 4);
    // The size reported is that of the stored data, 10, and not the 100 bytes of buffer that the
    // caller offered.
    EXPECT_EQ(data_size, 10);
    // Only the ten bytes of data are written. The other 90 keep the dots they were sent with, so
    // the buffer is neither cleared nor padded.
    EXPECT_EQ(get.items[1], "0123456789" + std::string(90, '.'));
    EXPECT_EQ(big_get.block.return_code.get(), 0);
    EXPECT_EQ(message(big_get), get_refused);
    // A refused get leaves the buffer as it came, although the clipboard's ten bytes would have
    // fitted.
    EXPECT_EQ(big_get.items[1], std::string(32'000, '.'));
    EXPECT_EQ(browse.block.return_code.get(), 1) << "a cancelled browser is no error";
    EXPECT_EQ(browse.items[2], std::string(1024, '\0'));
    std::vector<std::string> journal = read_lines(home / "journal" / "browse.log");
    // A single line proves that the line break inside the title did not split the entry.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "Pick\\r\\n00001 forged\\t\x1b[2J\t0x0000\t\t(no answer)");
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("\n00001 forged"), std::string::npos) << r.err;
}

// The panel's image field holds a path of the application side. The display asks for that file
// while the call is still open, the application serves it from the files it offered, and only then
// does the call return.
TEST(DisplaySide, APanelsImageIsFetchedFromTheApplicationSide) {
    TempDir work, home, pictures;
    write_script(home, "");
    const std::string picture = (pictures / "logo.png").string();
    write_file(picture, "the picture's bytes");
    PanelBuilder b("PICS", qv::panel::kPanelPopup);
    b.title({"Pictures"}).working_set(1).window(10, 10, 120, 60).fields(1);
    b.add_control({.type = qv::panel::kControlImage, .field_number = 1, .x = 5, .y = 5, .width = 40, .height = 30,
                   .value_length = 200});
    BuiltPanel built = b.build();
    // The path is written straight into the image field's value in Panel-4. It must fit the
    // field's 200 bytes, since the copy itself does not check the length.
    std::memcpy(built.panel4.data() + built.values[0], picture.data(), picture.size());
    // Turns a built panel into an item of the length its header gives, but never reads past the
    // vector when the header gives more than was built.
    auto text = [](const std::vector<unsigned char>& v, int64_t length) {
        return std::string(v.begin(), v.begin() + std::min<int64_t>(length, static_cast<int64_t>(v.size())));
    };
    const qv::panel::Panel2Header& h = built.header;
    PanelItems pics{text(built.panel1, h.panel1_length.get()), text(built.panel2, h.total_length.get()),
                    text(built.panel3, h.panel3_length.get()), text(built.panel4, h.panel4_length.get())};
    // The pictures panel is a popup, so a main panel is shown before it.
    PanelItems main = orders_items(work)[0];
    qv::remote::OfferedFiles offered;
    offered.add(picture);
    Answer shown;
    FakeApplication app([&](Nio& nio) {
        panel_call(nio, main, qv::panel::kActionDisplayReturn);
        shown = panel_call(nio, pics, qv::panel::kActionDisplayReturn, &offered);
    });
    RunResult r = run_display(home, app.port());
    app.join();
    EXPECT_EQ(r.exit_code, kSessionEnded) << r.err;
    EXPECT_TRUE(shown.ok);
    EXPECT_EQ(shown.files_served, 1);
    // The copy in the display user's cache.
    std::vector<fs::path> copies;
    // The search covers the display's home folder only. The original lies in another temporary
    // folder and is not counted, so the one hit is the copy that the display made.
    for (const auto& e : fs::recursive_directory_iterator(home.path()))
        if (e.path().filename() == "logo.png") copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(copies[0]), "the picture's bytes");
}

// The panel's timer fires on the display side while the person types into a
// multi-line edit; the program answers each timer event with a Display of
// the items as they came back. Every word reaches the program with OK.
TEST(DisplaySide, TypingWhileThePanelTimerFiresReachesTheProgramWhole) {
    using namespace qv::panel;
    constexpr int32_t kTabStop = 0x00010000, kBorder = 0x00800000;
    for (char mode : {'1', '2'}) {
        SCOPED_TRACE(testing::Message() << "timer mode " << mode);
        TempDir work, home;
        // The pauses of 1.5 and 2.5 seconds give the timer time to fire between the words. Text
        // typed before a pause must survive the round trip to the program and back, or the final
        // value lacks a word.
        write_script(home, "text \"the quick\"\nwait 1500\ntext \" brown\"\nwait 2500\ntext \" fox\"\nclick \"OK\"\n");
        PanelBuilder b("NOTE", kPanelPopup);
        b.title({"Note"}).working_set(1).window(10, 10, 200, 80).fields(1).timer(mode, 1);
        // The event belongs to the menu entry, and the button refers to it by the number returned
        // here. That is how a click on OK comes back as event 77.
        int ok = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
        b.add_control({.type = kControlMultiLine, .field_number = 1, .x = 10, .y = 10, .width = 120, .height = 30,
                       .style = kTabStop | kBorder | 0x0004, .value_length = 60, .format_kind = 'A'});
        b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(ok), .x = 140, .y = 50,
                       .width = 40, .height = 14, .style = kTabStop},
                      {"OK"});
        BuiltPanel built = b.build();
        const Panel2Header& h = built.header;
        auto text = [](const std::vector<unsigned char>& v, int64_t length) {
            return std::string(v.begin(), v.begin() + std::min<int64_t>(length, static_cast<int64_t>(v.size())));
        };
        PanelItems note{text(built.panel1, h.panel1_length.get()), text(built.panel2, h.total_length.get()),
                        text(built.panel3, h.panel3_length.get()), text(built.panel4, h.panel4_length.get())};
        PanelItems main = orders_items(work)[0];
        int timer_events = 0;
        Answer last;
        FakeApplication app([&](Nio& nio) {
            panel_call(nio, main, kActionDisplayReturn);
            last = panel_call(nio, note, kActionDisplayReturn);
            // Runs until OK arrives or a call fails. The bound of 40 rounds keeps a session whose
            // OK is lost from going round for ever; the check for event 77 then reports it.
            for (int i = 0; i < 40 && last.ok && event_of(last.p1) != 77; ++i) {
                if (event_of(last.p1) == kEventTimer) ++timer_events;
                last = panel_call(nio, note, kActionDisplay);
            }
            panel_call(nio, note, kActionClose);
            panel_call(nio, main, kActionClose);
        });
        RunResult r = run_display(home, app.port());
        app.join();
        EXPECT_EQ(r.exit_code, kSessionEnded) << r.err;
        ASSERT_TRUE(last.ok);
        EXPECT_EQ(event_of(last.p1), 77);
        // Without at least one timer event the typing was never interrupted and the test would
        // prove nothing.
        EXPECT_GE(timer_events, 1);
        const std::string typed = "the quick brown fox";
        // The typed text has 19 characters, so the 60-character field must end in 41 blanks. Lost,
        // doubled or reordered words all fail this one comparison.
        EXPECT_EQ(last.p4.substr(static_cast<size_t>(built.values[0]), 60), typed + std::string(60 - typed.size(), ' '));
    }
}

// One "FI" of the application side and what came back: the "FD" bytes, the
// "FE" status and the name the "FE" carries.
struct Served {
    std::string content;
    // Stays 0 when the connection ends before an "FE" arrives, which differs from both '?' and 'F'
    // expected below.
    char status = 0;
    std::string name;
    int pieces = 0;
};

// Sends one request and collects records until the "FE" or until receive fails. Records of other
// types are passed over, so the caller gets whatever content came before the end.
Served request_file(Nio& nio, const std::string& name) {
    qv::remote::FileHeader h{};
    std::memset(&h, 0, sizeof h);
    h.file_name.set(name, '\0');
    send_record(nio, qv::rs::type::kFileRequest, std::string(reinterpret_cast<const char*>(&h), sizeof h));
    Served s;
    for (std::string record; nio.receive(record) == 0;) {
        if (record.compare(0, 2, qv::rs::type::kFileData) == 0) {
            s.content += record.substr(2);
            ++s.pieces;
        }
        if (record.compare(0, 2, qv::rs::type::kFileEnd) == 0) {
            s.status = record.size() > 2 ? record[2] : 0;
            // An "FE" may be shorter than the full header. Filling it up with NULs keeps the cut
            // at the name's offset within the string and gives the name an end.
            record.resize(2 + sizeof h, '\0');
            s.name = record.substr(2 + offsetof(qv::remote::FileHeader, file_name));
            s.name.resize(s.name.find('\0'));
            break;
        }
    }
    return s;
}

// All the requests run over one connection, so a refused file must not end the session: the later
// cases are answered only if the display goes on serving.
TEST(DisplaySide, FileRequestsAreServedFromTheSharedFolderOnly) {
    TempDir home, share, outside;
    write_script(home, "");
    fs::create_directories(share / "sub" / "folder");
    write_file(share / "orders.txt", "4711 pencils\n");
    write_file(share / "sub" / "note.txt", "a note\n");
    fs::create_directories(share / "dossier \u00e9");
    write_file(share / "dossier \u00e9" / "Caf\u00e9 \"q\" ;\u540d.txt", "caf\u00e9\n");
    // Two whole pieces: two "FD" records of 523,264 bytes and the "FE".
    std::string two_pieces(2 * 523'264, '\0');
    // The pattern repeats every 251 bytes, which does not divide the piece size: the first piece
    // starts with 0 and the second with 5. Pieces that are swapped or sent twice therefore change
    // the content.
    for (size_t i = 0; i < two_pieces.size(); ++i) two_pieces[i] = static_cast<char>(i * 7 % 251);
    write_file(share / "two.bin", two_pieces);
    write_file(outside / "secret.txt", "not to be read\n");
    fs::create_symlink(outside / "secret.txt", share / "link.txt");
    // Opening a pipe for reading normally blocks until someone writes to it. Nobody does here, so
    // the display has to refuse it without waiting, or the session would hang.
    ASSERT_EQ(::mkfifo((share / "pipe").c_str(), 0600), 0);

    struct Case {
        std::string name;
        std::string content;
        char status;
    };
    // '?' is the status of a file that was served and 'F' of one that was not. The refused names
    // are a folder, a pipe, a link that leads out, a path through "..", a full path outside and a
    // file that does not exist; none of them may return any content.
    const std::vector<Case> cases = {
        {"orders.txt", "4711 pencils\n", '?'},
        {"two.bin", two_pieces, '?'},
        {"C:\\sub\\note.txt", "a note\n", '?'},
        {"C:\\dossier \u00e9\\Caf\u00e9 \"q\" ;\u540d.txt", "caf\u00e9\n", '?'},
        {(share / "orders.txt").string(), "4711 pencils\n", '?'},
        {"sub/folder", "", 'F'},
        {"pipe", "", 'F'},
        {"link.txt", "", 'F'},
        {"../" + outside.path().filename().string() + "/secret.txt", "", 'F'},
        {(outside / "secret.txt").string(), "", 'F'},
        {"missing.txt", "", 'F'},
    };
    std::vector<Served> served;
    FakeApplication app([&](Nio& nio) {
        for (const Case& c : cases) served.push_back(request_file(nio, c.name));
    });
    RunResult r = run_display(home, app.port(), {"--share", share.path().string()});
    app.join();
    EXPECT_EQ(r.exit_code, kSessionEnded) << r.err;
    ASSERT_EQ(served.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(served[k].status, cases[k].status) << cases[k].name;
        EXPECT_EQ(served[k].content, cases[k].content) << cases[k].name;
        // The answer names the file as asked for, not where the display keeps it.
        EXPECT_EQ(served[k].name, cases[k].name);
        // The division rounds up: no content gives 0 pieces, 13 bytes give 1, and 1,046,528 bytes
        // give exactly 2, with no empty piece after the last full one.
        EXPECT_EQ(served[k].pieces, static_cast<int>((cases[k].content.size() + 523'263) / 523'264)) << cases[k].name;
    }

    // Without --share nothing is served.
    TempDir bare;
    write_script(bare, "");
    Served refused;
    // Asks by the same full path that was served above, so the missing option alone makes the
    // difference.
    FakeApplication unshared([&](Nio& nio) { refused = request_file(nio, (share / "orders.txt").string()); });
    r = run_display(bare, unshared.port());
    unshared.join();
    EXPECT_EQ(refused.status, 'F');
    EXPECT_EQ(refused.content, "");
}

TEST(DisplaySide, RecordsThatDisagreeWithTheirLengthsEndTheSessionWithAMessage) {
    TempDir work;
    const PanelItems main = orders_items(work)[0];
    struct Case {
        const char* what;
        std::function<void(Nio&)> send;
        const char* message;
    };
    // The body of a "P0": the four panel lengths in order, each as a big-endian number. The cases
    // change one of them at a time.
    auto lengths = [](int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
        return big_endian(l1) + big_endian(l2) + big_endian(l3) + big_endian(l4);
    };
    const int32_t l1 = static_cast<int32_t>(main.p1.size()), l2 = static_cast<int32_t>(main.p2.size()),
                  l3 = static_cast<int32_t>(main.p3.size()), l4 = static_cast<int32_t>(main.p4.size());
    const std::vector<Case> cases = {
        {"Panel-1 length not the definition's",
         [&](Nio& nio) {
             // The "P0" and the "P1" agree here, both eight bytes too long. Only the definition in
             // Panel-2 contradicts them, so the error shows once that has been compared.
             send_record(nio, qv::rs::type::kLengths, lengths(l1 + 8, l2, l3, l4));
             send_record(nio, qv::rs::type::kPanel2, main.p2);
             send_record(nio, qv::rs::type::kPanel1, main.p1 + "12345678");
             send_record(nio, qv::rs::type::kPanel3, main.p3);
             send_record(nio, qv::rs::type::kPanel4, main.p4);
         },
         "P0 gives Panel-1"},
        {"P2 longer than P0 says",
         [&](Nio& nio) {
             send_record(nio, qv::rs::type::kLengths, lengths(l1, l2, l3, l4));
             // Ten bytes more than announced. The remaining records are not sent, because the
             // display must give up on this one without waiting for them.
             send_record(nio, qv::rs::type::kPanel2, main.p2 + "XXXXXXXXXX");
         },
         "P2 carries"},
        {"P1 where P2 belongs",
         [&](Nio& nio) {
             send_record(nio, qv::rs::type::kLengths, lengths(l1, l2, l3, l4));
             send_record(nio, qv::rs::type::kPanel1, main.p1);
         },
         "expected P2"},
        {"a negative length", [&](Nio& nio) { send_record(nio, qv::rs::type::kLengths, lengths(l1, l2, -1, l4)); },
         "P0 gives Panel-3 the length -1"},
        {"a definition whose stored length is not P0's",
         [&](Nio& nio) {
             // The record is as long as "P0" says, but the length stored inside the definition is
             // still the old one, four bytes less.
             send_record(nio, qv::rs::type::kLengths, lengths(l1, l2 + 4, l3, l4));
             send_record(nio, qv::rs::type::kPanel2, main.p2 + "XXXX");
             send_record(nio, qv::rs::type::kPanel1, main.p1);
             send_record(nio, qv::rs::type::kPanel3, main.p3);
             send_record(nio, qv::rs::type::kPanel4, main.p4);
         },
         "P0 gives Panel-2"},
        {"W0 with a control block that is not 265 bytes",
         [&](Nio& nio) {
             // The table has seven lengths. Only the first, for the control block, is wrong; the
             // other six are filled with 1.
             std::string table = big_endian(200);
             for (int k = 1; k < 7; ++k) table += big_endian(1);
             send_record(nio, qv::rs::type::kFunctionLengths, table);
         },
         "W0 gives the API control block"},
    };
    for (const Case& c : cases) {
        TempDir home;
        write_script(home, "");
        std::string last;
        FakeApplication app([&](Nio& nio) {
            c.send(nio);
            // Reads until the display closes the connection and keeps only the last record's type,
            // so that the check below can tell how the display took its leave.
            for (std::string record; nio.receive(record) == 0;) last = record.substr(0, 2);
        });
        RunResult r = run_display(home, app.port());
        app.join();
        EXPECT_EQ(r.exit_code, kSessionFailed) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(last, "CS") << c.what;
        // The journal may not exist at all when no window was opened, so its existence is tested
        // before it is read.
        EXPECT_FALSE(fs::exists(home / "journal" / "ui.log") &&
                     count_with(read_lines(home / "journal" / "ui.log"), "\tQV_02P\t") > 0)
            << c.what << ": no panel is shown";
    }
}

// The script types into the popup but never presses a button, so the order call would wait for
// ever. The display must notice the end of its input even though the keep-alive timer still gives
// it work to do.
TEST(DisplaySide, AScriptThatRunsOutEndsTheDisplayWhileTheKeepAliveTimerRuns) {
    TempDir work, home;
    std::vector<PanelItems> panels = orders_items(work);
    write_script(home, "text \"12\"\n");
    Answer order;
    FakeApplication app([&](Nio& nio) {
        panel_call(nio, panels[0], qv::panel::kActionDisplayReturn);
        order = panel_call(nio, panels[1], qv::panel::kActionDisplay);
    });
    RunResult r = run_display(home, app.port());
    app.join();
    EXPECT_EQ(r.exit_code, qvplat::kInputExhaustedExit) << r.err;
    EXPECT_NE(r.err.find("input exhausted"), std::string::npos) << r.err;
    // The application gets no answer to the open call, rather than one with an invented event.
    EXPECT_FALSE(order.ok);
    EXPECT_LE(order.keep_alives, 1);
}

TEST(DisplaySide, AnApplicationThatGoesAwayWhileACallIsShownEndsTheSession) {
    TempDir work, home;
    std::vector<PanelItems> panels = orders_items(work);
    // Nobody answers the popup; the keep-alive finds the connection gone.
    write_script(home, "wait 30000\nwait 30000\nwait 30000\nwait 30000\n");
    FakeApplication app([&](Nio& nio) {
        panel_call(nio, panels[0], qv::panel::kActionDisplayReturn);
        // Sends the call without waiting for its answer, unlike panel_call, so that the connection
        // can be dropped while the popup stands.
        set_action(panels[1], qv::panel::kActionDisplay);
        send_panel_call(nio, panels[1]);
        // Gone at once, as a process that ends: no graceful close.
        ::close(nio.b.socket.get());
        // After the close the descriptor's number may be given to another file, so the control
        // block must not keep it.
        nio.b.socket.set(0);
    });
    RunResult r = run_display(home, app.port());
    app.join();
    EXPECT_EQ(r.exit_code, kSessionEnded) << r.err;
    // The script holds two minutes of waiting. The session has to end through the lost connection
    // before that input is used up.
    EXPECT_EQ(r.err.find("input exhausted"), std::string::npos) << r.err;
}

// The display side waits on an application side that stops within a frame
// (its header and 100 bytes, the connection left open) no longer than the
// peer limit: the session ends as a failed connection. qvdisplay's session
// runs in this process, so that the test may shorten the limit.
void stop_within_a_frame(bool encrypted) {
    TempDir home;
    write_script(home, "");
    // The session reads its settings from this process's environment, as no child process is
    // started that could be given its own.
    setenv("QV_HOME", home.path().c_str(), 1);
    setenv("QV_HEADLESS", "1", 1);
    qv::remote::set_peer_limit_for_testing(300);
    std::atomic<bool> released{false};
    // Held from the moment the part is sent (the key exchange before it
    // takes what time the machine gives it).
    std::atomic<std::chrono::steady_clock::rep> sent{0};
    FakeApplication app([&](Nio& nio) {
        qv::remote::CryptoControlBlock ccb = zero_ccb();
        if (encrypted && !application_key_exchange(nio, ccb)) return;
        // The plain header holds 1008 and 1000 as big-endian numbers, far more than the 100 bytes
        // that follow, so the receiver is left waiting for the rest. Both headers contain NULs and
        // need their explicit lengths.
        std::string part = encrypted ? std::string("\x04\x04\x00\x00", 4)
                                     : std::string("\x00\x00\x03\xf0\x00\x00\x03\xe8", 8);
        part += std::string(100, 'x');
        // Taken just before the send, so the measured time covers the whole wait, and stored even
        // if the send then fails.
        sent = std::chrono::steady_clock::now().time_since_epoch().count();
        nio.call(qv::remote::kSendRaw, part.data(), part.size(), static_cast<int32_t>(part.size()));
        // Keeps the connection open for up to 1000 steps of 10 ms. Were it closed at once, the
        // session would end because of the lost connection and not because of the limit.
        for (int i = 0; i < 1000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    qv::display::Options options;
    options.host = "127.0.0.1";
    options.port = app.port();
    const int status = qv::display::DisplaySession(options).run();
    const auto ended = std::chrono::steady_clock::now().time_since_epoch().count();
    // Set before the join, so that the application's thread stops sleeping at once and does not
    // use up its ten seconds.
    released = true;
    app.join();
    EXPECT_EQ(status, kSessionFailed);
    // With no time stored, the subtraction below would measure from the clock's epoch and fail
    // with a misleading duration.
    ASSERT_NE(sent, 0) << "the part was never sent";
    // Well before the application lets go of the connection (10 s).
    EXPECT_LT(std::chrono::steady_clock::duration(ended - sent), std::chrono::seconds(8));
}

TEST(DisplaySide, AnApplicationStoppingWithinAPlainFrameEndsTheSessionAtThePeerLimit) { stop_within_a_frame(false); }

TEST(DisplaySide, AnApplicationStoppingWithinAnEncryptedFrameEndsTheSessionAtThePeerLimit) {
    stop_within_a_frame(true);
}

TEST(DisplayOptions, CommandLines) {
    TempDir share;
    struct Case {
        std::vector<std::string> args;
        const char* error;  // empty: accepted
    };
    // The ports cover both ends of the range: 0 and 70000 are refused and 65535 is accepted. "7x"
    // shows that digits followed by other characters are no port, and the folder "none" is never
    // created.
    const std::vector<Case> cases = {
        {{"--connect", "localhost:7001"}, ""},
        {{"--connect", "127.0.0.1:65535", "--share", share.path().string()}, ""},
        {{}, "--connect HOST:PORT is missing"},
        {{"--connect"}, "--connect needs a value"},
        {{"--connect", "7001"}, "needs HOST:PORT"},
        {{"--connect", "host:0"}, "from 1 to 65535"},
        {{"--connect", "host:70000"}, "from 1 to 65535"},
        {{"--connect", "host:7x"}, "from 1 to 65535"},
        {{"--connect", "host:1", "--share", (share / "none").string()}, "needs a folder"},
        {{"--listen", "7001"}, "unknown argument"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<qv::display::Options> o = qv::display::parse_options(c.args, error);
        if (*c.error == '\0') {
            EXPECT_TRUE(o.has_value()) << error;
        } else {
            EXPECT_FALSE(o.has_value()) << c.error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // The rest runs the real program, to check that a refused command line reaches the user as an
    // exit code and a usage text. "nowhere" has no port and is refused before any connection is
    // tried.
    RunResult r = run({qvdisplay_program().string(), "--connect", "nowhere"}, {}, share.path());
    EXPECT_EQ(r.exit_code, qv::display::kBadCommandLine);
    EXPECT_NE(r.err.find("usage: qvdisplay --connect HOST:PORT"), std::string::npos) << r.err;
    // Nothing listens on the port: no session, a message.
    r = run({qvdisplay_program().string(), "--connect", "127.0.0.1:" + std::to_string(free_port())},
            {{"QV_HOME", share.path().string()}, {"QV_HEADLESS", "1"}}, share.path());
    // The command line is valid this time, so the failure must be reported as one of the session
    // and not as a wrong call of the program.
    EXPECT_EQ(r.exit_code, kSessionFailed);
    EXPECT_NE(r.err.find("cannot connect to 127.0.0.1:"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qvtest
