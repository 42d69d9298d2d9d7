// File names with blanks and with bytes of 0x80 and above (UTF-8), for every
// kind of file the run time takes by name: pictures of each kind shown by an
// image control, help files and pages in such a folder, documents opened
// with the desktop's application, INI files, and the toolbar's images in the
// resource folder beside the program. (A list view shows no images: it takes
// no file.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/ui_journal.h"
#include "qvplat/window.h"
#include "runtime/winfunc/function_records.h"
#include "runtime/winfunc/service.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/picture_files.h"
#include "tests/support/cobol.h"
#include "tests/support/desktop_handler.h"

namespace qvtest {
namespace {

namespace fs = std::filesystem;
using namespace qv::panel;

// Each name is a folder and, with an extension, the file in it.
const char* const kAwkwardNames[] = {"café", "two words", "Grüße Ä 2", "名前 x"};

class AwkwardNamesTest : public ManagerTest {
protected:
    // The picture that an image control naming `file` shows: its centre
    // pixel (the placeholder's is red).
    uint32_t picture_shown(const std::string& file) {
        PanelBuilder b("PICS", kPanelPopup);
        b.title({"Pictures"}).working_set(1).window(10, 10, 100, 60).fields(1);
        b.add_control({.type = kControlImage, .field_number = 1, .x = 5, .y = 5, .width = 40, .height = 30,
                       .style = 0x0800, .value_length = 400});
        Panel p{b.build()};
        std::memcpy(p.items.panel4.data() + p.items.values[0], file.data(), file.size());
        Panel main = main_panel();
        call(main, kActionDisplayReturn);
        call(p, kActionDisplayReturn);
        win::HWND picture = win::GetWindow(win::GetDlgItem(p.window(), 101), win::GW_CHILD);
        auto bitmap = static_cast<win::HBITMAP>(win::SendMessageA(picture, win::STM_GETIMAGE, win::IMAGE_BITMAP, 0));
        win::BITMAP info{};
        uint32_t seen = win::GetObjectA(bitmap, sizeof info, &info) > 0
                            ? centre_pixel(bitmap, info.bmWidth.get(), info.bmHeight.get())
                            : 0xFFFFFFFF;
        call(p, kActionClose);
        call(main, kActionClose);
        return seen;
    }

    // F1 in a field of POP under a MAIN panel whose help lives in `folder`.
    void help_key(const char* type, const fs::path& folder) {
        Panel main = main_panel();
        std::string location = folder.string();
        std::memcpy(main.items.panel4.data() + 90, type, 3);
        std::memset(main.items.panel4.data() + 93, ' ', 121);
        std::memcpy(main.items.panel4.data() + 93, location.data(), location.size());
        PanelBuilder b("POP", kPanelPopup);
        b.title({"Popup"}).working_set(1).window(10, 10, 160, 60).fields(1);
        b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                       .style = 0x00010000, .value_length = 4, .format_kind = 'A'});
        Panel pop{b.build()};
        start_over_with(main, pop);
        script("key F1\n");
        call(pop, kActionDisplay);
        call(pop, kActionClose);
        call(main, kActionClose);
    }

    bool journal_has(const std::string& piece) {
        std::vector<std::string> journal = qvplat::read_ui_journal();
        return std::any_of(journal.begin(), journal.end(),
                           [&](const std::string& l) { return l.find(piece) != std::string::npos; });
    }

    // F1 with help of `type` whose file `name` is in `folder`: the help
    // shown names the file between `before` and `after`.
    void help_file_shown(const fs::path& folder, const char* type, const std::string& name, const std::string& before,
                         const std::string& after) {
        write_file(folder / name, "");
        help_key(type, folder);
        EXPECT_TRUE(journal_has(before + (folder / name).string() + after));
        no_help_error();
    }

    void no_help_error() {
        for (const qvplat::MessageBoxEntry& box : qvplat::message_box_journal())
            EXPECT_NE(box.caption, "Tavolin Help Subsystem Error") << box.text;
    }

    // One call of the Windows function service.
    qv::ApiControlBlock service(int16_t code, void* i2, void* i3, void* i4 = nullptr, void* i5 = nullptr,
                                void* i6 = nullptr) {
        qv::ApiControlBlock block{};
        block.function_code.set(code);
        int32_t last = 0;
        qv::entry::QX_WINAPI(&block, i2, i3, i4, i5, i6, &last);
        return block;
    }
};

