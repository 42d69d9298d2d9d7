// The application side of a remote session in this process: QV32 in listen
// mode against a scripted display side on loopback (its own thread, the
// transport's QV_NIO), records checked byte for byte.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "qvplat/message_box.h"
#include "runtime/manager/remote_records.h"
#include "runtime/manager/remote_session.h"
#include "runtime/winfunc/service.h"
#include "tests/manager/manager_fixture.h"
#include "tests/remote/remote_support.h"
#include "tests/support/cobol.h"
#include "tests/support/cobol_panels.h"
#include "tests/support/session_server.h"

namespace {

using qvtest::Nio;
namespace rs = qv::rs;

int32_t be32(const std::string& bytes, size_t at) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])));
}

// The display side: connects to the application's listen port and runs its
// script on its own thread.
class Display {
public:
    using Script = std::function<void(Display&)>;
    Display(uint16_t port, Script script) : thread_([this, port, script] {
        // The application side listens once its first call runs: connect as
        // soon as it does, however long a loaded machine takes to get there.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (nio.connect(port) != 0) {
            if (std::chrono::steady_clock::now() > until) return;
            nio = Nio();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        script(*this);
        nio.call(qv::remote::kClose);
    }) {}
    ~Display() { thread_.join(); }

    // The next record: type and data ("" when the connection ended).
    std::string next() {
        std::string record;
        if (nio.receive(record) != 0) return {};
        records.push_back(record.substr(0, 2));
        return record;
    }
    // The five records of one panel call.
    std::vector<std::string> panel_call() {
        std::vector<std::string> five;
        for (int i = 0; i < 5; ++i) five.push_back(next());
        return five;
    }
    void send(const std::string& type, const std::string& data = {}) { nio.send(type + data); }
    // Keeps the connection open until the test releases it (at most 10 s).
    void hold() {
        for (int i = 0; i < 1000 && !released_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void release() { released_ = true; }

    Nio nio;
    std::vector<std::string> records;  // the types received

private:
    std::atomic<bool> released_{false};
    std::thread thread_;
};

// The keep-alive clock of a test: still until run(), then half a minute
// later at every reading, so that a silence grows with each wait slice.
class SilenceClock {
public:
    SilenceClock() {
        rs::set_clock_for_testing([this] { return running_ ? now_ += 30'000 : now_.load(); });
    }
    void run() { running_ = true; }

private:
    std::atomic<bool> running_{false};
    std::atomic<int64_t> now_{1'000'000};
};

class RemoteSessionTest : public qvtest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        setenv("QV32", "1F", 1);
        port_ = qvtest::free_listen_port();
        qv::wm::set_command_line_for_testing("app QV_PORT:" + std::to_string(port_));
    }

    qvtest::Panel order_panel() {
        qvtest::PanelBuilder b("ORDER", qv::panel::kPanelPopup);
        b.title({"Order"}).window(10, 10, 200, 80);
        b.add_control({.type = qv::panel::kControlEdit, .value_length = 10}, {"Number:"});
        return {b.build()};
    }
    void call(qvtest::Panel& p, int16_t action = 0) { qvtest::call_panel(p.items, action); }

    std::string item(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }
    static std::string answer(std::string bytes, size_t at, const std::string& text) {
        bytes.replace(at, text.size(), text);
        return bytes;
    }

    uint16_t port_ = 0;
};

TEST_F(RemoteSessionTest, PanelCallTravelsAsFiveRecordsAndTheAnswerComesBack) {
    qvtest::Panel p = order_panel();
    const qv::panel::Panel2Header& h = p.items.header;
    const size_t value = static_cast<size_t>(p.items.values[0]);
    std::vector<std::string> first;
    {
        Display display(port_, [&](Display& d) {
            first = d.panel_call();
            std::string reply = first[2].substr(2);
            reply[10] = 0x67;  // event 4711, little-endian
            reply[11] = 0x12;
            d.send("P1", reply);
            d.send("P3", first[3].substr(2));
            std::string p4 = first[4].substr(2);
            p4.resize(static_cast<size_t>(h.panel4_length.get()), '\0');
            d.send("P4", answer(p4, value, "4711"));
        });
        call(p, 6);
    }
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].substr(0, 2), "P0");
    EXPECT_EQ(first[1].substr(0, 2), "P2");
    EXPECT_EQ(first[2].substr(0, 2), "P1");
    EXPECT_EQ(first[3].substr(0, 2), "P3");
    EXPECT_EQ(first[4].substr(0, 2), "P4");
    // A plain definition travels whole: its total length in P0 and P2.
    EXPECT_EQ(be32(first[0], 2), h.panel1_length.get());
    EXPECT_EQ(be32(first[0], 6), static_cast<int32_t>(h.total_length.get()));
    EXPECT_EQ(be32(first[0], 10), h.panel3_length.get());
    EXPECT_EQ(be32(first[0], 14), h.panel4_length.get());
    // (the transport leaves trailing NULs of short records out)
    EXPECT_EQ(first[1].substr(2), item(p.items.panel2).substr(0, first[1].size() - 2));
    // The first call of a session travels with action code 1.
    EXPECT_EQ(qv::record_at<qv::panel::Panel1>(first[2].data() + 2).action.get(), 1);
    EXPECT_EQ(p.event(), 4711);
    EXPECT_EQ(item(p.items.panel4).substr(value, 4), "4711");
    EXPECT_EQ(p.control().action.get(), 0);
    EXPECT_EQ(global().session_role.view(), "S");
}

