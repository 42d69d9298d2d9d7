// The progress bar, status bar, toolbar and tooltips as the frames and the
// panel window use them: each message of their sequences with the answer
// they count on, the notifications that come back, the scripted user's
// clicks and hovering (the tooltip after the hover delay on the virtual
// clock), the refusals of bad input, and the pixels each control paints.
#include <cairo.h>

#include "bars_fixture.h"
#include "qvplat/gdi.h"
#include "qvplat/image.h"

namespace qvtest::bars {
namespace {

using namespace win;
namespace paint = qvplat::paint;

int count_colour(const paint::Surface& s, const paint::Rect& r, paint::Color c) {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) n += s.pixel(x, y) == c;
    return n;
}

const paint::Color kNavy = paint::sys_color(paint::kColorHighlight);
const paint::Color kShadow = paint::sys_color(paint::kColorBtnShadow);
const paint::Color kText = paint::sys_color(paint::kColorBtnText);
const paint::Color kInfo = paint::sys_color(paint::kColorInfoBk);

TEST_F(BarsTest, ProgressBarMovesWithinItsRangeAndFillsThatMuch) {
    HWND p = panel();
    HWND bar = child(PROGRESS_CLASSA, 0, 10, 10, 202, 20, p, 120);
    struct Step {
        UINT message;
        int32_t value;
        LRESULT answer;  // the position before
        int32_t after;
    };
    const Step steps[] = {
        {PBM_SETPOS, 0, 0, 0},      {PBM_DELTAPOS, 30, 0, 30},   {PBM_DELTAPOS, 50, 30, 80},
        {PBM_DELTAPOS, 50, 80, 100}, {PBM_DELTAPOS, -150, 100, 0}, {PBM_SETPOS, 150, 0, 100},
        {PBM_SETPOS, -5, 100, 0},   {PBM_SETPOS, 50, 0, 50},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << s.message << std::dec << " " << s.value);
        EXPECT_EQ(SendMessageA(bar, s.message, static_cast<WPARAM>(s.value), 0), s.answer);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), s.after);
    }
    EXPECT_TRUE(world().notes.empty());
    // Half full: blocks in the left half of the inside, none past it.
    paint::Surface s = client_pixels(bar);
    int inside = s.width() - 4;
    EXPECT_GT(count_colour(s, {2, 2, 2 + inside / 2, s.height() - 2}, kNavy), inside / 2 * (s.height() - 4) / 2);
    EXPECT_EQ(count_colour(s, {2 + inside / 2 + s.height(), 0, s.width(), s.height()}, kNavy), 0);
}

TEST_F(BarsTest, StatusBarKeepsToTheBottomAndShowsEachPartsText) {
    HWND frame = panel(400, 300);
    HWND bar = child(STATUSCLASSNAMEA, WS_BORDER | 0x10, 0, 0, 0, 0, frame, 1);
    ASSERT_NE(bar, 0u);
    RECT client{}, frame_client{}, placed{};
    GetClientRect(bar, &client);
    const int32_t height = client.bottom.get();
    EXPECT_EQ(height, 20);
    auto check_place = [&] {
        GetClientRect(frame, &frame_client);
        GetWindowRect(bar, &placed);
        POINT top_left{};
        top_left.x.set(placed.left.get());
        top_left.y.set(placed.top.get());
        ScreenToClient(frame, &top_left);
        EXPECT_EQ(top_left.x.get(), 0);
        EXPECT_EQ(top_left.y.get(), frame_client.bottom.get() - (height + 2));
        EXPECT_EQ(placed.right.get() - placed.left.get(), frame_client.right.get());
    };
    check_place();

    int32_t edges[] = {70, 210, -1};
    struct Step {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        LRESULT answer;
    };
    const Step steps[] = {
        {SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges), 1},
        {SB_SETTEXT, 0, reinterpret_cast<LPARAM>("Ready"), 1},
        {SB_SETTEXT, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(""), 1},
        {SB_SETTEXT, 2, reinterpret_cast<LPARAM>("F1 Help"), 1},
        {SB_SETTEXT, 3, reinterpret_cast<LPARAM>("no part"), 0},
        {SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges), 0},
        {SB_SETPARTS, 257, reinterpret_cast<LPARAM>(edges), 0},
        {SB_SETPARTS, 2, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << s.message << " " << s.wparam);
        EXPECT_EQ(SendMessageA(bar, s.message, s.wparam, s.lparam), s.answer);
    }

    // The frame is resized and moves the bar as the frames do: to the bottom,
    // the whole client height high; the bar keeps its own height.
    MoveWindow(frame, 20, 20, 500, 360, 1);
    GetClientRect(frame, &frame_client);
    MoveWindow(bar, 0, frame_client.bottom.get() - height, frame_client.right.get(), frame_client.bottom.get(), 1);
    check_place();

    paint::Surface s = client_pixels(bar);
    EXPECT_GT(count_colour(s, {1, 3, 69, s.height() - 1}, kText), 20);   // "Ready"
    EXPECT_EQ(count_colour(s, {73, 3, 209, s.height() - 1}, kText), 0);  // nothing in part 2
    EXPECT_GT(count_colour(s, {213, 3, s.width() - 1, s.height() - 1}, kText), 20);
    EXPECT_EQ(s.pixel(0, 10), kShadow);   // sunken border of part 1
    EXPECT_NE(s.pixel(72, 10), kShadow);  // part 2 has none
    EXPECT_EQ(s.pixel(212, 10), kShadow);
}