TEST_F(AwkwardNamesTest, EveryKindOfFileIsFoundByItsName) {
    struct Kind {
        const char* what;
        std::function<void(const fs::path& folder, const std::string& name)> check;
    };
    const Kind kinds[] = {
        {"PNG picture",
         [this](const fs::path& folder, const std::string& name) {
             std::string file = (folder / (name + ".png")).string();
             png_picture(file, 0xFF00FF00);
             EXPECT_TRUE(near(picture_shown(file), 0x00FF00));
         }},
        {"JPEG picture",
         [this](const fs::path& folder, const std::string& name) {
             std::string file = (folder / (name + ".jpg")).string();
             jpeg_picture(file, 0, 255, 0);
             EXPECT_TRUE(near(picture_shown(file), 0x00FF00));
         }},
        {"BMP picture",
         [this](const fs::path& folder, const std::string& name) {
             std::string file = (folder / (name + ".bmp")).string();
             bmp_picture(file, 0, 255, 0);
             EXPECT_TRUE(near(picture_shown(file), 0x00FF00));
         }},
        {"help file",
         [this](const fs::path& folder, const std::string&) {
             help_file_shown(folder, "HLP", "MAIN01.HLP", "\t", "\t0x105");
         }},
        {"compiled help file",
         [this](const fs::path& folder, const std::string&) {
             help_file_shown(folder, "CHM", "MAIN01.CHM", "HtmlHelp\t1\t", "::/POP01.HTM#FT0001");
         }},
        {"help page",
         [this](const fs::path& folder, const std::string&) {
             write_file(folder / "POP01.HTM", "<html></html>");
             DesktopHandler handler(home_ / "desktop");
             handler.handle({"text/html"}, "%f");
             help_key("HTM", folder);
             EXPECT_EQ(handler.arguments(), "[" + (folder / "POP01.HTM").string() + "]\n");
             no_help_error();
         }},
        {"document",
         [this](const fs::path& folder, const std::string& name) {
             std::string file = (folder / (name + ".txt")).string();
             write_file(file, "text");
             DesktopHandler handler(home_ / "desktop");
             handler.handle({"text/plain"}, "%f");
             int32_t show = 1;
             char type[100] = {}, verb[20], document[1024] = {}, parameters[1530];
             std::memset(verb, ' ', sizeof verb);
             std::memcpy(verb, "open", 4);
             std::memcpy(document, file.data(), file.size());
             std::memset(parameters, ' ', sizeof parameters);
             qv::ApiControlBlock block = service(1008, &show, type, verb, document, parameters);
             EXPECT_EQ(block.return_code.get(), 1) << block.message.view();
             EXPECT_EQ(handler.arguments(), "[" + file + "]\n");
         }},
        {"INI file",
         [this](const fs::path& folder, const std::string& name) {
             std::string file = (folder / (name + ".ini")).string();
             qv::winfunc::IniRequest request;
             char file_item[1023];
             std::memset(file_item, ' ', sizeof file_item);
             std::memcpy(file_item, file.data(), file.size());
             std::memset(&request, ' ', sizeof request);
             request.section.set(name);
             request.key.set("Key");
             request.value.set(name);
             EXPECT_EQ(service(6, &request, file_item).return_code.get(), 1);
             EXPECT_TRUE(fs::is_regular_file(file));
             request.value.set("none");
             EXPECT_EQ(service(5, &request, file_item).return_code.get(), 1);
             EXPECT_EQ(request.value.view().substr(0, name.size() + 1), name + " ");
         }},
        {"toolbar images",
         [](const fs::path& folder, const std::string& name) {
             // This test program as a program of that name in that folder,
             // its "toolbar" bitmap in the resource folder beside it.
             const fs::path program = folder / name;
             fs::create_hard_link(fs::read_symlink("/proc/self/exe"), program);
             fs::create_directories(folder / (name + ".res") / "BITMAP");
             bmp_picture((folder / (name + ".res") / "BITMAP" / "TOOLBAR").string(), 0, 255, 0);
             const RunResult r =
                 run({program.string(), "--gtest_filter=AwkwardNamesTest.TheToolbarTakesTheImagesBesideTheProgram"},
                     {{"QV_TEST_OWN_TOOLBAR", "1"}}, folder);
             EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
             EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out;
         }},
    };
    for (const char* name : kAwkwardNames) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + " named " + name);
            fs::path folder = home_ / "names" / name;
            fs::create_directories(folder);
            qvplat::clear_message_box_journal();
            kind.check(folder, name);
            fs::remove_all(home_ / "names");
        }
    }
}

// The toolbar of an MDI frame in the program started by the names table from
// a folder of an awkward name (QV_TEST_OWN_TOOLBAR set): the 30 images of its
// "toolbar" bitmap follow the 15 standard ones, so the next image added is
// number 45.
TEST_F(AwkwardNamesTest, TheToolbarTakesTheImagesBesideTheProgram) {
    if (!std::getenv("QV_TEST_OWN_TOOLBAR")) GTEST_SKIP() << "started by EveryKindOfFileIsFoundByItsName only";
    PanelBuilder b("DESK", kPanelMdiMain);
    b.title({"Desk"}).window(0, 0, 400, 300);
    Panel frame{b.build()};
    call(frame, kActionDisplayReturn);
    const win::HWND toolbar = global().toolbar.get();
    ASSERT_NE(toolbar, 0u);
    win::TBADDBITMAP standard{};
    standard.hInst.set(win::HINST_COMMCTRL);
    standard.nID.set(win::IDB_STD_SMALL_COLOR);
    EXPECT_EQ(win::SendMessageA(toolbar, win::TB_ADDBITMAP, 0, reinterpret_cast<win::LPARAM>(&standard)), 15 + 30);
    call(frame, kActionClose);
}

}  // namespace
}  // namespace qvtest