TEST_F(RemoteSessionTest, RepeatsAnswersOfOneRecordAndTheSessionsEnd) {
    qvtest::Panel p = order_panel();
    std::string p3_before;
    int calls_seen = 0;
    Display display(port_, [&](Display& d) {
        // Ten repeats: the whole call comes again each time.
        auto five = d.panel_call();
        for (int i = 0; i < 10; ++i) {
            d.send("RT");
            five = d.panel_call();
        }
        calls_seen = 11;
        // A P1-only answer: the next record, whatever it is, ends it.
        d.send("P1", five[2].substr(2));
        d.send("ZZ", "dropped");
        // Second call: eleven repeats in a row give the shutdown answer twice.
        d.panel_call();
        for (int i = 0; i < 11; ++i) {
            d.send("RT");
            if (i < 10) d.panel_call();
        }
    });
    call(p);
    EXPECT_EQ(calls_seen, 11);
    std::string p3 = item(p.items.panel3);
    call(p);
    EXPECT_EQ(p.event(), rs::kShutdownEvent);
    EXPECT_TRUE(logged("Shutting Application"));
    // Every later call gets the shutdown answer at once: the count goes on.
    call(p);
    EXPECT_EQ(p.event(), rs::kShutdownEvent);
    call(p);
    EXPECT_EQ(p.event(), qv::panel::kEventRunEnd);
    EXPECT_EQ(item(p.items.panel3), p3);
}

TEST_F(RemoteSessionTest, FilesAreServedOnlyWhenTheirNameTravelled) {
    qvtest::TempDir files;
    std::filesystem::path offered = files / "offered.txt", secret = files / "secret.txt";
    { std::ofstream(offered) << "image bytes"; }
    { std::ofstream(secret) << "not for the display"; }
    qvtest::Panel p = order_panel();
    // The name travels in Panel-4, between NULs as a program's field may hold it.
    std::string name = '\0' + offered.string() + '\0';
    ASSERT_GE(p.items.panel4.size(), 60 + name.size());
    std::memcpy(p.items.panel4.data() + 60, name.data(), name.size());
    // Before it a binary field holding a DEL byte, which starts no name.
    std::memcpy(p.items.panel4.data() + 56, "\x05\xF5\x7F\x01", 4);
    std::vector<std::string> answers;
    Display display(port_, [&](Display& d) {
        auto five = d.panel_call();
        for (const std::filesystem::path& f : {offered, secret}) {
            qv::remote::FileHeader fi{};
            fi.file_name.set(f.string(), '\0');
            d.send("FI", std::string(reinterpret_cast<const char*>(&fi), sizeof fi));
            for (std::string r = d.next(); !r.empty(); r = d.next()) {
                answers.push_back(r);
                if (r.substr(0, 2) == "FE") break;
            }
        }
        d.send("P1", five[2].substr(2));
        d.send("P3", five[3].substr(2));
        d.send("P4", five[4].substr(2));
    });
    call(p);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "FDimage bytes");
    EXPECT_EQ(answers[1].substr(0, 3), "FE?");
    EXPECT_EQ(answers[2].substr(0, 3), "FEF");
    // One "Sending EOF" with each FE.
    std::vector<std::string> log = qvtest::read_lines(home_ / "Windows" / "EVENT.LOG");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("Sending EOF") != l.npos; }),
              2);
}

// Programs hand file names over upper-cased, as the image controls find
// them on this machine: a file kept as pics/logo.png is served for the name
// PICS/LOGO.PNG that travelled, an exact name still winning over its kin.
TEST_F(RemoteSessionTest, ANameThatTravelledIsServedWhateverTheCaseOfItsFile) {
    qvtest::TempDir files;
    std::filesystem::create_directory(files / "pics");
    { std::ofstream(files / "pics" / "logo.png") << "image bytes"; }
    { std::ofstream(files / "pics" / "Note.txt") << "the note"; }
    { std::ofstream(files / "pics" / "note.txt") << "its kin"; }
    const std::vector<std::pair<std::string, std::string>> cases = {
        {(files / "PICS" / "LOGO.PNG").string(), "FDimage bytes"},
        {(files / "pics" / "Note.txt").string(), "FDthe note"},
    };
    qvtest::Panel p = order_panel();
    std::string names;
    for (const auto& c : cases) names += '\0' + c.first;
    names += '\0';
    ASSERT_GE(p.items.panel4.size(), 60 + names.size());
    std::memcpy(p.items.panel4.data() + 60, names.data(), names.size());
    std::vector<std::string> answers;
    Display display(port_, [&](Display& d) {
        auto five = d.panel_call();
        for (const auto& c : cases) {
            qv::remote::FileHeader fi{};
            fi.file_name.set(c.first, '\0');
            d.send("FI", std::string(reinterpret_cast<const char*>(&fi), sizeof fi));
            for (std::string r = d.next(); !r.empty(); r = d.next()) {
                answers.push_back(r);
                if (r.substr(0, 2) == "FE") break;
            }
        }
        d.send("P1", five[2].substr(2));
        d.send("P3", five[3].substr(2));
        d.send("P4", five[4].substr(2));
    });
    call(p);
    ASSERT_EQ(answers.size(), 2 * cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(answers[2 * k], cases[k].second) << cases[k].first;
        EXPECT_EQ(answers[2 * k + 1].substr(0, 3), "FE?") << cases[k].first;
    }
}