// A 24-bit BMP file of `images` red 16 by 15 images, as a bitmap resource would hold them.
std::string red_strip(const std::filesystem::path& dir, int images) {
    int width = 16 * images, height = 15, stride = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> bmp(54 + static_cast<size_t>(stride * height));
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bmp[26] = 1;
    bmp[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bmp[54 + static_cast<size_t>(y * stride + x * 3 + 2)] = 255;
    std::string path = (dir / "toolbar.bmp").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    return path;
}

TBBUTTON button(int image, int command) {
    TBBUTTON b{};
    b.iBitmap.set(image);
    b.idCommand.set(command);
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = TBSTYLE_BUTTON;
    return b;
}

TEST_F(BarsTest, ToolbarFollowsTheFramesSequenceAndCommandsAClick) {
    HWND frame = panel(400, 300);
    HWND bar = child(TOOLBARCLASSNAMEA, WS_CLIPSIBLINGS | CCS_TOP | TBSTYLE_TOOLTIPS, 0, 0, 0, 0, frame, 1);
    ASSERT_NE(bar, 0u);
    TBADDBITMAP standard{};
    standard.hInst.set(HINST_COMMCTRL);
    standard.nID.set(IDB_STD_SMALL_COLOR);
    HANDLE bitmap = LoadImageA(0, red_strip(home_.path(), 30).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(bitmap, 0u);
    TBADDBITMAP strip{};
    strip.nID.set(bitmap);
    TBADDBITMAP no_bitmap{};
    no_bitmap.nID.set(12345);
    TBBUTTON new_button = button(STD_FILENEW, 8201), open_button = button(STD_FILEOPEN, 8202),
             own_button = button(15 + 2, 8203), disabled = button(STD_FILESAVE, 8204);
    disabled.fsState = 0;
    struct Step {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        LRESULT answer;
    };
    const Step steps[] = {
        {TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0, 0},
        {TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&standard), 0},  // the first image's index
        {TB_ADDBITMAP, 30, reinterpret_cast<LPARAM>(&strip), 15},
        {TB_ADDBITMAP, 30, reinterpret_cast<LPARAM>(&no_bitmap), -1},
        {TB_ADDBITMAP, 1, 0, -1},
        {TB_SETPARENT, frame, 0, static_cast<LRESULT>(frame)},
        {TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&new_button), 1},
        {TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&open_button), 1},
        {TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&own_button), 1},
        {TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&disabled), 1},
        {TB_ADDBUTTONS, 1, 0, 0},
        {TB_AUTOSIZE, 0, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << s.message);
        EXPECT_EQ(SendMessageA(bar, s.message, s.wparam, s.lparam), s.answer);
    }
    RECT client{}, frame_client{};
    GetClientRect(bar, &client);
    GetClientRect(frame, &frame_client);
    EXPECT_EQ(client.bottom.get(), 28);  // divider, margins and a 22-pixel button
    EXPECT_EQ(client.right.get(), frame_client.right.get());

    // The images: the new page (white), the open folder (yellow), the red strip's third.
    paint::Surface s = client_pixels(bar);
    EXPECT_GT(count_colour(s, {3, 6, 20, 21}, paint::rgb(255, 255, 255)), 60);
    EXPECT_GT(count_colour(s, {26, 6, 43, 21}, paint::rgb(255, 255, 0)), 20);
    EXPECT_GT(count_colour(s, {49, 6, 66, 21}, paint::rgb(255, 0, 0)), 200);
    // The disabled save button: embossed in shadow, none of its navy.
    EXPECT_EQ(count_colour(s, {72, 6, 89, 21}, kNavy), 0);
    EXPECT_GT(count_colour(s, {72, 6, 89, 21}, kShadow), 50);

    // A click on the open button, and the tooltip of the new one after the hover delay.
    RECT on_screen{};
    GetWindowRect(bar, &on_screen);
    int x = on_screen.left.get(), y = on_screen.top.get() + 14;
    world().tip_text = "New window";
    run_script("click " + std::to_string(x + 34) + "," + std::to_string(y) + "\n"
               "click " + std::to_string(x + 200) + "," + std::to_string(y) + "\n"  // no button there
               "click " + std::to_string(x + 80) + "," + std::to_string(y) + "\n"   // the disabled one
               "hover " + std::to_string(x + 11) + "," + std::to_string(y) + "\n"
               "wait 600\n");
    ASSERT_EQ(world().commands.size(), 1u);
    EXPECT_EQ(world().commands[0].first, 8202u);
    EXPECT_EQ(world().commands[0].second, static_cast<LPARAM>(bar));
    std::vector<Note> asked = notes_of(TTN_NEEDTEXT);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].id, 8201u);  // the button's command identifier

    // Restoring the toolbar: every button deleted from the first, until refused.
    int deleted = 0;
    while (SendMessageA(bar, TB_DELETEBUTTON, 0, 0) && deleted < 10) ++deleted;
    EXPECT_EQ(deleted, 4);
    DestroyWindow(frame);
}

