// Image controls: PNG, JPEG and BMP files named by their fields (found
// whatever the case of the name and its folders), fitted to the control or kept at their
// own size, the placeholder for a name that loads nothing (a red cross), the
// pixels of the bitmaps shown, and the click event of an image.
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "qvplat/common_controls.h"
#include "qvplat/controls.h"
#include "qvplat/gdi.h"
#include "qvplat/memory.h"
#include "qvplat/window.h"
#include "tests/manager/manager_fixture.h"
#include "tests/panelwnd/form_panel.h"
#include "tests/panelwnd/picture_files.h"
#include "tests/support/cobol.h"
#include "tests/support/png_pixels.h"

namespace qvtest {
namespace {

using namespace qv::panel;

class ImageTest : public ManagerTest {};

TEST_F(ImageTest, PicturesByNameFittedOrRealSizeAndThePlaceholder) {
    std::filesystem::create_directories(home_ / "pics");
    std::string folder = (home_ / "pics").string() + "/";
    png_picture(folder + "red.png", 0xFFFF0000);
    jpeg_picture(folder + "green.jpg", 0, 255, 0);
    bmp_picture(folder + "blue.bmp", 0, 0, 255);
    struct Shown {
        std::string name;
        uint32_t style;
        int width, height;   // of the bitmap shown; 0: the control's
        uint32_t colour;
    };
    const Shown shown[] = {
        {folder + "RED.PNG", 0, 0, 0, 0xFF0000},
        {(home_ / "PICS").string() + "/GREEN.JPG", 0, 0, 0, 0x00FF00},  // the folder's case too
        {folder + "BLUE.BMP", 0x0800, kSide, kSide, 0x0000FF},
        {folder + "MISSING.PNG", 0, 32, 32, 0xFF0000},
        {"", 0, 32, 32, 0xFF0000},
    };
    PanelBuilder b("PICS", kPanelPopup);
    b.title({"Pictures"}).working_set(1).window(10, 10, 300, 80).fields(5);
    for (int i = 0; i < 5; ++i)
        b.add_control({.type = kControlImage, .field_number = static_cast<int16_t>(i + 1), .x = 5 + 50 * i, .y = 5,
                       .width = 40, .height = 30, .style = static_cast<int32_t>(shown[i].style | 0x0100),
                       .value_length = 200});
    Panel p{b.build()};
    for (int i = 0; i < 5; ++i)
        std::memcpy(p.items.panel4.data() + p.items.values[static_cast<size_t>(i)], shown[i].name.data(),
                    shown[i].name.size());
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    win::HWND window = p.window();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(shown[i].name);
        win::HWND image_window = win::GetDlgItem(window, 101 + i);
        ASSERT_NE(image_window, 0u);
        win::HWND picture = win::GetWindow(image_window, win::GW_CHILD);
        auto bitmap = static_cast<win::HBITMAP>(win::SendMessageA(picture, win::STM_GETIMAGE, win::IMAGE_BITMAP, 0));
        ASSERT_NE(bitmap, 0u);
        win::BITMAP info{};
        ASSERT_GT(win::GetObjectA(bitmap, sizeof info, &info), 0);
        win::RECT r{};
        win::GetWindowRect(image_window, &r);
        int width = shown[i].width ? shown[i].width : r.right.get() - r.left.get();
        int height = shown[i].height ? shown[i].height : r.bottom.get() - r.top.get();
        EXPECT_EQ(info.bmWidth.get(), width);
        EXPECT_EQ(info.bmHeight.get(), height);
        uint32_t seen = centre_pixel(bitmap, width, height);
        EXPECT_TRUE(near(seen, shown[i].colour)) << std::hex << seen;
    }