// An image control's picture is the text of its field, which the display side
// asks for as it stands there: a picture whose field lies against a full
// field before or after it, or fills its own, is served all the same, from a
// panel definition held plain, packed or of an older layout.
TEST_F(RemoteSessionTest, APicturesNameIsServedWhateverTheFieldsBesideIt) {
    qvtest::TempDir files;
    const std::string picture = (files / "logo.png").string();
    { std::ofstream(picture) << "image bytes"; }
    struct Case {
        const char* what;
        qvtest::BuildOptions options;
        std::string before, after;
        int16_t room;  // of the picture's field
    };
    const int16_t exact = static_cast<int16_t>(picture.size());
    const Case cases[] = {
        {"a full field before", {}, "NL", "  ", 60},
        {"a full field after, the name filling its own", {}, "  ", "NL", exact},
        {"one blank between the name and a full field", {}, "  ", "NL", static_cast<int16_t>(exact + 1)},
        {"packed", {.packed = true}, "NL", "NL", exact},
        {"an older layout", {.layout = 6}, "NL", "NL", exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        qvtest::PanelBuilder b("PICS", qv::panel::kPanelPopup);
        b.title({"Pictures"}).window(10, 10, 200, 80);
        b.add_control({.type = qv::panel::kControlEdit, .value_length = 2}, {"Code:"});
        b.add_control({.type = qv::panel::kControlImage, .x = 5, .y = 20, .width = 40, .height = 30,
                       .value_length = c.room});
        b.add_control({.type = qv::panel::kControlEdit, .y = 60, .value_length = 2}, {"Kind:"});
        qvtest::Panel p{b.build(c.options)};
        const std::vector<int32_t>& at = p.items.values;
        ASSERT_EQ(at[1], at[0] + 2);
        ASSERT_EQ(at[2], at[1] + c.room);
        std::string field = picture + std::string(static_cast<size_t>(c.room) - picture.size(), ' ');
        std::memcpy(p.items.panel4.data() + at[0], c.before.data(), 2);
        std::memcpy(p.items.panel4.data() + at[1], field.data(), field.size());
        std::memcpy(p.items.panel4.data() + at[2], c.after.data(), 2);
        std::vector<std::string> answers;
        Display display(port_, [&](Display& d) {
            auto five = d.panel_call();
            qv::remote::FileHeader fi{};
            fi.file_name.set(picture, '\0');
            d.send("FI", std::string(reinterpret_cast<const char*>(&fi), sizeof fi));
            for (std::string r = d.next(); !r.empty(); r = d.next()) {
                answers.push_back(r.substr(0, 3));
                if (r.substr(0, 2) == "FE") break;
            }
            d.send("P1", five[2].substr(2));
            d.send("P3", five[3].substr(2));
            d.send("P4", five[4].substr(2));
        });
        call(p);
        EXPECT_EQ(answers, (std::vector<std::string>{"FDi", "FE?"}));
    }
}

// A forwarded function that names a file of this machine (a copy, a sound,
// a document to open): the display side asks for it by the item's text
// without its trailing blanks, two blanks inside the name included, and for
// a document's file without the place in it that follows a "#".
TEST_F(RemoteSessionTest, AFunctionsFileIsServedAsTheDisplaySideNamesIt) {
    struct Case {
        const char* file;
        const char* item;  // after the folder
    };
    const Case cases[] = {{"two  blanks.txt", "two  blanks.txt"}, {"manual.htm", "manual.htm#part2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TearDown();
        SetUp();
        qvtest::TempDir files;
        const std::string name = (files / c.file).string(), item = (files / c.item).string();
        { std::ofstream(name) << "the file"; }
        qvtest::Panel p = order_panel();
        std::vector<std::string> answers;
        Display display(port_, [&](Display& d) {
            auto five = d.panel_call();
            d.send("P1", five[2].substr(2));
            d.send("P3", five[3].substr(2));
            d.send("P4", five[4].substr(2));
            for (int i = 0; i < 8; ++i) d.next();
            qv::remote::FileHeader fi{};
            fi.file_name.set(name, '\0');
            d.send("FI", std::string(reinterpret_cast<const char*>(&fi), sizeof fi));
            for (std::string r = d.next(); !r.empty(); r = d.next()) {
                answers.push_back(r.substr(0, 3));
                if (r.substr(0, 2) == "FE") break;
            }
            qv::ApiControlBlock block{};
            d.send("WP", std::string(reinterpret_cast<const char*>(&block), sizeof block));
            for (const std::string_view t : rs::type::kFunctionItems) d.send(std::string(t));
        });
        call(p);
        qv::ApiControlBlock block{};
        block.function_code.set(1008);
        std::vector<std::string> items(6, std::string(1024, ' '));
        items[0].replace(0, item.size(), item);
        qv::winfunc::ForwardedCall forwarded;
        forwarded.items[0] = {reinterpret_cast<unsigned char*>(&block), sizeof block};
        forwarded.lengths[0].set(sizeof block);
        for (int k = 1; k < 7; ++k) {
            forwarded.items[k] = {reinterpret_cast<unsigned char*>(items[k - 1].data()), items[k - 1].size()};
            forwarded.lengths[k].set(static_cast<int32_t>(items[k - 1].size()));
        }
        EXPECT_EQ(rs::forward_function(forwarded), qv::winfunc::ForwardOutcome::Answered);
        EXPECT_EQ(answers, (std::vector<std::string>{"FDt", "FE?"}));
    }
}

// A long session sends many texts that look like names (amounts, dates):
// the names of the call being shown must still be served when earlier
// calls filled the session's list.
TEST_F(RemoteSessionTest, ANameOfTheLatestCallIsServedAfterManyEarlierNames) {
    qvtest::TempDir files;
    std::filesystem::path logo = files / "logo.bmp", offered = files / "new.bmp";
    { std::ofstream(logo) << "image bytes"; }
    { std::ofstream(offered) << "image bytes"; }
    qvtest::Panel p = order_panel();
    // The logo travels in every call's Panel-4, the new name only in the last.
    std::string name = '\0' + offered.string() + '\0', logo_name = '\0' + logo.string() + '\0';
    ASSERT_GE(p.items.panel4.size(), 60 + name.size());
    ASSERT_GE(p.items.panel4.size(), 60 + name.size() + logo_name.size());
    std::memcpy(p.items.panel4.data() + 60 + name.size(), logo_name.data(), logo_name.size());
    std::vector<std::string> answers;
    Display display(port_, [&](Display& d) {
        auto first = d.panel_call();
        d.send("P1", first[2].substr(2));
        d.send("P3", first[3].substr(2));
        d.send("P4", first[4].substr(2));
        for (int i = 0; i < 8; ++i) d.next();
        qv::ApiControlBlock block{};
        d.send("WP", std::string(reinterpret_cast<const char*>(&block), sizeof block));
        for (const std::string_view t : rs::type::kFunctionItems) d.send(std::string(t));
        auto five = d.panel_call();
        for (const std::filesystem::path& f : {offered, logo}) {
            qv::remote::FileHeader fi{};
            fi.file_name.set(f.string(), '\0');
            d.send("FI", std::string(reinterpret_cast<const char*>(&fi), sizeof fi));
            for (std::string r = d.next(); !r.empty(); r = d.next()) {
                answers.push_back(r.substr(0, 3));
                if (r.substr(0, 2) == "FE") break;
            }
        }
        d.send("P1", five[2].substr(2));
        d.send("P3", five[3].substr(2));
        d.send("P4", five[4].substr(2));
    });
    // A function whose item carries 12,000 amounts with a decimal point.
    std::string amounts;
    for (int i = 0; i < 12'000; ++i) amounts += std::to_string(100'000 + i) + ".50" + '\0';
    qv::ApiControlBlock block{};
    block.function_code.set(80);
    std::vector<std::string> items(6, std::string(4, '.'));
    items[0] = amounts;
    qv::winfunc::ForwardedCall forwarded;
    forwarded.items[0] = {reinterpret_cast<unsigned char*>(&block), sizeof block};
    forwarded.lengths[0].set(sizeof block);
    for (int k = 1; k < 7; ++k) {
        forwarded.items[k] = {reinterpret_cast<unsigned char*>(items[k - 1].data()), items[k - 1].size()};
        forwarded.lengths[k].set(static_cast<int32_t>(items[k - 1].size()));
    }
    call(p);
    EXPECT_EQ(rs::forward_function(forwarded), qv::winfunc::ForwardOutcome::Answered);
    // The name travels first in this call's Panel-4.
    std::memcpy(p.items.panel4.data() + 60, name.data(), name.size());
    call(p);
    EXPECT_EQ(answers, (std::vector<std::string>{"FDi", "FE?", "FDi", "FE?"}));
}

TEST_F(RemoteSessionTest, AnItemThatCannotTravelIsRefusedWithNothingSent) {
    qvtest::Panel p = order_panel();
    std::vector<std::string> seen;
    Display display(port_, [&](Display& d) {
        // Only the last call's records come.
        auto five = d.panel_call();
        seen = d.records;
        d.send("P1", five[2].substr(2));
        d.send("P3", five[3].substr(2));
        d.send("P4", five[4].substr(2));
    });
    auto& header = qv::record_at<qv::panel::Panel2Header>(p.items.panel2.data());
    const int32_t real3 = header.panel3_length.get(), real4 = header.panel4_length.get();
    const std::vector<unsigned char> real_panel4 = p.items.panel4;
    struct Case {
        const char* item;
        int32_t panel3, panel4;
        size_t panel4_size;
    } cases[] = {
        {"Panel-3", static_cast<int32_t>(p.items.panel3.size() + 1), real4, real_panel4.size()},  // past the item
        {"Panel-4", real3, rs::kPlainDataLimit + 1, rs::kPlainDataLimit + 1},                   // over one record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        header.panel3_length.set(c.panel3);
        header.panel4_length.set(c.panel4);
        p.items.panel4.resize(c.panel4_size, 'v');
        p.control().event.set(0);
        call(p);
        EXPECT_EQ(p.event(), rs::kShutdownEvent);
        auto boxes = qvplat::message_box_journal();
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().text.find(c.item), std::string::npos) << boxes.back().text;
    }
    header.panel3_length.set(real3);
    header.panel4_length.set(real4);
    p.items.panel4 = real_panel4;
    p.control().event.set(0);
    call(p);
    EXPECT_EQ(seen, (std::vector<std::string>{"P0", "P2", "P1", "P3", "P4"}));
    EXPECT_EQ(p.event(), 0);
}

TEST_F(RemoteSessionTest, PackedOlderDefinitionTravelsAsHeldWithItsConvertedLengths) {
    qvtest::PanelBuilder b("ORDER", qv::panel::kPanelPopup);
    b.title({"Order"}).window(10, 10, 200, 80);
    b.add_control({.type = qv::panel::kControlEdit, .value_length = 10}, {"Number:"});
    qvtest::Panel p{b.build({.layout = 7, .packed = true})};
    const auto& held = qv::record_at<qv::panel::Panel2Header>(p.items.panel2.data());
    std::vector<std::string> five;
    Display display(port_, [&](Display& d) {
        five = d.panel_call();
        d.send("P1", five[2].substr(2));
        d.send("P3", five[3].substr(2));
        d.send("P4", five[4].substr(2));
    });
    call(p);
    ASSERT_EQ(five.size(), 5u);
    ASSERT_NE(held.packed_length.get(), 0u);
    EXPECT_EQ(be32(five[0], 6), static_cast<int32_t>(held.packed_length.get()));
    EXPECT_EQ(five[1].substr(2), item(p.items.panel2).substr(0, five[1].size() - 2));
    EXPECT_EQ(be32(five[0], 2), p.items.header.panel1_length.get());
    EXPECT_EQ(be32(five[0], 10), p.items.header.panel3_length.get());
    EXPECT_EQ(be32(five[0], 14), p.items.header.panel4_length.get());
}

TEST_F(RemoteSessionTest, SilentDisplayAfterKeepAliveEndsTheWaitInListenMode) {
    SilenceClock clock;
    qvtest::Panel p = order_panel();
    Display display(port_, [&](Display& d) {
        d.panel_call();
        d.send("KA");
        clock.run();
        d.next();  // until the application side closes
    });
    call(p);
    EXPECT_TRUE(logged("Overdue Keep-Alive packet"));
    EXPECT_TRUE(logged("Keepalive Detected COM Failure"));
    call(p);
    EXPECT_EQ(p.event(), rs::kShutdownEvent);
    // The call that gets the shutdown answer repeats why the session went down.
    std::vector<std::string> log = qvtest::read_lines(home_ / "Windows" / "EVENT.LOG");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("Keepalive Detected COM Failure") != l.npos; }),
              2);
}

