// Fonts: face names mapped to installed faces (found through fontconfig), sizes and metrics fixed at 96 dots
// per inch, and the glyphs and advance widths of each byte. Faces are rendered with fixed options so that a
// picture comes out the same on every run.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <string_view>
#include <strings.h>
#include <type_traits>
#include <unordered_map>

#include "platform/base/codepage.h"
#include "platform/gdi/font_families.h"
#include "platform/gdi/font_match_cache.h"
#include "platform/gdi/gdi_impl.h"

namespace gdi {

namespace {

// How a face's cell metrics are made.
enum class Metrics {
    Outline,    // from the face's own tables, as for outline fonts
    BitmapSans, // the bitmap sans-serif faces: ascent = character height, descent = a fifth of it
    Terminal,   // the OEM terminal face: a fixed cell, every character as wide as the cell
};

// The strings are not owned. In kFaces they are literals, and for an installed family they point
// into the InstalledFamily that holds the map.
struct FaceMap {
    const char* name;
    const char* family;
    Metrics metrics;
    BYTE family_bits;
    bool fixed_pitch;
    const char* reported; // the face name GetTextFace gives
};

// map_face takes rows 0, 6 and 10 by index as its fallbacks, so a row added or moved before them
// changes which face an unknown name gets. A row whose `name` differs from `reported` is an alias
// and is left out of the family list.
constexpr FaceMap kFaces[] = {
    {"Arial", "Liberation Sans", Metrics::Outline, FF_SWISS, false, "Arial"},
    {"Helvetica", "Liberation Sans", Metrics::Outline, FF_SWISS, false, "Arial"},
    {"MS Sans Serif", "Liberation Sans", Metrics::BitmapSans, FF_SWISS, false, "MS Sans Serif"},
    {"MS Shell Dlg", "Liberation Sans", Metrics::BitmapSans, FF_SWISS, false, "MS Sans Serif"},
    {"MS Shell Dlg 2", "Liberation Sans", Metrics::BitmapSans, FF_SWISS, false, "MS Sans Serif"},
    {"System", "Liberation Sans", Metrics::BitmapSans, FF_SWISS, false, "System"},
    {"Courier New", "Liberation Mono", Metrics::Outline, FF_MODERN, true, "Courier New"},
    {"Courier", "Liberation Mono", Metrics::Outline, FF_MODERN, true, "Courier"},
    {"Fixedsys", "Liberation Mono", Metrics::Outline, FF_MODERN, true, "Fixedsys"},
    {"Lucida Console", "Liberation Mono", Metrics::Outline, FF_MODERN, true, "Lucida Console"},
    {"Times New Roman", "Liberation Serif", Metrics::Outline, FF_ROMAN, false, "Times New Roman"},
    {"Times", "Liberation Serif", Metrics::Outline, FF_ROMAN, false, "Times New Roman"},
    {"MS Serif", "Liberation Serif", Metrics::Outline, FF_ROMAN, false, "Times New Roman"},
    {"Terminal", "DejaVu Sans Mono", Metrics::Terminal, FF_MODERN, true, "Terminal"},
};

// The families installed on the system (fontconfig), by name folded to lower case, each with the face map
// that draws it; read once.
struct InstalledFamily {
    std::string name;
    FaceMap map;
};

const std::map<std::string, InstalledFamily>& installed_families() {
    static const std::map<std::string, InstalledFamily> families = [] {
        std::map<std::string, InstalledFamily> out;
        FcPattern* pat = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_OUTLINE, nullptr);
        FcFontSet* set = FcFontList(nullptr, pat, os);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            FcBool outline = FcTrue;
            int spacing = FC_PROPORTIONAL;
            // Only the first name of each font is used. Bitmap fonts are skipped, as are names
            // that would not fit a LOGFONT's face field with its terminating zero.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
            FcPatternGetBool(set->fonts[i], FC_OUTLINE, 0, &outline);
            FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
            std::string name = reinterpret_cast<const char*>(family);
            if (!outline || name.empty() || name.size() >= LF_FACESIZE) continue;
            const std::string key = ascii_lower(name);
            bool fixed = spacing == FC_MONO;
            // A family can come up several times with different spacings. The first entry creates
            // it, and a later monospaced one turns it into a fixed-pitch family; nothing turns it
            // back.
            auto [it, added] = out.try_emplace(key, InstalledFamily{name, {}});
            if (added || fixed) {
                it->second.map = {nullptr, nullptr, Metrics::Outline, BYTE(fixed ? FF_MODERN : FF_DONTCARE),
                                  fixed,   nullptr};
            }
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
        // The map's pointers are set last, when each name sits in its final place. Map nodes do
        // not move, so the pointers stay good for the life of the table.
        for (auto& [key, f] : out)
            f.map.name = f.map.family = f.map.reported = f.name.c_str();
        return out;
    }();
    return families;
}

// Looks for the name in the table first, then among the installed families, then goes by pitch and
// family. The table wins, so "Arial" is drawn with Liberation Sans even where a family of that
// name is installed.
const FaceMap& map_face(const LOGFONT& lf) {
    for (const FaceMap& f : kFaces)
        if (strcasecmp(f.name, lf.lfFaceName) == 0) return f;
    // A family installed here is drawn in its own face.
    const std::string key = ascii_lower(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
    const auto& installed = installed_families();
    if (auto it = installed.find(key); !key.empty() && it != installed.end()) return it->second.map;
    // No name (or one we do not know): chosen by pitch and family.
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    // Fixed pitch is tested before the roman family, so an unnamed font asking for both gets
    // Courier New.
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) return kFaces[6];
    if (family == FF_ROMAN) return kFaces[10];
    return kFaces[0];
}

// The cairo face owns the FreeType face: load_face attaches `ft` to it, and done_face frees it.
// Code here must not free `ft` on its own once that is done.
struct LoadedFace {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

// What tells realised fonts apart: the fields of a LOGFONT that change the glyphs or metrics, with the face
// name folded to lower case, as plain bytes (zero-filled, so that two keys compare and hash as memory).
struct FontKey {
    LONG height = 0, width = 0, weight = 0;
    BYTE italic = 0, underline = 0, strike_out = 0, charset = 0, pitch_and_family = 0;
    BYTE unused[3] = {}; // no padding
    char face[LF_FACESIZE] = {};
    bool operator==(const FontKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
static_assert(std::has_unique_object_representations_v<FontKey>, "keys compare as memory");

// Hashes the same bytes that operator== compares, so equal keys have equal hashes.
struct FontKeyHash {
    size_t operator()(const FontKey& k) const {
        return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&k), sizeof k));
    }
};

// Everything that lives as long as the font code is in use. `reals` owns the realised fonts and
// `real_index` holds iterators into it, so an entry must be added to or removed from both
// together.
struct FontState {
    FT_Library lib = nullptr;
    std::map<std::string, LoadedFace> faces; // by family, bold, italic
    // Realised fonts by LOGFONT, the most recently used first; at most kMaxRealFonts are kept.
    std::list<std::pair<FontKey, std::unique_ptr<RealFont>>> reals;
    std::unordered_map<FontKey, decltype(reals)::iterator, FontKeyHash> real_index;
    // Stays true after shutdown_fonts, so the exit handler is registered once even if FreeType is
    // started again.
    bool exit_hook = false;
    // The files fontconfig matched to faces in earlier runs, while its configuration is unchanged.
    FontMatchCache matches{default_font_match_cache_path()};
};

FontState& state() {
    static FontState s;
    return s;
}

// Cairo tells user data apart by the address of this key; its contents do not matter.
const cairo_user_data_key_t kFaceKey{};

// Cairo calls this when the last reference to the font face is gone, and a scaled font holds such
// a reference too.
void done_face(void* p) {
    FT_Done_Face(static_cast<FT_Face>(p));
}

// `request` names the family, weight and slant asked for.
std::string find_file(const std::string& request, const char* family, bool bold, bool italic, int* index) {
    FontFileMatch kept;
    // A kept match avoids asking fontconfig at all. `index` is the face's number within a file
    // that holds several.
    if (state().matches.Find(request, &kept)) {
        *index = kept.index;
        return kept.file;
    }
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions before the match: the first applies the configured
    // rules, the second fills in whatever is still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string file;
    *index = 0;
    // Fontconfig returns the nearest font it has, so the file may belong to another family. The
    // file name is owned by the pattern and is copied before the pattern is destroyed.
    if (match) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch)
            file = reinterpret_cast<const char*>(f);
        FcPatternGetInteger(match, FC_INDEX, 0, index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    // A failed search is not stored, so it is tried again next time. The match above has made
    // fontconfig read its configuration, which Store requires.
    if (!file.empty()) state().matches.Store(request, {file, *index});
    return file;
}

// Loads each family and style once. The pointer returned goes into a map whose nodes do not move,
// and it stays valid until shutdown_fonts.
LoadedFace* load_face(const char* family, bool bold, bool italic) {
    FontState& st = state();
    // Bold upright Liberation Sans gives "Liberation Sans|bn". The same string is the request in
    // the match cache on disk, so changing its form means that matches already kept are no longer
    // found.
    std::string key = std::string(family) + (bold ? "|b" : "|r") + (italic ? "i" : "n");
    auto it = st.faces.find(key);
    if (it != st.faces.end()) return &it->second;
    if (!st.lib) {
        if (FT_Init_FreeType(&st.lib) != 0) return nullptr;
        if (!st.exit_hook) {
            st.exit_hook = true;
            // Registered after state() has built its static object, so the handler runs before
            // that object is destroyed.
            std::atexit([] { shutdown_fonts(); });
        }
    }
    int index = 0;
    std::string file = find_file(key, family, bold, italic, &index);
    LoadedFace lf;
    // The failure is not remembered, so each later request for this face searches again and prints
    // the message again.
    if (file.empty() || FT_New_Face(st.lib, file.c_str(), index, &lf.ft) != 0) {
        std::fprintf(stderr, "fonts: no face found for \"%s\"\n", family);
        return nullptr;
    }
    lf.cairo = cairo_ft_font_face_create_for_ft_face(lf.ft, 0);
    // Cairo does not take over the FT_Face by itself; this ties its release to the end of the
    // cairo face.
    cairo_font_face_set_user_data(lf.cairo, &kFaceKey, lf.ft, done_face);
    // Faces without their own bold or italic style are emboldened or slanted.
    if ((bold && !(lf.ft->style_flags & FT_STYLE_FLAG_BOLD)) ||
        (italic && !(lf.ft->style_flags & FT_STYLE_FLAG_ITALIC)))
        cairo_ft_font_face_set_synthesize(
            lf.cairo,
            (bold && !(lf.ft->style_flags & FT_STYLE_FLAG_BOLD) ? CAIRO_FT_SYNTHESIZE_BOLD : 0) |
                (italic && !(lf.ft->style_flags & FT_STYLE_FLAG_ITALIC) ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0));
    return &(st.faces[key] = lf);
}

// `crisp`: drawn without antialiasing, as the bitmap faces this face stands in for were.
cairo_scaled_font_t* make_scaled(cairo_font_face_t* face, double em_x, double em_y, bool crisp) {
    cairo_matrix_t font_matrix, ctm;
    // Separate scales for x and y let build stretch a face sideways without changing its height.
    // The transformation stays the identity, so both are in pixels. The caller owns the scaled
    // font returned.
    cairo_matrix_init_scale(&font_matrix, em_x, em_y);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, crisp ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(opt, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_scaled_font_t* sf = cairo_scaled_font_create(face, &font_matrix, &ctm, opt);
    cairo_font_options_destroy(opt);
    return sf;
}

double glyph_advance(cairo_scaled_font_t* sf, unsigned long glyph) {
    cairo_glyph_t g{glyph, 0, 0};
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(sf, &g, 1, &e);
    return e.x_advance;
}

// The average width of lower-case text: the letters and the space weighted by how often they occur in
// English.
double weighted_average(cairo_scaled_font_t* sf, FT_Face ft) {
    // One weight for each letter from a to z, then the space. They add up to 1000, hence the
    // division below; the 100 for 'e' makes it a tenth of the average.
    static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                    56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    double sum = 0;
    for (int i = 0; i < 27; ++i) {
        unsigned long ch = i < 26 ? 'a' + i : ' ';
        sum += weights[i] * glyph_advance(sf, FT_Get_Char_Index(ft, ch));
    }
    return sum / 1000.0;
}

FontKey key_of(const LOGFONT& lf) {
    FontKey k;
    k.height = lf.lfHeight;
    k.width = lf.lfWidth;
    k.weight = lf.lfWeight;
    k.italic = lf.lfItalic;
    k.underline = lf.lfUnderline;
    k.strike_out = lf.lfStrikeOut;
    k.charset = lf.lfCharSet;
    k.pitch_and_family = lf.lfPitchAndFamily;
    // Copying stops at the terminating zero, so leftover bytes after the name in a LOGFONT do not
    // make two equal fonts look different.
    for (size_t i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i)
        k.face[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lf.lfFaceName[i])));
    return k;
}