    // A click on an image with SS_NOTIFY is the image's event.
    script("click 103\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), -6003);
    call(p, kActionClose);
}

// The library carries its placeholder as the bitmap resource "notfnd"
// beside itself, where its own module's resources are looked for: the same
// grey square with a red cross that a run time without the library file
// draws.
TEST_F(ImageTest, TheLibraryShipsItsPlaceholderAsABitmapResource) {
    std::filesystem::path resource = qvtest::library_dir() / "libqv32.so.res" / "BITMAP" / "NOTFND";
    ASSERT_TRUE(std::filesystem::is_regular_file(resource)) << resource;
    auto bitmap = static_cast<win::HBITMAP>(
        win::LoadImageA(0, resource.c_str(), win::IMAGE_BITMAP, 0, 0, 0x0010 /* LR_LOADFROMFILE */));
    ASSERT_NE(bitmap, 0u);
    win::BITMAP info{};
    ASSERT_GT(win::GetObjectA(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth.get(), 32);
    EXPECT_EQ(info.bmHeight.get(), 32);
    EXPECT_TRUE(near(centre_pixel(bitmap, 32, 32), 0xFF0000)) << "the red cross";
    win::DeleteObject(bitmap);
}

TEST_F(ImageTest, PicturesShowOnScreenAndAScrolledImageShowsItsPixelAtTheOrigin) {
    std::filesystem::create_directories(home_ / "pics");
    std::string folder = (home_ / "pics").string() + "/";
    png_picture(folder + "red.png", 0xFFFF0000);
    // Quadrants of 200 x 150: red, green / blue, yellow.
    png_picture(folder + "quad.png", 400, 300, [](int x, int y) -> uint32_t {
        if (y < 150) return x < 200 ? 0xFFFF0000 : 0xFF00FF00;
        return x < 200 ? 0xFF0000FF : 0xFFFFFF00;
    });
    PanelBuilder b("PICS", kPanelPopup);
    b.title({"Pictures"}).working_set(1).window(10, 10, 200, 100).fields(2);
    b.add_control({.type = kControlImage, .field_number = 1, .x = 5, .y = 5, .width = 40, .height = 30,
                   .style = 0x0100, .value_length = 200});
    b.add_control({.type = kControlImage, .field_number = 2, .x = 60, .y = 5, .width = 80, .height = 60,
                   .style = 0x0800, .value_length = 200});
    Panel p{b.build()};
    for (auto [control, name] : {std::pair{0, "RED.PNG"}, {1, "QUAD.PNG"}}) {
        std::string path = folder + name;
        std::memcpy(p.items.panel4.data() + p.items.values[static_cast<size_t>(control)], path.data(), path.size());
    }
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    win::HWND window = p.window();
    win::HWND fitted = win::GetDlgItem(window, 101), scrolled = win::GetDlgItem(window, 102);
    std::string picture = (home_ / "pictures.png").string();

    // The fitted picture fills its control.
    ASSERT_TRUE(qvplat::save_window_png(window, picture));
    qvplat::image::Image shot = read_png(picture);
    win::RECT box{};
    win::GetClientRect(fitted, &box);
    win::POINT at = client_in(window, fitted);
    EXPECT_EQ(count_rgb(shot, at.x.get(), at.y.get(), at.x.get() + box.right.get(), at.y.get() + box.bottom.get(),
                        0xFF0000),
              box.right.get() * box.bottom.get());

    // The real-size picture is larger than its control: scrolled to (190, 140)
    // the image's pixel (190, 140) shows at the control's origin, and the
    // quadrants meet 10 pixels right of and below it.
    win::SendMessageA(scrolled, win::WM_HSCROLL, 4 | (190 << 16), 0);
    win::SendMessageA(scrolled, win::WM_VSCROLL, 4 | (140 << 16), 0);
    ASSERT_TRUE(qvplat::save_window_png(window, picture));
    shot = read_png(picture);
    at = client_in(window, scrolled);
    struct Seen {
        int dx, dy;
        uint32_t rgb;
    };
    for (const Seen& s : {Seen{0, 0, 0xFF0000}, Seen{9, 9, 0xFF0000}, Seen{10, 0, 0x00FF00}, Seen{0, 10, 0x0000FF},
                          Seen{10, 10, 0xFFFF00}})
        EXPECT_EQ(rgb_at(shot, at.x.get() + s.dx, at.y.get() + s.dy), s.rgb) << s.dx << "," << s.dy;
    call(p, kActionClose);
}

// An image whose field number is not its entry number: a click and its
// STN_CLICKED notification both name the field.
TEST_F(ImageTest, AnImageClickIsNumberedByItsFieldBothWays) {
    PanelBuilder b("PICK", kPanelPopup);
    b.title({"Pick"}).working_set(1).window(10, 10, 200, 60).fields(7);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = 0x00010000 | 0x00800000, .value_length = 4, .format_kind = 'A'});
    b.add_control({.type = kControlImage, .field_number = 7, .x = 80, .y = 5, .width = 40, .height = 30,
                   .style = 0x0100, .value_length = 20});
    Panel p{b.build()};
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    script("click 102\n");
    call(p, kActionDisplay);
    EXPECT_EQ(p.event(), -6007) << "the click";
    win::HWND window = p.window();
    std::memset(&global().pending, 0, sizeof global().pending);
    win::HWND image = win::GetDlgItem(window, 102);
    win::HWND picture = win::GetWindow(image, win::GW_CHILD);
    ASSERT_NE(picture, 0u);
    win::SendMessageA(image, win::WM_COMMAND, static_cast<win::WPARAM>(win::GetDlgCtrlID(picture) & 0xFFFF),
                      static_cast<win::LPARAM>(picture));
    EXPECT_EQ(global().pending.event.get(), -6007) << "STN_CLICKED";
    call(p, kActionClose);
}

// The tooltip texts the panel window answers: a field's help for an edit, a
// push button's tooltip string, none for a static, and for an image whose
// help is "." the file name its field holds.
TEST_F(ImageTest, TooltipTextsByControlTypeAndAnImageNamedByItsField) {
    PanelBuilder b("TIPS", kPanelPopup);
    b.title({"Tips"}).working_set(1).window(10, 10, 200, 80).fields(2);
    b.add_control({.type = kControlImage, .field_number = 1, .x = 5, .y = 5, .width = 40, .height = 30,
                   .value_length = 40});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 60, .y = 5, .width = 60, .height = 12,
                   .style = 0x00010000 | 0x00800000, .value_length = 4, .format_kind = 'A'});
    int go = b.add_menu({.use_mark = 'B', .level = 1, .event = 77});
    b.add_control({.type = kControlPushButton, .menu_number = static_cast<int16_t>(go), .x = 60, .y = 25,
                   .width = 40, .height = 14},
                  {"Go"});
    b.add_control({.type = kControlStatic, .x = 60, .y = 45, .width = 40, .height = 10}, {"Label"});
    b.add_string(kStringFieldHelp, {"."});
    b.add_string(kStringFieldHelp, {"The code"});
    b.add_string(kStringTooltip, {"Start it"});
    Panel p{b.build()};
    const std::string name = "pics/logo.png";
    std::memcpy(p.items.panel4.data() + p.items.values[0], name.data(), name.size());
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    call(p, kActionDisplayReturn);
    auto tip = [&](win::HWND tool) {
        win::NMTTDISPINFO info{};
        std::memset(&info, 0, sizeof info);
        info.hdr.hwndFrom.set(global().tooltip.get());
        info.hdr.idFrom.set(tool);
        info.hdr.code.set(win::TTN_NEEDTEXT);
        win::SendMessageA(p.window(), win::WM_NOTIFY, 0, reinterpret_cast<win::LPARAM>(&info));
        const char* text = static_cast<const char*>(qvplat::address_pointer(info.lpszText.get()));
        return text != nullptr ? std::string(text) : std::string("(none)");
    };
    win::HWND picture = win::GetWindow(win::GetDlgItem(p.window(), 101), win::GW_CHILD);
    EXPECT_EQ(tip(picture), name) << "the image's file name";
    // The tool is the picture itself, where the mouse rests.
    auto tooltip = static_cast<win::HWND>(global().tooltip.get());
    const win::LRESULT tools = win::SendMessageA(tooltip, win::TTM_GETTOOLCOUNT, 0, 0);
    for (win::HWND not_a_tool : {win::GetDlgItem(p.window(), 101), picture}) {
        win::TOOLINFO tool{};
        tool.cbSize.set(sizeof tool);
        tool.uFlags.set(win::TTF_IDISHWND);
        tool.hwnd.set(p.window());
        tool.uId.set(not_a_tool);
        win::SendMessageA(tooltip, win::TTM_DELTOOLA, 0, reinterpret_cast<win::LPARAM>(&tool));
    }
    EXPECT_EQ(win::SendMessageA(tooltip, win::TTM_GETTOOLCOUNT, 0, 0), tools - 1) << "one tool, the picture's";
    EXPECT_EQ(tip(win::GetDlgItem(p.window(), 102)), "The code");
    EXPECT_EQ(tip(win::GetDlgItem(p.window(), 103)), "Start it");
    EXPECT_EQ(tip(win::GetDlgItem(p.window(), 104)), "(none)");
    call(p, kActionClose);
}