// The display side sends keep-alives only while it shows a call: the time the
// program spends between two calls is no silence of the display side.
TEST_F(RemoteSessionTest, ProgramBusyBetweenCallsDoesNotCountAsASilentDisplay) {
    std::atomic<int64_t> now{1'000'000};
    rs::set_clock_for_testing([&] { return now.load(); });
    qvtest::Panel p = order_panel();
    Display display(port_, [&](Display& d) {
        for (int round = 0; round < 2; ++round) {
            std::vector<std::string> five = d.panel_call();
            if (five[4].empty()) return;
            if (round == 0) {
                d.send("KA");  // supervision starts
            } else {
                // Let the application side's wait run through idle slices.
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
            }
            std::string reply = five[2].substr(2);
            reply[10] = static_cast<char>(round == 0 ? 0x65 : 0x67);  // 4709, 4711
            reply[11] = 0x12;
            d.send("P1", reply);
            d.send("P3", five[3].substr(2));
            d.send("P4", five[4].substr(2));
        }
    });
    call(p);
    EXPECT_EQ(p.event(), 4709);
    // Four minutes of the program's own work before its next call.
    now += 4 * 60'000;
    call(p);
    EXPECT_EQ(p.event(), 4711);
    EXPECT_FALSE(logged("Keepalive Detected COM Failure"));
    EXPECT_FALSE(logged("Overdue Keep-Alive packet"));
    rs::set_clock_for_testing(nullptr);
}