// Works in a fixed order: the face, then the em and cell heights from lfHeight, then the
// horizontal stretch from lfWidth, and last the metrics and glyph table that depend on them.
// Returns null only when the face cannot be loaded.
std::unique_ptr<RealFont> build(const LOGFONT& lf) {
    const FaceMap& fm = map_face(lf);
    LONG weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    bool bold = weight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    LoadedFace* face = load_face(fm.family, bold, italic);
    if (!face) return nullptr;
    FT_Face ft = face->ft;
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    double upem = ft->units_per_EM ? ft->units_per_EM : 2048;
    // Faces without an OS/2 table use FreeType's own ascender and descender; the latter is
    // negative below the baseline, hence the sign change.
    double win_a = os2 ? os2->usWinAscent : ft->ascender;
    double win_d = os2 ? os2->usWinDescent : -ft->descender;
    double cell_units = win_a + win_d;

    auto rf = std::make_unique<RealFont>();
    TEXTMETRIC& tm = rf->tm;
    double em = 0;
    int ascent = 0, descent = 0;
    switch (fm.metrics) {
    case Metrics::Outline:
        // A positive height is the whole cell and a negative one the em. With 2000 units per em,
        // ascent 1900 and descent 400, a height of 23 gives em 20, ascent 19 and descent 4, and
        // -20 gives the same. Taking the descent as the remainder makes the cell exactly as high
        // as asked.
        if (lf.lfHeight > 0) {
            em = lf.lfHeight * upem / cell_units;
            ascent = static_cast<int>(std::lround(win_a * em / upem));
            descent = lf.lfHeight - ascent;
        } else {
            em = lf.lfHeight < 0 ? -lf.lfHeight : 12;
            // The 0.01 keeps a tiny excess over a whole number from being rounded up to an extra
            // pixel.
            ascent = static_cast<int>(std::ceil(win_a * em / upem - 0.01));
            descent = static_cast<int>(std::ceil(win_d * em / upem - 0.01));
        }
        break;
    case Metrics::BitmapSans:
        // Heights of -11, 13 and 0 all give em 11 here: 13 / 1.2 is 10.8, which rounds to 11. The
        // descent is then 2 and the cell 13.
        em = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight > 0 ? std::lround(lf.lfHeight / 1.2) : 11;
        if (em < 1) em = 1;
        ascent = static_cast<int>(em);
        descent = std::max(1, static_cast<int>(std::lround(em / 5.0)));
        break;
    case Metrics::Terminal: {
        // Every case is turned into a cell height first; a negative height is scaled up from em to
        // cell. The ascent then takes its share and the descent the rest, so the two add up to the
        // cell.
        int cell = lf.lfHeight > 0   ? lf.lfHeight
                   : lf.lfHeight < 0 ? static_cast<int>(std::lround(-lf.lfHeight * cell_units / upem))
                                     : 12;
        if (cell < 1) cell = 1;
        em = cell * upem / cell_units;
        ascent = static_cast<int>(std::lround(cell * win_a / cell_units));
        descent = cell - ascent;
        break;
    }
    }
    tm.tmAscent = ascent;
    tm.tmDescent = descent;
    tm.tmHeight = ascent + descent;
    // The part of the cell beyond the em, 3 for a cell of 23 and an em of 20.
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(em)));
    tm.tmExternalLeading = 0;
    if (fm.metrics == Metrics::Outline && hhea) {
        // The extra spacing the horizontal header asks for beyond the Windows cell. A face that
        // asks for less gets 0 instead of a negative gap.
        double line = hhea->Ascender - hhea->Descender + hhea->Line_Gap - cell_units;
        tm.tmExternalLeading = std::max<LONG>(0, static_cast<LONG>(std::lround(line * em / upem)));
    }

    // Width: the natural average, or the one asked for, by stretching the face horizontally.
    const bool crisp = fm.metrics != Metrics::Outline;
    // Measures the face unstretched. If no stretch is needed this same font is kept as the final
    // one; otherwise it is destroyed and replaced.
    cairo_scaled_font_t* probe = make_scaled(face->cairo, em, em, crisp);
    double natural;
    if (fm.metrics == Metrics::Terminal)
        natural = glyph_advance(probe, FT_Get_Char_Index(ft, '0'));
    else
        natural = weighted_average(probe, ft);
    // lfWidth is the average width wanted: 9 against a natural 6 stretches the face by 1.5. Zero
    // or a negative width keeps the natural one, except for the terminal face, whose cell is about
    // two thirds as wide as high: 12 gives 25 / 3, floored to 8.
    double want = natural;
    if (lf.lfWidth > 0)
        want = lf.lfWidth;
    else if (fm.metrics == Metrics::Terminal)
        want = std::floor((tm.tmHeight * 2 + 1) / 3.0);
    double xs = natural > 0 ? want / natural : 1.0;
    if (std::fabs(xs - 1.0) > 1e-9) {
        cairo_scaled_font_destroy(probe);
        probe = make_scaled(face->cairo, em * xs, em, crisp);
    }
    rf->scaled = probe;
    // At least 1, since DrawText multiplies this width by a character count to get its tab
    // distance.
    tm.tmAveCharWidth = std::max<LONG>(1, static_cast<LONG>(std::lround(want)));
    tm.tmMaxCharWidth =
        fm.metrics == Metrics::Terminal
            ? tm.tmAveCharWidth
            : static_cast<LONG>(std::ceil((hhea ? hhea->advance_Width_Max : upem) * em * xs / upem));
    tm.tmWeight = weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    // Decides which character each byte stands for when the glyph table is filled below. The
    // terminal face is OEM whatever character set was asked for.
    rf->oem = fm.metrics == Metrics::Terminal || lf.lfCharSet == OEM_CHARSET;
    tm.tmFirstChar = rf->oem ? 0 : 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = rf->oem ? 0x3F : 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = italic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    // Despite its name, TMPF_FIXED_PITCH is set for fonts of variable pitch, as Windows defines
    // it.
    tm.tmPitchAndFamily = fm.family_bits | (fm.fixed_pitch ? 0 : TMPF_FIXED_PITCH) |
                          (fm.metrics == Metrics::Outline ? (TMPF_VECTOR | TMPF_TRUETYPE) : 0);
    tm.tmCharSet = rf->oem ? OEM_CHARSET : ANSI_CHARSET;
    rf->face = fm.reported;

    rf->terminal = fm.metrics == Metrics::Terminal;
    // Glyph numbers are looked up at once, but widths wait until they are needed: -1 marks one
    // that RealFont::advance has not measured yet.
    for (int b = 0; b < 256; ++b) {
        rf->glyph[b] = FT_Get_Char_Index(ft, char_code(rf->oem, static_cast<BYTE>(b)));
        rf->advances[b] = -1;
    }
    double scale = em / upem;
    // FreeType gives the underline position as negative below the baseline. Here it becomes a
    // distance downwards, at least one pixel, so that it does not touch the baseline at small
    // sizes.
    rf->underline_pos = std::max(1, static_cast<int>(std::lround(-ft->underline_position * scale)));
    rf->underline_thickness = std::max(1, static_cast<int>(std::lround(ft->underline_thickness * scale)));
    rf->strike_pos = os2 ? static_cast<int>(std::lround(os2->yStrikeoutPosition * scale)) : ascent / 3;
    return rf;
}

