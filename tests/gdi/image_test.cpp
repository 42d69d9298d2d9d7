// Pictures: PNG, JPEG, GIF and BMP files made here decode through GDI+ and
// LoadImage to the pixels libpng and libjpeg give; corrupt, truncated,
// unknown and oversized pictures fail with their status before anything is
// allocated; GDI+ answers GdiplusNotInitialized after its last shutdown;
// icons come from ICO files and the system's numbers.
#include "tests/support/log_text.h"
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "qvplat/image.h"
#include "qvplat/last_error.h"
#include "runtime/syscall/api.h"
#include "runtime/uicall/image_entries.h"
#include "tests/syscall/trace_fixture.h"

namespace qvtest {
namespace {

using namespace win;

// Five pixels of three bytes make 15, which is not a multiple of four, so the BMP rows need
// padding. The largest channel values, 4 * 50 and 2 * 100, still fit in a byte.
constexpr int kW = 5, kH = 3;

// The test picture: a different colour in every pixel, opaque.
std::vector<uint32_t> picture() {
    std::vector<uint32_t> p;
    // Rows run from the top, in the layout 0xAARRGGBB: the last pixel, (4, 2), is 0xFFC8C840, with
    // red and green 200 and blue 0x40. bitmap_pixels returns the same layout, so the two compare
    // directly.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) p.push_back(0xFF000000u | uint32_t(x * 50) << 16 | uint32_t(y * 100) << 8 | 0x40);
    return p;
}

// `n` may be smaller than the data; the failure tests use that to cut files short.
void write_bytes(const std::string& file, const void* data, size_t n) {
    std::ofstream(file, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
}

std::string png_file(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    // A little-endian 0xAARRGGBB word lies in memory as B, G, R, A, hence this format. The row
    // stride of 0 passed below tells libpng that the rows are packed.
    image.format = PNG_FORMAT_BGRA;
    auto px = picture();
    EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, px.data(), 0, nullptr));
    return file;
}

// Writes a JPEG and returns the pixels libjpeg decodes from it.
std::vector<uint32_t> jpeg_file(const std::string& file) {
    // JPEG is lossy, so the file cannot be expected to give picture() back; the expected pixels
    // have to come from decoding the file itself.
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    FILE* f = std::fopen(file.c_str(), "wb");
    jpeg_stdio_dest(&c, f);
    c.image_width = kW;
    c.image_height = kH;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which must be set before this call.
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    auto px = picture();
    for (int y = 0; y < kH; ++y) {
        unsigned char row[kW * 3];
        for (int x = 0; x < kW; ++x)
            for (int k = 0; k < 3; ++k) row[x * 3 + k] = px[y * kW + x] >> (16 - 8 * k) & 0xFF;
        JSAMPROW r = row;
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Finishing writes the buffered rest of the data to `f`, so the stream is closed after it.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    // The reference: libjpeg's own decoding of that file.
    jpeg_decompress_struct d{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    f = std::fopen(file.c_str(), "rb");
    jpeg_stdio_src(&d, f);
    jpeg_read_header(&d, TRUE);
    // jpeg_read_header sets a default output colour space, so RGB is chosen after it and before
    // decompression starts.
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    std::vector<uint32_t> out;
    while (d.output_scanline < d.output_height) {
        unsigned char row[kW * 3];
        JSAMPROW r = row;
        jpeg_read_scanlines(&d, &r, 1);
        for (int x = 0; x < kW; ++x) out.push_back(0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::fclose(f);
    return out;
}

// A GIF of the picture's first four colours, index = (x + y) % 4.
std::vector<uint32_t> gif_file(const std::string& file) {
    int error = 0;
    GifFileType* g = EGifOpenFileName(file.c_str(), false, &error);
    // giflib takes a colour map whose size is a power of two; with four entries an index needs two
    // bits.
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(g, kW, kH, 2, 0, map);
    EGifPutImageDesc(g, 0, 0, kW, kH, false, nullptr);
    std::vector<uint32_t> want;
    for (int y = 0; y < kH; ++y) {
        GifPixelType line[kW];
        for (int x = 0; x < kW; ++x) {
            // Pixel (3, 2) has index 5 % 4 = 1, so the file holds a 1 there and 0xFF00FF00 is
            // expected.
            line[x] = static_cast<GifPixelType>((x + y) % 4);
            const GifColorType& c = colours[line[x]];
            want.push_back(0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
        }
        EGifPutLine(g, line, kW);
    }
    EGifCloseFile(g, &error);
    GifFreeMapObject(map);
    return want;
}

std::vector<unsigned char> bmp_bytes(int32_t width, int32_t height) {
    std::vector<unsigned char> b(54);
    // A row is padded to a multiple of four: width 5 gives (15 + 3) / 4 * 4 = 16. `width` sets the
    // header and the stride, `height` the header alone; kW by kH pixels are stored whatever the
    // two say.
    const size_t stride = (size_t(std::max(width, 0)) * 3 + 3) / 4 * 4;
    const uint32_t image = static_cast<uint32_t>(stride * kH), file = 54 + image, offset = 54, head = 40;
    const uint16_t planes = 1, bits = 24;
    b[0] = 'B';
    b[1] = 'M';
    // The header fields are copied byte by byte because offsets such as 2 and 10 are not aligned
    // for a 32-bit store.
    std::memcpy(&b[2], &file, 4);
    std::memcpy(&b[10], &offset, 4);
    std::memcpy(&b[14], &head, 4);
    std::memcpy(&b[18], &width, 4);
    std::memcpy(&b[22], &height, 4);
    std::memcpy(&b[26], &planes, 2);
    std::memcpy(&b[28], &bits, 2);
    auto px = picture();
    for (int y = kH - 1; y >= 0; --y) {  // bottom-up
        size_t start = b.size();
        for (int x = 0; x < kW; ++x)
            for (int k = 0; k < 3; ++k) b.push_back(px[y * kW + x] >> (8 * k) & 0xFF);
        // For width 5 this adds one zero byte after the 15 colour bytes.
        b.resize(start + stride, 0);
    }
    return b;
}

// The opaque pixels of a GDI bitmap, top row first, as 0xFFRRGGBB.
std::vector<uint32_t> bitmap_pixels(HBITMAP bitmap) {
    HDC dc = CreateCompatibleDC(0);
    BITMAPINFOHEADER info{};
    info.biSize.set(40);
    info.biWidth.set(kW);
    // A negative height asks GetDIBits for the top row first, the order of picture().
    info.biHeight.set(-kH);
    info.biPlanes.set(1);
    info.biBitCount.set(32);
    std::vector<uint32_t> px(kW * kH);
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, kH, px.data(), &info, DIB_RGB_COLORS), kH);
    // The fourth byte of a 32-bit DIB pixel carries no dependable alpha, so it is set before
    // comparing.
    for (uint32_t& p : px) p |= 0xFF000000u;
    DeleteDC(dc);
    return px;
}

// Widens char by char, which is right for ASCII paths only.
std::u16string utf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Keeps GDI+ started around each test. The token must be live again when a test ends, because
// TearDown shuts it down.
class ImageTest : public WrapperTest {
protected:
    void SetUp() override {
        WrapperTest::SetUp();
        GdiplusStartupInput input{};
        input.GdiplusVersion.set(1);
        ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    }
    void TearDown() override {
        GdiplusShutdown(token_);
        WrapperTest::TearDown();
    }
    // Loads `file` through GDI+ and makes a GDI bitmap of it.
    std::vector<uint32_t> through_gdiplus(const std::string& file) {
        uint32_t image = 0;
        std::u16string name = utf16(file);
        EXPECT_EQ(GdipLoadImageFromFile(name.c_str(), &image), Ok) << file;
        HBITMAP bitmap = 0;
        EXPECT_EQ(GdipCreateHBITMAPFromBitmap(image, &bitmap, 0xFFFFFFFF), Ok);
        // The GDI bitmap has its own pixels, so the image can go before they are read.
        EXPECT_EQ(GdipDisposeImage(image), Ok);
        auto px = bitmap_pixels(bitmap);
        DeleteObject(bitmap);
        return px;
    }
    std::string file(const char* name) const { return (home_.path() / name).string(); }
    uint32_t token_ = 0;
};

TEST_F(ImageTest, EveryFormatDecodesToTheReferencePixels) {
    EXPECT_EQ(through_gdiplus(png_file(file("p.png"))), picture());
    // The file must be written before GDI+ opens it, so the reference is computed in a statement
    // of its own.
    auto jpeg = jpeg_file(file("p.jpg"));
    EXPECT_EQ(through_gdiplus(file("p.jpg")), jpeg);
    auto gif = gif_file(file("p.gif"));
    EXPECT_EQ(through_gdiplus(file("p.gif")), gif);
    auto bmp = bmp_bytes(kW, kH);
    write_bytes(file("p.bmp"), bmp.data(), bmp.size());
    EXPECT_EQ(through_gdiplus(file("p.bmp")), picture());
    HANDLE loaded = LoadImageA(0, file("p.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(bitmap_pixels(loaded), picture());
    DeleteObject(loaded);
}

TEST_F(ImageTest, BadPicturesFailWithTheirStatus) {
    png_file(file("p.png"));
    std::ifstream in(file("p.png"), std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half of the file keeps the PNG signature, so the format is recognised and the decoding
    // fails; what.dat has no known signature and gets a different status.
    write_bytes(file("cut.png"), png.data(), png.size() / 2);
    write_bytes(file("what.dat"), "hello, world", 12);
    struct Case {
        const char* name;
        GpStatus status;
    } cases[] = {{"cut.png", OutOfMemory}, {"what.dat", UnknownImageFormat}, {"none.png", FileNotFound}};
    for (const Case& c : cases) {
        // 0x55 is a marker: a failed load must leave the caller's image value as it was.
        uint32_t image = 0x55;
        std::u16string name = utf16(file(c.name));
        EXPECT_EQ(GdipLoadImageFromFile(name.c_str(), &image), c.status) << c.name;
        EXPECT_EQ(image, 0x55u) << c.name;
    }
    // An oversized BMP header fails with 8 before its pixels are allocated;
    // a truncated one with 13; a missing file with 2.
    auto huge = bmp_bytes(200000, kH);
    // The header announces rows of 600,000 bytes while 200 bytes reach the file. Error 8 instead
    // of 13 shows that the size is refused before the missing data is noticed.
    write_bytes(file("huge.bmp"), huge.data(), 200);
    EXPECT_EQ(LoadImageA(0, file("huge.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0u);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    auto bmp = bmp_bytes(kW, kH);
    // 101 of 102 bytes remain. The lost one is the padding of the top row, which is stored last,
    // so even a file with all its colour bytes is refused.
    write_bytes(file("cut.bmp"), bmp.data(), bmp.size() - 1);
    EXPECT_EQ(LoadImageA(0, file("cut.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(LoadImageA(0, file("none.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    GdiplusStartupInput two{};
    two.GdiplusVersion.set(2);
    uint32_t token = 0;
    EXPECT_EQ(GdiplusStartup(&token, &two, nullptr), UnsupportedGdiplusVersion);
}

TEST_F(ImageTest, LoadsAfterTheLastShutdownAreNotInitialized) {
    png_file(file("p.png"));
    std::u16string name = utf16(file("p.png"));
    GdiplusShutdown(0x7777);  // not a live token: nothing happens
    uint32_t image = 0;
    ASSERT_EQ(GdipLoadImageFromFile(name.c_str(), &image), Ok);
    GdipDisposeImage(image);
    GdiplusShutdown(token_);
    EXPECT_EQ(GdipLoadImageFromFile(name.c_str(), &image), GdiplusNotInitialized);
    // Starts GDI+ again so that TearDown has a live token to shut down.
    GdiplusStartupInput input{};
    input.GdiplusVersion.set(1);
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
}

TEST_F(ImageTest, GdiplusWrappersTraceTheNameBytesAndTheStatus) {
    api_level("2F");
    qv::TraceControlRecord record = caller_record("QV_20P", '5');
    char name[1024] = {};
    const std::string missing = file("nothere.png");
    // Writing the characters at even offsets of a zeroed buffer gives little-endian UTF-16 with
    // its terminator.
    for (size_t i = 0; i < missing.size(); ++i) name[i * 2] = missing[i];
    int32_t image = 0x99, status = 0;
    qv::entry::QX_GDIPLOADIMAGEFROMFILE(&record, name, &image, &status);
    EXPECT_EQ(status, FileNotFound);
    EXPECT_EQ(image, 0x99);
    auto lines = api_lines();
    ASSERT_EQ(lines.size(), 2u);
    // The legend fills 35 columns from column 18, so the first value starts at 53.
    EXPECT_EQ(lines[1].substr(18, 35), ">GdipLoadImageFromFile   (pMem/RC) ");
    // Twenty bytes of the name are logged, which is ten UTF-16 characters.
    EXPECT_EQ(lines[1].substr(53, 20), as_logged(std::string(name, 20)));
    // The status prints signed with ten digits: FileNotFound is 10.
    EXPECT_EQ(lines[1].substr(53 + 35, 11), "+0000000010");
}

TEST_F(ImageTest, IconsComeFromIcoFilesAndSystemNumbers) {
    // A 4x4 32-bit icon, its top-left pixel transparent by its alpha.
    std::vector<unsigned char> ico{0, 0, 1, 0, 1, 0, 4, 4, 0, 0, 1, 0, 32, 0};
    // The DIB is a 40-byte header, 4 * 4 * 4 = 64 colour bytes and a mask of four rows padded to 4
    // bytes each. It starts at 22, after the 6-byte file header and one 16-byte entry.
    const uint32_t dib_size = 40 + 64 + 16, offset = 22;
    ico.resize(22);
    std::memcpy(&ico[14], &dib_size, 4);
    std::memcpy(&ico[18], &offset, 4);
    // The height is 8 for a 4-pixel icon because an icon's DIB counts the colour rows and the mask
    // rows together.
    const int32_t head[] = {40, 4, 8};
    ico.insert(ico.end(), reinterpret_cast<const unsigned char*>(head), reinterpret_cast<const unsigned char*>(head) + 12);
    const uint16_t planes_bits[] = {1, 32};
    ico.insert(ico.end(), reinterpret_cast<const unsigned char*>(planes_bits), reinterpret_cast<const unsigned char*>(planes_bits) + 4);
    ico.resize(22 + 40, 0);
    // Rows are stored bottom-up, so pixel 12, the first of the fourth row, is the top-left one.
    // The bytes are blue, green, red, alpha.
    for (int i = 0; i < 16; ++i) ico.insert(ico.end(), {0x10, 0x20, 0x30, static_cast<unsigned char>(i == 12 ? 0 : 0xFF)});
    ico.resize(ico.size() + 16, 0);
    write_bytes(file("i.ico"), ico.data(), ico.size());
    HANDLE icon = LoadImageA(0, file("i.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(icon, 0u);
    // The copy is an icon with a handle of its own, so both are destroyed.
    HANDLE copy = CopyImage(icon, IMAGE_ICON, 8, 8, 0);
    EXPECT_NE(copy, 0u);
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_FALSE(DeleteObject(icon));  // an icon is not a GDI object
    EXPECT_TRUE(DestroyIcon(icon));
    api_level("2F");
    qv::TraceControlRecord record = caller_record("QV32L", '5');
    // 32512 is IDI_APPLICATION, a stock icon that needs no instance; 32600 below names none.
    int32_t instance = 0, id = 32512, result = 0;
    qv::entry::QX_LOADICON(&record, &instance, &id, &result);
    EXPECT_NE(result, 0);
    id = 32600;
    qv::entry::QX_LOADICON(&record, &instance, &id, &result);
    EXPECT_EQ(result, 0);
    id = 0x123456;  // an address of no global memory
    qv::entry::QX_LOADICON(&record, &instance, &id, &result);
    EXPECT_EQ(result, 0);
    int32_t code = 0;
    // Reads the error left by the last failing call, 87 being ERROR_INVALID_PARAMETER.
    qv::entry::QX_GETLASTERROR(&record, &code);
    EXPECT_EQ(code, 87);
}

}  // namespace
}  // namespace qvtest