TEST_F(RemoteSessionTest, DisplayEndingTheSessionGivesTheShutdownAnswerAfter) {
    qvtest::Panel p = order_panel();
    Display display(port_, [&](Display& d) {
        d.panel_call();
        d.send("CS");
        d.next();
    });
    call(p);
    call(p);
    EXPECT_EQ(p.event(), rs::kShutdownEvent);
    EXPECT_TRUE(logged("Can't write to send buffer."));
}

TEST_F(RemoteSessionTest, ForwardedFunctionTravelsAndItsAnswerFillsTheItemsInArrivalOrder) {
    qvtest::Panel p = order_panel();
    std::vector<std::string> sent;
    std::string file_answer;
    Display display(port_, [&](Display& d) {
        auto five = d.panel_call();
        d.send("P1", five[2].substr(2));
        d.send("P3", five[3].substr(2));
        d.send("P4", five[4].substr(2));
        for (int i = 0; i < 8; ++i) sent.push_back(d.next());
        d.send("XX", "dropped before WP");
        qv::ApiControlBlock block{};
        block.return_code.set(0);
        block.function_code.set(80);
        d.send("WP", std::string(reinterpret_cast<const char*>(&block), sizeof block));
        // A file request among the answer records is served, not taken as an item.
        qv::remote::FileHeader fi{};
        fi.file_name.set("/etc/hostname", '\0');
        d.send("FI", std::string(reinterpret_cast<const char*>(&fi), sizeof fi));
        file_answer = d.next();
        // Answer records under other types still fill items 2 to 7.
        for (char c : std::string("ABCDEF")) d.send(std::string("Q") + c, std::string(4, c));
        // A message box through the function service: its record travels whole.
        for (int i = 0; i < 8; ++i) sent.push_back(d.next());
        block.return_code.set(0);
        d.send("WP", std::string(reinterpret_cast<const char*>(&block), sizeof block));
        d.send("WA", "answered");
        for (char c : std::string("BCDEF")) d.send(std::string("W") + c);
    });
    call(p);
    qv::ApiControlBlock block{};
    block.return_code.set(1);
    block.function_code.set(80);
    std::vector<std::string> items(6, std::string(4, '.'));
    qv::winfunc::ForwardedCall forwarded;
    forwarded.items[0] = {reinterpret_cast<unsigned char*>(&block), sizeof block};
    forwarded.lengths[0].set(sizeof block);
    for (int k = 1; k < 7; ++k) {
        forwarded.items[k] = {reinterpret_cast<unsigned char*>(items[k - 1].data()), 4};
        forwarded.lengths[k].set(4);
    }
    EXPECT_EQ(rs::forward_function(forwarded), qv::winfunc::ForwardOutcome::Answered);
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[0].substr(0, 2), "W0");
    EXPECT_EQ(be32(sent[0], 2), 265);
    EXPECT_EQ(sent[1].substr(0, 2), "WP");
    EXPECT_EQ(sent[7].substr(0, 2), "WF");
    EXPECT_EQ(block.return_code.get(), 0);
    EXPECT_EQ(items, (std::vector<std::string>{"AAAA", "BBBB", "CCCC", "DDDD", "EEEE", "FFFF"}));
    EXPECT_EQ(file_answer.substr(0, 3), "FEF");  // a name that never travelled

    // QVWAPI of the application side forwards through QV32_API.
    qv::ApiControlBlock service{};
    service.function_code.set(80);
    std::string box(1024, ' ');
    qv::entry::QX_WINAPI(&service, box.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(sent.size(), 16u);
    EXPECT_EQ(be32(sent[8], 6), 1024);
    EXPECT_EQ(sent[10].substr(0, 2), "WA");
    EXPECT_EQ(service.return_code.get(), 0);
    EXPECT_EQ(box.substr(0, 8), "answered");
}

}  // namespace