TEST_F(BarsTest, TooltipAsksTheWindowItNamesAfterTheHoverDelay) {
    HWND main_window = panel(300, 200);
    // The run time's tooltip window and its tool record.
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0x8000, 0x8000,
                               0x8000, 0x8000, main_window, 0, 0, nullptr);
    ASSERT_NE(tip, 0u);
    EXPECT_TRUE(SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    HWND panel_window = panel(300, 200);
    HWND field = child("Edit", WS_BORDER, 20, 20, 120, 22, panel_window, 101);
    TOOLINFO tool{};
    tool.cbSize.set(sizeof tool);
    tool.uFlags.set(TTF_IDISHWND | TTF_SUBCLASS);
    tool.hwnd.set(panel_window);
    tool.uId.set(field);
    tool.rect.left.set(20);
    tool.rect.top.set(20);
    tool.rect.right.set(120);
    tool.rect.bottom.set(22);
    tool.lpszText.set(LPSTR_TEXTCALLBACKA);
    TOOLINFO short_size = tool;
    short_size.cbSize.set(20);
    struct Step {
        UINT message;
        const TOOLINFO* info;
        LRESULT answer;
    };
    for (const Step& s : {Step{TTM_ADDTOOL, &short_size, 0}, Step{TTM_ADDTOOL, nullptr, 0},
                          Step{TTM_ADDTOOL, &tool, 1}})
        EXPECT_EQ(SendMessageA(tip, s.message, 0, reinterpret_cast<LPARAM>(s.info)), s.answer);
    // The run time subclasses the control after registering the tool.
    static WNDPROC previous = 0;
    static int seen_by_subclass = 0;
    seen_by_subclass = 0;
    previous = static_cast<WNDPROC>(SetWindowLongA(
        field, GWL_WNDPROC, static_cast<int32_t>(qvplat::procedure_token([](HWND h, UINT m, WPARAM w, LPARAM l) {
            ++seen_by_subclass;
            return CallWindowProcA(previous, h, m, w, l);
        }))));

    world().tip_text = "Customer number";
    DWORD start = GetTickCount();
    run_script("hover 101\n"
               "wait 300\n"
               "snapshot early\n"
               "wait 300\n"
               "snapshot shown\n");
    std::vector<Note> asked = notes_of(TTN_NEEDTEXT);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].from, tip);
    EXPECT_EQ(asked[0].id, field);  // the tool's identifier: the control's window
    EXPECT_GE(asked[0].time - start, 500u);
    EXPECT_GT(seen_by_subclass, 0);
    // Nothing before the delay; then the tip with its text, under the cursor.
    RECT tip_rect{};
    GetWindowRect(tip, &tip_rect);
    int tip_width = tip_rect.right.get() - tip_rect.left.get(), tip_height = tip_rect.bottom.get() - tip_rect.top.get();
    EXPECT_GT(tip_width, 60);
    EXPECT_EQ(snapshot_count("early", kInfo), 0);
    EXPECT_GT(snapshot_count("shown", kInfo), (tip_width - 2) * (tip_height - 2) / 2);
    EXPECT_GT(snapshot_count("shown", 0, tip_rect), 30);  // the text (and the frame)
    // The show time ran out while the loop waited for input.
    EXPECT_FALSE(IsWindowVisible(tip));

    // After TTM_DELTOOL the control is no tool any more; its subclass chain still works.
    EXPECT_EQ(SendMessageA(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool)), 0);
    EXPECT_FALSE(IsWindowVisible(tip));
    world().notes.clear();
    run_script("hover 101\nwait 1000\n");
    EXPECT_TRUE(notes_of(TTN_NEEDTEXT).empty());
    SetWindowTextA(field, "still an edit");
    char text[32] = {};
    GetWindowTextA(field, text, sizeof text);
    EXPECT_STREQ(text, "still an edit");
}