// Two windows of one definition each keep their own picture: closing one
// leaves the other's bitmap shown, and the teardown of each deletes its
// bitmap and takes its controls' tools off the tooltip window.
TEST_F(ImageTest, EachWindowKeepsItsPictureAndItsTeardownFreesBitmapAndTools) {
    std::filesystem::create_directories(home_ / "pics");
    const std::string name = (home_ / "pics" / "red.png").string();
    png_picture(name, 0xFFFF0000);
    PanelBuilder b("TWICE", kPanelPopup);
    b.title({"Twice"}).working_set(1).window(10, 10, 200, 60).fields(2);
    b.add_control({.type = kControlImage, .field_number = 1, .x = 5, .y = 5, .width = 40, .height = 30,
                   .style = 0x0100, .value_length = 200});
    b.add_control({.type = kControlEdit, .field_number = 2, .x = 60, .y = 5, .width = 60, .height = 12,
                   .style = 0x00010000 | 0x00800000, .value_length = 4, .format_kind = 'A'});
    b.add_string(kStringFieldHelp, {"The picture"});
    b.add_string(kStringFieldHelp, {"The code"});
    Panel p{b.build()};
    std::memcpy(p.items.panel4.data() + p.items.values[0], name.data(), name.size());
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    auto tooltip = static_cast<win::HWND>(global().tooltip.get());
    ASSERT_NE(tooltip, 0u);
    auto tools = [&] { return win::SendMessageA(tooltip, win::TTM_GETTOOLCOUNT, 0, 0); };
    const win::LRESULT tools_before = tools();
    const int bitmaps_before = qvplat::gdi::live_objects(win::OBJ_BITMAP);
    auto picture_of = [](win::HWND window) {
        win::HWND picture = win::GetWindow(win::GetDlgItem(window, 101), win::GW_CHILD);
        return static_cast<win::HBITMAP>(win::SendMessageA(picture, win::STM_GETIMAGE, win::IMAGE_BITMAP, 0));
    };

    call(p, kActionDisplayReturn);
    win::HWND first = p.window();
    EXPECT_EQ(tools(), tools_before + 2) << "a tool for each field's help";
    win::HWND second = show_another_window(p);
    ASSERT_NE(first, second);
    win::HBITMAP second_bitmap = picture_of(second);
    ASSERT_NE(second_bitmap, 0u);
    EXPECT_NE(picture_of(first), second_bitmap) << "a picture of its own";
    EXPECT_EQ(qvplat::gdi::live_objects(win::OBJ_BITMAP), bitmaps_before + 2);

    close_window(p, first);
    EXPECT_EQ(qvplat::gdi::live_objects(win::OBJ_BITMAP), bitmaps_before + 1) << "only the closed window's bitmap";
    EXPECT_EQ(tools(), tools_before + 2) << "only the closed window's tools";
    win::BITMAP info{};
    EXPECT_GT(win::GetObjectA(second_bitmap, sizeof info, &info), 0) << "the other window's picture intact";
    EXPECT_EQ(picture_of(second), second_bitmap);

    close_window(p, second);
    EXPECT_EQ(qvplat::gdi::live_objects(win::OBJ_BITMAP), bitmaps_before);
    EXPECT_EQ(tools(), tools_before);
}