// ---- handed-over mode: the session server's status connection -----------------

namespace {

class HandedOverTest : public RemoteSessionTest {
protected:
    // The display's connection, accepted by `server` and named on the command line.
    void hand_over(qvtest::SessionServer& server) {
        int handle = server.accept_display();
        ASSERT_GE(handle, 0);
        qv::wm::set_command_line_for_testing("app " + server.sock_argument(handle));
    }
    static void answer(Display& d, const std::vector<std::string>& five) {
        d.send("P1", five[2].substr(2));
        d.send("P3", five[3].substr(2));
        d.send("P4", five[4].substr(2));
    }
};

TEST_F(HandedOverTest, EncryptedSessionReportsItselfAndObeysTheServersCommands) {
    qvtest::SessionServer server(true);
    qvtest::Panel p = order_panel();
    bool keys = false;
    qv::trace::set_log_switch({'1', 'N'});
    Display display(server.display_port(), [&](Display& d) {
        qvtest::CryptoControlBlock ccb = qvtest::zero_ccb();
        keys = qvtest::display_key_exchange(d.nio, ccb);
        auto five = d.panel_call();
        // "2L" while the call waits switches the event log on.
        server.command('L');
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        answer(d, five);
        // The second call waits until the server shuts the session down; its
        // command may come in pieces.
        d.panel_call();
        server.command('S', true);
        // A forwarded function still travels after the shutdown command.
        for (int i = 0; i < 8; ++i) d.next();
        qv::ApiControlBlock answered{};
        d.send("WP", std::string(reinterpret_cast<const char*>(&answered), sizeof answered));
        for (const std::string_view t : qv::rs::type::kFunctionItems) d.send(std::string(t));
        d.hold();
    });
    hand_over(server);
    call(p);
    EXPECT_TRUE(keys);
    EXPECT_TRUE(qv::trace::log_on());
    auto hello = server.hello();
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->kind(), "2D");
    int32_t pid;
    std::memcpy(&pid, hello->bytes.data() + 2, 4);
    EXPECT_EQ(pid, ::getpid());
    auto adopted = server.next_status();
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->kind(), "0I");
    EXPECT_EQ(adopted->bytes.substr(2, 9), "127.0.0.1");
    EXPECT_EQ(adopted->socket_digits(), hello->socket_digits());
    auto report = server.next_status();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->bytes[0], '1');
    EXPECT_EQ(report->subject(), "ORDER   ");
    EXPECT_GT(report->sent(), 16);
    call(p);
    EXPECT_EQ(p.event(), rs::kShutdownEvent);
    EXPECT_TRUE(logged("SHUTDOWN"));
    // Encrypted records are not shown in the trace lines.
    EXPECT_TRUE(logged("<data not logged>"));
    // The function's report gives a shutdown answer that counts for the last
    // panel and writes into no item.
    p.control().event.set(0);
    qv::ApiControlBlock block{};
    block.function_code.set(80);
    std::string box(1024, ' ');
    qv::entry::QX_WINAPI(&block, box.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(p.event(), 0);
    // The same panel again: 8010, then the run-end event.
    std::vector<int16_t> events;
    for (int i = 0; i < 2; ++i) {
        call(p);
        events.push_back(p.event());
    }
    EXPECT_EQ(events, (std::vector<int16_t>{rs::kShutdownEvent, qv::panel::kEventRunEnd}));
    display.release();
}

