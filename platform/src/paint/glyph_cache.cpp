// Realised fonts: DejaVu Sans (DejaVu Sans Mono for fixed pitch) found
// through fontconfig, opened by cairo's FreeType back end, glyphs drawn
// without anti-aliasing and placed by the font model's advances rather than
// the face's own. A character DejaVu lacks comes from the font fontconfig
// picks for it, scaled alike.
#include "glyph_cache.h"

#include "code_page.h"
#include "qvplat/utf8.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include <unistd.h>

namespace qvplat::paint {
namespace {

// The two families, proportional and fixed pitch.
constexpr const char* kFamilies[2] = {"DejaVu Sans", "DejaVu Sans Mono"};

// Where fonts-dejavu-core puts the faces: [fixed pitch][bold][italic].
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFaceFiles[2][2][2] = {
    {{"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf"}, {"DejaVuSans-Bold.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {{"DejaVuSansMono.ttf", "DejaVuSansMono-Oblique.ttf"},
     {"DejaVuSansMono-Bold.ttf", "DejaVuSansMono-BoldOblique.ttf"}}};

// The file of the font fontconfig picks for `pattern` in the weight and
// slant given, when the font it picks passes `taken`; empty otherwise. The
// pattern is destroyed.
template <typename Taken>
std::string matched_file(FcPattern* pattern, bool bold, bool italic, Taken taken) {
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && taken(match) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// The font file for the face's pitch, weight and slant: the package's own
// file, else what fontconfig finds of that family; empty when neither has it
// (then no text is drawn, which a message says once).
std::string font_file(bool mono, bool bold, bool italic) {
    const char* family_name = kFamilies[mono];
    std::string fixed = std::string(kDejaVuFolder) + kFaceFiles[mono][bold][italic];
    if (access(fixed.c_str(), R_OK) == 0) return fixed;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_name));
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    return matched_file(pattern, bold, italic, [&](FcPattern* match) {
        FcChar8* family = nullptr;
        return FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
               std::string(reinterpret_cast<char*>(family)) == family_name;
    });
}

// The file of the font fontconfig picks for `code` in the face's pitch,
// weight and slant; empty when no installed font holds the character.
std::string fallback_file(char32_t code, bool mono, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, code);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(mono ? "monospace" : "sans-serif"));
    return matched_file(pattern, bold, italic, [&](FcPattern* match) {
        FcCharSet* held = nullptr;
        return FcPatternGetCharSet(match, FC_CHARSET, 0, &held) == FcResultMatch && FcCharSetHasChar(held, code);
    });
}

cairo_font_face_t* face_of_file(const std::string& file) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    return face;
}

cairo_font_face_t* open_face(bool mono, bool bold, bool italic) {
    std::string file = font_file(mono, bold, italic);
    if (file.empty()) {
        static std::once_flag told[2];
        std::call_once(told[mono], [mono] {
            std::fprintf(stderr, "qv32: font \"%s\" not found; text is not drawn\n", kFamilies[mono]);
        });
        return nullptr;
    }
    return face_of_file(file);
}

// `font_face` at `em` pixels, unhinted in colour and position as every
// face of the drawing core.
cairo_scaled_font_t* scaled(cairo_font_face_t* font_face, double em) {
    cairo_matrix_t size;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&size, em, em);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_scaled_font_t* font = cairo_scaled_font_create(font_face, &size, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

// The glyph index of `code` in `font`, 0 when it has none.
unsigned long glyph_index(cairo_scaled_font_t* font, char32_t code) {
    FT_Face ft = cairo_ft_scaled_font_lock_face(font);
    if (!ft) return 0;
    const unsigned long index = FT_Get_Char_Index(ft, code);
    cairo_ft_scaled_font_unlock_face(font);
    return index;
}

std::unique_ptr<GlyphFace> realise(const FontSpec& spec) {
    auto face = std::make_unique<GlyphFace>();
    face->model = FontModel::sized(spec.height, spec.weight, spec.fixed_pitch);
    const FontTextMetrics& m = face->model.metrics();
    face->baseline = m.ascent;
    bool bold = spec.weight >= 700;
    cairo_font_face_t* font_face = open_face(spec.fixed_pitch, bold, spec.italic);
    if (!font_face) return face;

    // The em square is the cell height less the internal leading.
    face->em = m.height - m.internal_leading;
    face->spec = spec;
    face->font = scaled(font_face, face->em);
    cairo_font_face_destroy(font_face);

    for (unsigned byte = 0x20; byte < 0x80; ++byte) {
        const char ch = static_cast<char>(byte);
        face->ascii[byte] = face->find_glyph(std::string_view(&ch, 1), 0);
    }
    return face;
}

// The glyphs found so far of every face, by face and character, and the
// fonts other than the faces' own that some of them come from, by face and
// file.
struct GlyphTable {
    std::mutex lock;
    std::map<std::pair<const GlyphFace*, char32_t>, Glyph> found;
    std::map<std::pair<const GlyphFace*, std::string>, cairo_scaled_font_t*> fallbacks;
};

GlyphTable& glyph_table() {
    static GlyphTable table;
    return table;
}

}  // namespace

Glyph GlyphFace::glyph_at(std::string_view text, size_t at) const {
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte < 0x80 ? ascii[byte] : find_glyph(text, at);
}

Glyph GlyphFace::find_glyph(std::string_view text, size_t at) const {
    const auto byte = static_cast<unsigned char>(text[at]);
    const int32_t cell = model.char_width(byte);
    if (cell == 0 || !font) return {};
    const utf8::Decoded d = utf8::decode(text, at);
    const char32_t code = d.valid ? d.code : code_page_to_unicode(byte);
    if (code == 0) return {};
    GlyphTable& table = glyph_table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto [it, added] = table.found.try_emplace({this, code});
    if (!added) return it->second;
    cairo_scaled_font_t* from = font;
    unsigned long index = glyph_index(font, code);
    if (index == 0) {
        const std::string file = fallback_file(code, spec.fixed_pitch, spec.weight >= 700, spec.italic);
        if (!file.empty()) {
            cairo_scaled_font_t*& other = table.fallbacks[{this, file}];
            if (!other) {
                cairo_font_face_t* other_face = face_of_file(file);
                other = scaled(other_face, em);
                cairo_font_face_destroy(other_face);
            }
            from = other;
            index = glyph_index(other, code);
        }
    }
    if (index != 0) {
        cairo_glyph_t glyph{index, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(from, &glyph, 1, &extents);
        it->second = {index, static_cast<int32_t>(std::lround((cell - extents.x_advance) / 2)),
                      from == font ? nullptr : from};
    }
    return it->second;
}

const GlyphFace& glyph_face(const FontSpec& font) {
    using Key = std::tuple<int32_t, int32_t, bool, bool>;
    static std::mutex lock;
    static std::map<Key, std::unique_ptr<GlyphFace>> faces;
    Key key{font.height, font.weight, font.fixed_pitch, font.italic};
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = faces[key];
    if (!slot) slot = realise(font);
    return *slot;
}

const FontModel& FontSpec::model() const { return glyph_face(*this).model; }

}  // namespace qvplat::paint