// Two windows of one definition each make their own fonts from the font
// table: closing one leaves the other's font intact, and every font is
// deleted when its window goes.
TEST_F(ImageTest, EachWindowKeepsItsFontsAndItsTeardownDeletesThem) {
    PanelBuilder b("FONTS", kPanelPopup);
    b.title({"Fonts"}).working_set(1).window(10, 10, 200, 60).fields(1);
    b.add_control({.type = kControlEdit, .field_number = 1, .x = 5, .y = 5, .width = 60, .height = 12,
                   .style = 0x00010000 | 0x00800000, .value_length = 4, .font_number = 1, .format_kind = 'A'});
    Panel p{b.build()};
    // One 52-byte font entry (height 12, weight 700, face "Mono") after the items.
    std::vector<unsigned char>& p2 = p.items.panel2;
    auto table = static_cast<int32_t>(p2.size());
    p2.resize(p2.size() + 52, 0);
    const int16_t height = 12, weight = 700;
    std::memcpy(p2.data() + table, &height, 2);
    std::memcpy(p2.data() + table + 8, &weight, 2);
    std::memcpy(p2.data() + table + 16, "Mono", 4);
    auto& header = *reinterpret_cast<Panel2Header*>(p2.data());
    header.font_table.set(table);
    header.font_count.set(1);
    header.total_length.set(static_cast<uint32_t>(p2.size()));
    Panel main = main_panel();
    call(main, kActionDisplayReturn);
    const int fonts_before = qvplat::gdi::live_objects(win::OBJ_FONT);
    auto font_of = [](win::HWND window) {
        return static_cast<win::HFONT>(win::SendMessageA(win::GetDlgItem(window, 101), win::WM_GETFONT, 0, 0));
    };

    call(p, kActionDisplayReturn);
    win::HWND first = p.window();
    win::HWND second = show_another_window(p);
    ASSERT_NE(first, second);
    win::HFONT second_font = font_of(second);
    ASSERT_NE(second_font, 0u);
    EXPECT_NE(font_of(first), second_font) << "a font of its own";
    EXPECT_EQ(qvplat::gdi::live_objects(win::OBJ_FONT), fonts_before + 2);

    close_window(p, first);
    EXPECT_EQ(qvplat::gdi::live_objects(win::OBJ_FONT), fonts_before + 1) << "only the closed window's font";
    win::LOGFONTA info{};
    EXPECT_GT(win::GetObjectA(second_font, sizeof info, &info), 0) << "the other window's font intact";
    EXPECT_EQ(info.lfWeight.get(), 700);
    EXPECT_EQ(font_of(second), second_font);

    close_window(p, second);
    EXPECT_EQ(qvplat::gdi::live_objects(win::OBJ_FONT), fonts_before);
}

}  // namespace
}  // namespace qvtest