TEST_F(BarsTest, ASnapshotShowsEachControlsPixels) {
    HWND frame = panel(420, 260);
    HWND bar = child(TOOLBARCLASSNAMEA, CCS_TOP, 0, 0, 0, 0, frame, 1);
    TBADDBITMAP standard{};
    standard.hInst.set(HINST_COMMCTRL);
    SendMessageA(bar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&standard));
    TBBUTTON buttons[] = {button(STD_FILENEW, 8201), button(STD_FILEOPEN, 8202)};
    SendMessageA(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
    HWND status = child(STATUSCLASSNAMEA, WS_BORDER, 0, 0, 0, 0, frame, 2);
    int32_t edges[] = {120, -1};
    SendMessageA(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageA(status, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("Ready"));
    HWND progress = child(PROGRESS_CLASSA, 0, 20, 60, 200, 18, frame, 3);
    SendMessageA(progress, PBM_SETPOS, 75, 0);
    HWND pick = child(DATETIMEPICK_CLASSA, DTS_SHORTDATEFORMAT, 20, 100, 140, 22, frame, 4);
    SYSTEMTIME day = date_time(2024, 3, 7);
    SendMessageA(pick, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));

    std::string png = (home_.path() / "bars.png").string();
    ASSERT_TRUE(qvplat::save_window_png(frame, png));
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    RECT frame_rect{};
    GetWindowRect(frame, &frame_rect);
    // Counts the pixels of colour `c` inside control `h`, in the PNG.
    auto count_in = [&](HWND h, paint::Color c) {
        RECT r{};
        GetWindowRect(h, &r);
        int n = 0;
        for (int y = r.top.get(); y < r.bottom.get(); ++y)
            for (int x = r.left.get(); x < r.right.get(); ++x) {
                uint32_t v;
                std::memcpy(&v, data + (y - frame_rect.top.get()) * stride + (x - frame_rect.left.get()) * 4, 4);
                paint::Color rgb = paint::rgb(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
                n += rgb == c;
            }
        return n;
    };
    EXPECT_GT(count_in(bar, paint::rgb(255, 255, 0)), 20);   // the open folder
    EXPECT_GT(count_in(status, kShadow), 50);                // the parts' borders
    EXPECT_GT(count_in(status, kText), 20);                  // "Ready"
    EXPECT_GT(count_in(progress, kNavy), 1000);              // three quarters filled
    EXPECT_GT(count_in(pick, 0), 40);                        // "3/7/2024"
    cairo_surface_destroy(image);
}

}  // namespace
}  // namespace qvtest::bars