// After the server's shutdown command the display side may stay inside the
// panel it shows: a forwarded function waits a bounded time for its answer
// and then fails; the late answer, once the panel is over, is skipped, so
// that the next function gets its own answer.
TEST_F(HandedOverTest, AFunctionAfterTheShutdownWaitsBoundedAndItsLateAnswerIsSkipped) {
    qvtest::SessionServer server;
    qvtest::Panel p = order_panel();
    std::atomic<bool> first_given_up{false};
    std::atomic<int64_t> now{1'000'000};
    // The session's clock: each reading ten seconds on, once the first
    // function waits.
    std::atomic<bool> running{false};
    rs::set_clock_for_testing([&] { return running ? now += 10'000 : now.load(); });
    Display display(server.display_port(), [&](Display& d) {
        d.panel_call();
        server.command('S');
        // The first function comes and is left unanswered while "the panel" stays.
        for (int i = 0; i < 8; ++i) d.next();
        running = true;
        for (int i = 0; i < 3000 && !first_given_up; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The panel over: the late answer of the first function, then the
        // second function's own.
        for (const char* text : {"late", "own!"}) {
            qv::ApiControlBlock answered{};
            answered.return_code.set(text[0] == 'l' ? 11 : 22);
            if (text[0] == 'o')
                for (int i = 0; i < 8; ++i) d.next();
            d.send("WP", std::string(reinterpret_cast<const char*>(&answered), sizeof answered));
            d.send(std::string(qv::rs::type::kFunctionItems[0]), std::string(text) + std::string(1020, ' '));
            for (size_t k = 1; k < std::size(qv::rs::type::kFunctionItems); ++k)
                d.send(std::string(qv::rs::type::kFunctionItems[k]));
        }
        d.hold();
    });
    hand_over(server);
    call(p);
    EXPECT_EQ(p.event(), rs::kShutdownEvent);
    qv::ApiControlBlock block{};
    block.function_code.set(80);
    std::string box(1024, ' ');
    qv::entry::QX_WINAPI(&block, box.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
    first_given_up = true;
    EXPECT_EQ(block.return_code.get(), 0) << "no answer came: the function failed";
    EXPECT_EQ(box.substr(0, 4), "    ");
    block = {};
    block.function_code.set(80);
    qv::entry::QX_WINAPI(&block, box.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(block.return_code.get(), 22) << "its own answer, not the late one";
    EXPECT_EQ(box.substr(0, 4), "own!");
    display.release();
    rs::set_clock_for_testing(nullptr);
}

TEST_F(HandedOverTest, LostStatusConnectionOrDisplayEndTheWait) {
    for (bool status_lost : {true, false}) {
        SCOPED_TRACE(status_lost ? "status connection lost" : "display gone");
        TearDown();
        SetUp();
        SilenceClock clock;
        qvtest::SessionServer server;
        qvtest::Panel p = order_panel();
        std::optional<qvtest::StatusSeen> query;
        {
            Display display(server.display_port(), [&](Display& d) {
                d.panel_call();
                // A display that went silent after its keep-alive gets one query.
                d.send("KA");
                clock.run();
                for (auto seen = server.next_status(); seen; seen = server.next_status())
                    if (seen->subject() == "-KA-    ") {
                        query = seen;
                        break;
                    }
                if (status_lost) {
                    server.close_status();
                    d.hold();
                }
            });
            hand_over(server);
            call(p);
            display.release();
        }
        ASSERT_TRUE(query);
        EXPECT_EQ(query->bytes[0], '1');
        // The byte counts so far: the five records of the call, type included;
        // nothing but a KA came back.
        const qv::panel::Panel2Header& h = p.items.header;
        EXPECT_EQ(query->sent(), 2 + 16 + 2 + static_cast<long>(h.total_length.get()) + 2 + h.panel1_length.get() +
                                     2 + h.panel3_length.get() + 2 + h.panel4_length.get());
        EXPECT_EQ(query->received(), 0);
        if (status_lost) {
            EXPECT_EQ(p.event(), rs::kShutdownEvent);
        } else {
            // Taken over by its handle: the display's end is reported as "2c".
            auto end = server.next_status();
            ASSERT_TRUE(end);
            EXPECT_EQ(end->kind(), "2c");
        }
        call(p);
        EXPECT_EQ(p.event(), rs::kShutdownEvent);
    }
}

// A display that stops within a frame (its header and 100 bytes, the
// connection left open) holds the call no longer than the peer limit, plain
// and encrypted: the receive error steps run with the time-out's code in
// their trace line, and the next call gets the shutdown answer.
TEST_F(HandedOverTest, ADisplayStoppingWithinAFrameEndsTheCallAtThePeerLimit) {
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        TearDown();
        SetUp();
        qv::remote::set_peer_limit_for_testing(300);
        qvtest::SessionServer server(encrypted);
        qvtest::Panel p = order_panel();
        std::chrono::steady_clock::duration held{};
        {
            Display display(server.display_port(), [&](Display& d) {
                qvtest::CryptoControlBlock ccb = qvtest::zero_ccb();
                if (encrypted && !qvtest::display_key_exchange(d.nio, ccb)) return;
                d.panel_call();
                // Plain: the frame header of a 1,000-byte record; encrypted: the count of its cipher text.
                std::string part = encrypted ? std::string("\x04\x04\x00\x00", 4)
                                             : std::string("\x00\x00\x03\xf0\x00\x00\x03\xe8", 8);
                part += std::string(100, 'x');
                d.nio.call(qv::remote::kSendRaw, part.data(), part.size(), static_cast<int32_t>(part.size()));
                d.hold();
            });
            hand_over(server);
            const auto start = std::chrono::steady_clock::now();
            call(p);
            held = std::chrono::steady_clock::now() - start;
            display.release();
        }
        qv::remote::set_peer_limit_for_testing(qv::remote::kPeerLimitMs);
        EXPECT_LT(held, std::chrono::seconds(8));
        EXPECT_EQ(p.event(), 0) << "the interrupted call leaves its items as they were";
        EXPECT_TRUE(logged("Receive error: +000010060:WSAETIMED"));
        // The next call gets the shutdown answer, and its trace says why.
        call(p);
        EXPECT_EQ(p.event(), rs::kShutdownEvent);
        std::vector<std::string> log = qvtest::read_lines(home_ / "Windows" / "EVENT.LOG");
        auto aborted = std::find_if(log.begin(), log.end(),
                                    [](const std::string& l) { return l.find("Can't write to send buffer.") != l.npos; });
        ASSERT_NE(aborted, log.end());
        ASSERT_NE(aborted + 1, log.end());
        EXPECT_NE(aborted[1].find("Receive error: +000010060:WSAETIMED"), std::string::npos) << aborted[1];
    }
}

TEST_F(HandedOverTest, FailedKeyExchangeClosesTheConnectionAndShowsTheNetworkBox) {
    qvtest::SessionServer server(true);
    qvtest::Panel p = order_panel();
    std::string after = "not read";
    {
        Display display(server.display_port(), [&](Display& d) {
            if (d.next().substr(0, 2) != "KP") return;
            d.send("XX", "not a session key");
            after = d.next();  // empty: the application side closed the connection
        });
        hand_over(server);
        call(p);
    }
    EXPECT_EQ(after, "");
    EXPECT_EQ(p.control().action.get(), 0);
    auto boxes = qvplat::message_box_journal();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "Tavolin:  Network Error");
    EXPECT_EQ(boxes.back().style, static_cast<uint32_t>(win::MB_OK | win::MB_ICONSTOP)) << "no owner, not system-modal";
    call(p);
    EXPECT_EQ(p.event(), rs::kShutdownEvent);
}

// A program showing one panel in a loop: after the server's shutdown command
// every call gets 8010, the fourth -8010, and the fifth ends the process.
const std::string kLoopProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. LOOPPANEL.
)" + qvtest::panels_file() + R"(       WORKING-STORAGE SECTION.
)" + qvtest::panel_items("P") + R"(       01  SHOWN-EVENT               PIC -(4)9.
       01  ROUND                     PIC 99.
       PROCEDURE DIVISION.
           OPEN INPUT PANELS
)" + qvtest::read_panel("P") + R"(           CLOSE PANELS
           PERFORM VARYING ROUND FROM 1 BY 1 UNTIL ROUND > 8
               CALL "QV32" USING P-1 P-2 P-3 P-4
               MOVE P-EVENT TO SHOWN-EVENT
               DISPLAY "EVENT " SHOWN-EVENT
           END-PERFORM
           STOP RUN.
)";

TEST_F(HandedOverTest, ProgramRefusingTheShutdownEndsWithStatus111) {
    qvtest::TempDir work;
    std::filesystem::path program = qvtest::build_cobol(work.path(), "looppanel", kLoopProgram, {"qv32"});
    ASSERT_FALSE(program.empty());
    qvtest::write_panel_records(work / "panels.bin", order_panel().items);
    qvtest::SessionServer server;
    Display display(server.display_port(), [&](Display& d) {
        d.panel_call();
        server.command('K');
        d.next();  // until the program ends
    });
    ASSERT_GE(server.accept_display(), 0);
    server.start_application({program.string()},
                             {{"QV_HOME", home_.path().string()}, {"QV_HEADLESS", "1"}, {"QV", "\x01"}}, work.path());
    qvtest::RunResult result = server.wait_application();
    EXPECT_EQ(result.exit_code, rs::kRefusedShutdownExit) << result.err;
    EXPECT_EQ(result.out, "EVENT  8010\nEVENT  8010\nEVENT  8010\nEVENT -8010\n");
}

}  // namespace