// The families font_families lists.
std::vector<FontFamily> known_families() {
    // Aliases are left out: "Helvetica" reports "Arial" and so is not listed. Installed families
    // follow in the order of their lower-case names, without those the table has already given.
    std::vector<FontFamily> out;
    std::set<std::string> seen;
    for (const FaceMap& f : kFaces)
        if (strcmp(f.name, f.reported) == 0 && seen.insert(f.name).second)
            out.push_back({f.name, f.fixed_pitch});
    std::vector<FontFamily> installed;
    for (const auto& [key, f] : installed_families())
        if (seen.insert(f.name).second) installed.push_back({f.name, f.map.fixed_pitch});
    out.insert(out.end(), installed.begin(), installed.end());
    return out;
}

} // namespace

int RealFont::advance(BYTE c) {
    // Each width is measured once and kept. The terminal face skips measuring, so a glyph narrower
    // or wider than the cell does not break the column grid.
    if (advances[c] < 0)
        advances[c] =
            terminal ? tm.tmAveCharWidth : static_cast<int>(std::lround(glyph_advance(scaled, glyph[c])));
    return advances[c];
}

// Returns a font owned by the list. The pointer is good until that font is pushed out by newer
// ones or shutdown_fonts runs, so callers must not free it.
RealFont* realize(const LOGFONT& want) {
    FontState& st = state();
    FontKey key = key_of(want);
    // Text is mostly measured and drawn many times over in one font.
    if (!st.reals.empty() && st.reals.front().first == key) return st.reals.front().second.get();
    auto it = st.real_index.find(key);
    if (it != st.real_index.end()) {
        // Moving a list node leaves its iterator valid, so the index needs no change.
        st.reals.splice(st.reals.begin(), st.reals, it->second);
        return it->second->second.get();
    }
    std::unique_ptr<RealFont> rf = build(want);
    if (!rf) {
        // Fall back to the default face so that text never fails to measure.
        LOGFONT lf = want;
        // Size, weight and the other fields are kept. The result is stored under the key first
        // asked for, so the face that failed is not tried again while this entry lasts.
        std::strcpy(lf.lfFaceName, "Arial");
        if (strcasecmp(want.lfFaceName, "Arial") != 0) rf = build(lf);
        if (!rf) return nullptr;
    }
    if (st.reals.size() >= kMaxRealFonts) {
        // The least recently used font is at the back. Its index entry must go before pop_back,
        // because `old_key` refers into the node being removed.
        auto& [old_key, old] = st.reals.back();
        if (old->scaled) cairo_scaled_font_destroy(old->scaled);
        st.real_index.erase(old_key);
        st.reals.pop_back();
    }
    st.reals.emplace_front(key, std::move(rf));
    st.real_index[key] = st.reals.begin();
    return st.reals.front().second.get();
}

// A handle that names no font falls back to the default one, so null means that neither could be
// realised.
RealFont* realize(HFONT h) {
    Font* f = font(h);
    if (!f) f = font(default_font());
    return f ? realize(f->lf) : nullptr;
}

RealFont* dc_font(Dc* d) {
    // A font held by the context is used as it is, without looking at the selected font or the
    // mapping.
    if (d->held_font) return d->held_font;
    Font* f = font(d->s.font);
    if (!f) f = font(default_font());
    if (!f) return nullptr;
    // Stock fonts keep their size in device units, whatever the mapping.
    if (f->stock || unscaled(d->s)) return realize(f->lf);
    // Scaling is done on a copy, so the font object keeps its logical size for other contexts and
    // mappings.
    LOGFONT lf = f->lf;
    lf.lfHeight = length_to_device(d->s, lf.lfHeight, true);
    lf.lfWidth = length_to_device(d->s, lf.lfWidth, false);
    // A height of 0 would ask for the default size. So a small height that scales down to 0
    // becomes one pixel with its sign kept: -3 that rounds to 0 becomes -1.
    if (f->lf.lfHeight != 0 && lf.lfHeight == 0) lf.lfHeight = f->lf.lfHeight < 0 ? -1 : 1;
    return realize(lf);
}

size_t real_font_count() {
    return state().reals.size();
}

// Releases everything in order of dependence: scaled fonts, then the faces they refer to, then the
// libraries. The state can be used again afterwards, as load_face starts FreeType anew when `lib`
// is null.
void shutdown_fonts() {
    FontState& st = state();
    for (auto& [k, rf] : st.reals)
        if (rf->scaled) cairo_scaled_font_destroy(rf->scaled);
    st.reals.clear();
    st.real_index.clear();
    for (auto& [k, f] : st.faces)
        cairo_font_face_destroy(f.cairo);
    st.faces.clear();
    // Drops what cairo itself still caches, which may hold references to the faces, so this has to
    // come before FreeType and fontconfig are closed.
    cairo_debug_reset_static_data();
    if (st.lib) FT_Done_FreeType(st.lib);
    st.lib = nullptr;
    FcFini();
}

} // namespace gdi

std::vector<FontFamily> font_families() {
    return gdi::known_families();
}
