// The picture generator: its reading of the templates, the font picture's
// metric tables, the sheets' cell layout in the files the build drew, and
// the item pictures an author brings.
#include "author_icons.h"
#include "font_picture.h"
#include "icon_pictures.h"
#include "sheets.h"
#include "templates.h"
#include "terrain_pictures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path demo = fs::path(KELMOR_GAME_DIR) / "Kelmor Files";

// The templates read from a folder of one scripts file holding `text`.
DemoTemplates templates_read_from(const std::string& text)
{
    const fs::path dir = fs::temp_directory_path() / ("kelmor_picgen_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "a.txt") << text;
    DemoTemplates t = read_demo_templates(dir.string());
    fs::remove_all(dir);
    return t;
}

// The demo's picture file of a template's sheet 0.
fs::path sheet_file(const TemplateInfo& info)
{
    const int n = 10 * (info.number + 100);
    return demo / (n < 2500 ? "Graphics A" : "Graphics B") / ("G" + std::to_string(n) + ".png");
}

struct PngSize {
    int width = 0, height = 0;
};

PngSize png_size(const fs::path& path)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    PngSize out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        out = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return out;
}

TEST(PicgenTemplates, BlocksStartAsCopiesAndCreatureTemplatesAreNoted)
{
    const DemoTemplates t =
        templates_read_from("begindefinetemplate 3;\n  tmp_name = \"Big\";\n  tmp_icon_width = 40;\n"
                            "  tmp_icon_height = 50;\n  tmp_num_icons 2 = 6;\n"
                            "begindefinetemplate 4;\n  tmp_icon_width = 20;\n"
                            "begindefinecreature 1;\n  cr_graphic_template = 4;\n  tmp_icon_width = 99;\n");
    ASSERT_EQ(t.templates.size(), 2u);
    EXPECT_EQ(t.templates[1].number, 4);
    EXPECT_EQ(t.templates[1].icon_width, 20) << "not changed by the creature block";
    EXPECT_EQ(t.templates[1].icon_height, 50);
    EXPECT_EQ(t.templates[1].num_icons[2], 6);
    EXPECT_FALSE(t.templates[1].icons_set_here[2]);
    EXPECT_TRUE(t.templates[0].icons_set_here[2]);
    EXPECT_EQ(t.creature_templates.count(4), 1u);
}

// A creature template referenced by a creature brings its armed figures:
// the next three templates when they carry its name with "1H", "2H" and
// "Bow"; a template that merely follows does not come along.
TEST(PicgenTemplates, ACreatureTemplateBringsItsArmedFigures)
{
    const DemoTemplates t =
        templates_read_from("begindefinetemplate 30;\n  tmp_name = \"Warrior\";\n  tmp_icon_width = 40;\n"
                            "  tmp_icon_height = 50;\n"
                            "begindefinetemplate 31;\n  tmp_name = \"Warrior1H\";\n"
                            "begindefinetemplate 32;\n  tmp_name = \"Warrior2H\";\n"
                            "begindefinetemplate 33;\n  tmp_name = \"WarriorBow\";\n"
                            "begindefinetemplate 34;\n  tmp_name = \"Rogue\";\n"
                            "begindefinetemplate 41;\n  tmp_name = \"Wolf\";\n"
                            "begindefinetemplate 42;\n  tmp_name = \"Items\";\n"
                            "begindefinecreature 1;\n  cr_graphic_template = 30;\n"
                            "begindefinecreature 2;\n  cr_graphic_template = 41;\n");
    EXPECT_EQ(t.creature_templates, (std::set<int>{30, 31, 32, 33, 41}));
    EXPECT_EQ(held_by("Warrior1H"), Held::Blade);
    EXPECT_EQ(held_by("WarriorBow"), Held::Bow);
    EXPECT_EQ(held_by("Warrior"), Held::Nothing);
    EXPECT_EQ(figure_family("Warrior2H"), "Warrior");
    EXPECT_EQ(figure_family("Wolf"), "Wolf");
}

TEST(PicgenFont, MetricTablesFitTheirBandsWithoutOverlaps)
{
    std::ifstream f(demo / "Graphics Core" / "Font290.dat", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), static_cast<size_t>(font_count * font_table_words * 2));
    const PngSize size = png_size(demo / "Graphics Core" / "G290.png");
    EXPECT_EQ(size.width, font_picture_width);
    EXPECT_EQ(size.height, font_picture_height);
    auto word = [&](int font, int index) {
        const size_t at = static_cast<size_t>((font * font_table_words + index) * 2);
        return static_cast<int>(bytes[at] | (bytes[at + 1] << 8));
    };
    for (int font = 0; font < font_count; ++font) {
        EXPECT_EQ(word(font, 2), font_bands[font].glyph_top);
        EXPECT_EQ(word(font, 4), font_bands[font].glyph_bottom);
        EXPECT_EQ(word(font, 5), 1) << "spacing";
        int previous_right[3] = {0, 0, 0};
        for (int g = 0; g < font_glyph_count; ++g) {
            const int left = word(font, 6 + 4 * g), right = word(font, 7 + 4 * g);
            const int line = g < 26 ? 0 : (g < 59 ? 1 : 2);
            EXPECT_LT(left, right) << "font " << font << " glyph " << g;
            EXPECT_LE(right, font_picture_width);
            EXPECT_GT(left, previous_right[line]) << "glyphs of a line never touch";
            previous_right[line] = right;
            EXPECT_EQ(word(font, 8 + 4 * g), 0) << "no kerning";
            EXPECT_EQ(word(font, 9 + 4 * g), 0);
        }
    }
    EXPECT_EQ(glyph_character(0), 'A');
    EXPECT_EQ(glyph_character(87), '"');
    EXPECT_EQ(glyph_character(93), '?');
    EXPECT_EQ(glyph_character(94), 0);
}

// Terrain sheets: 119 x 81 cells, four to a row. Creature sheets: eight
// facing rows of (icon + 1)-pixel cells; other sheets ten icons to a row.
// A picture's pixels as cairo reads them (ARGB, alpha premultiplied).
struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint8_t alpha(int x, int y) const { return static_cast<uint8_t>(argb[static_cast<size_t>(y * width + x)] >> 24); }
};

PngPixels png_pixels(const fs::path& path)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    PngPixels out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        out.width = cairo_image_surface_get_width(s);
        out.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        out.argb.resize(static_cast<size_t>(out.width * out.height));
        for (int y = 0; y < out.height; ++y)
            std::memcpy(&out.argb[static_cast<size_t>(y * out.width)], data + y * stride,
                        static_cast<size_t>(out.width) * 4);
    }
    cairo_surface_destroy(s);
    return out;
}

// The title's far hills are drawn twice side by side as they drift: the
// picture's two edges meet at the same height, so no seam shows.
TEST(PicgenTitle, TheFarHillsTileAcrossTheirWidth)
{
    const PngPixels hills = png_pixels(demo / "Graphics Core" / "G146.png");
    ASSERT_GT(hills.width, 0);
    auto ridge_top = [&](int x) {
        for (int y = 0; y < hills.height; ++y)
            if (hills.alpha(x, y) > 128)
                return y;
        return hills.height;
    };
    EXPECT_NEAR(ridge_top(0), ridge_top(hills.width - 1), 2);
}

// Cell 9 of picture 300, the spark dozens of which a new hint box throws:
// small enough for the 13-pixel square a particle shows, and faint.
TEST(PicgenEffects, TheHintSparkIsSmallAndFaint)
{
    const PngPixels sheet = png_pixels(demo / "Graphics Core" / "G300.png");
    ASSERT_GE(sheet.width, 64);
    int outside = 0, inside_alpha = 0, inside = 0;
    for (int y = 32; y < 64; ++y)
        for (int x = 32; x < 64; ++x) {
            const bool shown = x >= 41 && x < 54 && y >= 41 && y < 54;
            if (shown) {
                inside_alpha += sheet.alpha(x, y);
                ++inside;
            } else {
                outside += sheet.alpha(x, y) > 0 ? 1 : 0;
            }
        }
    EXPECT_EQ(outside, 0) << "nothing outside the shown square";
    EXPECT_LT(inside_alpha, inside * 255 / 4) << "mostly clear";
    EXPECT_GT(inside_alpha, 0);
}

TEST(PicgenSheets, FilesMatchTheCellLayoutOfTheirTemplates)
{
    const DemoTemplates t = read_demo_templates((fs::path(KELMOR_SOURCE_DIR) / "data" / "Scripts").string());
    ASSERT_FALSE(t.creature_templates.empty());
    int checked = 0;
    for (const TemplateInfo& info : t.templates) {
        const PngSize size = png_size(sheet_file(info));
        if (is_terrain_template(info)) {
            const int rows = (std::max(info.num_icons[0], 1) + terrain_frames_per_row - 1) / terrain_frames_per_row;
            EXPECT_EQ(size.width, 119 * terrain_frames_per_row + 1) << "template " << info.number;
            EXPECT_EQ(size.height, 81 * rows + 1) << "template " << info.number;
        } else if (t.creature_templates.count(info.number) != 0) {
            EXPECT_EQ(size.height, (info.icon_height + 1) * 8 + 1) << "template " << info.number;
            EXPECT_EQ(size.width, (info.icon_width + 1) * std::max(info.num_icons[0], 1) + 1);
        } else {
            const int icons = std::max(info.num_icons[0], 1);
            EXPECT_EQ(size.width, (info.icon_width + 1) * std::min(icons, sheet_icons_per_row) + 1)
                << "template " << info.number;
            EXPECT_EQ(size.height, (info.icon_height + 1) * ((icons + 9) / 10) + 1);
        }
        ++checked;
    }
    EXPECT_GT(checked, 10);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(png_size(demo / "Graphics A" / ("G" + std::to_string(1500 + 10 * k) + ".png")).width,
                  37 * 10 + 1);
}

// Every frame of the terrain sheets (ground, floors, water and lava with
// their shore pieces) stays inside its cell's diamond: what lies beyond it
// in the frame's box would show over the neighbouring cells.
TEST(PicgenSheets, TerrainFramesStayInsideTheirDiamond)
{
    const DemoTemplates t = read_demo_templates((fs::path(KELMOR_SOURCE_DIR) / "data" / "Scripts").string());
    int checked = 0;
    for (const TemplateInfo& info : t.templates) {
        if (!is_terrain_template(info))
            continue;
        const PngPixels sheet = png_pixels(sheet_file(info));
        ASSERT_GT(sheet.width, 0) << info.number;
        for (int frame = 0; frame < std::max(info.num_icons[0], 1); ++frame) {
            const int left = 1 + (frame % terrain_frames_per_row) * 119, top = 1 + (frame / terrain_frames_per_row) * 81;
            int outside = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 118; ++x) {
                    // Distance outside the diamond, in units of the half cell.
                    const double d = std::abs(x + 0.5 - 59) / 59.0 + std::abs(y + 0.5 - 40) / 40.0;
                    if (d > 1.08 && sheet.alpha(left + x, top + y) > 64)
                        ++outside;
                }
            EXPECT_EQ(outside, 0) << "template " << info.number << " frame " << frame;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// A person is picked by a click within the lowest 60 pixels of its
// sprite's screen rectangle (the frame's cell), so every standing frame of
// every person of the demo, in every facing, is drawn within them, standing
// at the cell's bottom where the footprint is.
TEST(PicgenSheets, EveryPersonStandsWithinTheLowestSixtyPixelsOfItsCell)
{
    const DemoTemplates t = read_demo_templates((fs::path(KELMOR_SOURCE_DIR) / "data" / "Scripts").string());
    int people = 0;
    for (const TemplateInfo& info : t.templates) {
        const bool beast = info.icon_width > info.icon_height || info.icon_width < 100;
        if (t.creature_templates.count(info.number) == 0 || beast)
            continue;
        ++people;
        const fs::path path = sheet_file(info);
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const int cell_h = info.icon_height + 1;
        int highest = info.icon_height, lowest = 0;
        for (int y = 0; y < cairo_image_surface_get_height(s) - 1; ++y)
            for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                if ((p >> 24) < 0x80 || (p & 0xFFFFFFu) == 0xFFFFFFu)
                    continue;
                const int in_cell = (y - 1) % cell_h;
                highest = std::min(highest, in_cell);
                lowest = std::max(lowest, in_cell);
            }
        cairo_surface_destroy(s);
        EXPECT_GE(highest, info.icon_height - 60) << info.name << ": drawn above the part a click picks";
        EXPECT_GE(lowest, info.icon_height - 12) << info.name << ": does not stand at the bottom of its cell";
    }
    EXPECT_GE(people, 12) << "the classes with their armed figures and the townsfolk";
}


// A character looks the same on the map as in its portraits: the figure of
// each class (the class's template, which the companions of that class wear
// too) is, of the four class figures, the one nearest in colour to the
// class's portrait, to its picture in the roster and to the picture of the
// companion of its class.
TEST(PicgenSheets, EachClassFigureWearsItsPortraitsColour)
{
    // The colour of a picture's opaque pixels, its brightness taken out.
    const auto tint = [](const fs::path& path, int left, int top, int right, int bottom) {
        const PngPixels p = png_pixels(path);
        EXPECT_GT(p.width, 0) << path;
        double sum[3] = {0, 0, 0};
        for (int y = std::max(top, 0); y < std::min(bottom, p.height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, p.width); ++x) {
                const uint32_t c = p.argb[static_cast<size_t>(y * p.width + x)];
                if ((c >> 24) != 0xFF)
                    continue;
                for (int k = 0; k < 3; ++k)
                    sum[k] += (c >> (16 - 8 * k)) & 0xFF;
            }
        const double total = sum[0] + sum[1] + sum[2] + 1e-9;
        return std::vector<double>{sum[0] / total, sum[1] / total, sum[2] / total};
    };
    const auto distance = [](const std::vector<double>& a, const std::vector<double>& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    constexpr int class_templates[4] = {30, 34, 38, 42};  // Blademaster, Shadowwalker, Shaman, Sorceress
    std::vector<std::vector<double>> figures;
    for (int t : class_templates)
        figures.push_back(tint(demo / "Graphics A" / ("G" + std::to_string(10 * (t + 100)) + ".png"), 0, 0, 100000,
                               100000));
    const fs::path core = demo / "Graphics Core";
    for (int cls = 0; cls < 4; ++cls) {
        // The robes: the class portrait's body, and the roster's and the
        // companion's figures below their belts.
        const std::vector<double> portraits[3] = {
            tint(core / ("G" + std::to_string(250 + cls) + ".png"), 30, 200, 154, 274),
            tint(core / ("G" + std::to_string(420 + cls) + ".png"), 50, 180, 134, 262),
            tint(core / ("G" + std::to_string(424 + cls) + ".png"), 50, 180, 134, 262)};
        for (const auto& portrait : portraits) {
            int nearest = 0;
            for (int f = 1; f < 4; ++f)
                if (distance(figures[f], portrait) < distance(figures[nearest], portrait))
                    nearest = f;
            EXPECT_EQ(nearest, cls) << "class " << cls << ": its portrait is nearest in colour to the figure of template "
                                    << class_templates[nearest];
        }
    }
}

// The icons of the sheets for things that stand on the map (wall pieces,
// trees, objects) are drawn whole inside their cells: nothing of an icon
// reaches its cell's top line, where it would show cut off flat.
TEST(PicgenSheets, StandingIconsStayBelowTheTopOfTheirCells)
{
    const DemoTemplates t = read_demo_templates((fs::path(KELMOR_SOURCE_DIR) / "data" / "Scripts").string());
    int checked = 0;
    for (const TemplateInfo& info : t.templates) {
        if (is_terrain_template(info) || t.creature_templates.count(info.number) != 0)
            continue;
        const fs::path path = sheet_file(info);
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const int icons = std::max(info.num_icons[0], 1);
        for (int i = 0; i < icons; ++i) {
            const int left = (info.icon_width + 1) * (i % sheet_icons_per_row) + 1;
            const int top = (info.icon_height + 1) * (i / sheet_icons_per_row) + 1;
            int touching = 0;
            for (int x = left; x < left + info.icon_width; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + top * stride)[x];
                touching += (p >> 24) >= 0x80 && (p & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
            }
            EXPECT_EQ(touching, 0) << info.name << " icon " << i << " is cut at the top of its cell";
        }
        cairo_surface_destroy(s);
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

// The forge's script runs the object template's sheet 1 when the forge is
// used: its frames are the forge at work (its glow frames of sheet 0,
// icons 6 to 9), not the doors at the head of the sheet.
TEST(PicgenSheets, TheForgeAtWorkShowsTheForge)
{
    const DemoTemplates t = read_demo_templates((fs::path(KELMOR_SOURCE_DIR) / "data" / "Scripts").string());
    const auto objects = std::find_if(t.templates.begin(), t.templates.end(),
                                      [](const TemplateInfo& info) { return info.name == "Objects"; });
    ASSERT_NE(objects, t.templates.end());
    ASSERT_EQ(objects->num_icons[1], 4);
    const int n = 10 * (objects->number + 100);
    const PngPixels sheet0 = png_pixels(demo / "Graphics A" / ("G" + std::to_string(n) + ".png"));
    const PngPixels sheet1 = png_pixels(demo / "Graphics A" / ("G" + std::to_string(n + 1) + ".png"));
    ASSERT_GT(sheet1.width, 0);
    const int w = objects->icon_width + 1, h = objects->icon_height + 1;
    for (int frame = 0; frame < 4; ++frame) {
        const int icon = 6 + frame;
        int differing = 0;
        for (int y = 1; y < h; ++y)
            for (int x = 1; x < w; ++x)
                differing += sheet1.argb[static_cast<size_t>(y * sheet1.width + frame * w + x)] !=
                                     sheet0.argb[static_cast<size_t>((icon / 10 * h + y) * sheet0.width +
                                                                     icon % 10 * w + x)]
                                 ? 1
                                 : 0;
        EXPECT_EQ(differing, 0) << "frame " << frame << " of the forge at work is not its glow frame " << icon;
    }
}

// A scratch folder of the test's own, removed at the end.
struct ScratchFolder {
    fs::path path;
    explicit ScratchFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("kelmor_picgen_" + name + "_" + std::to_string(getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() { fs::remove_all(path); }
};

// A PNG of w x h pixels in one colour (ARGB, not premultiplied: only opaque
// colours or full transparency), with its top left pixel pure white.
void write_test_png(const fs::path& path, int w, int h, uint32_t argb)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = x == 0 && y == 0 ? 0xFFFFFFFFu : argb;
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// An author's picture "3.png" takes icon 3's place in the item sheet, its
// pure white pixel see-through; the icons around it keep their drawn
// pictures, and the generator's list of pictured icons names the file for
// icon 3 and no item drawn there any more.
TEST(PicgenItemIcons, AnAuthorsPictureTakesItsIconsPlace)
{
    ScratchFolder icons("icons"), out("out");
    write_test_png(icons.path / "3.png", 48, 48, 0xFF1030E0u);
    std::ofstream(icons.path / "notes.txt") << "not a picture";
    AuthorIcons own;
    std::string error;
    ASSERT_TRUE(own.read(icons.path.string(), 40, 48, 48, error)) << error;

    DemoTemplates demo;
    TemplateInfo items;
    items.number = 20;
    items.name = item_template_name;
    items.icon_width = items.icon_height = 48;
    items.num_icons[0] = 40;
    demo.templates.push_back(items);
    ASSERT_TRUE(write_sheets(demo, out.path.string(), out.path.string(), own));
    const PngPixels sheet = png_pixels(out.path / "G1200.png");
    ASSERT_EQ(sheet.width, 49 * 10 + 1);
    const int left = 1 + 3 * 49, top = 1;
    EXPECT_EQ(sheet.argb[static_cast<size_t>((top + 20) * sheet.width + left + 20)], 0xFF1030E0u);
    EXPECT_EQ(sheet.alpha(left, top), 0) << "white is see-through";
    EXPECT_EQ(sheet.alpha(left + 47, top + 47), 0xFF) << "the picture fills its cell";
    EXPECT_EQ(sheet.alpha(left + 48, top + 20), 0) << "and stays inside it";
    int blue_beside = 0;
    for (int y = top; y < top + 48; ++y)
        for (int x = 1 + 2 * 49; x < 1 + 2 * 49 + 48; ++x)
            blue_beside += sheet.argb[static_cast<size_t>(y * sheet.width + x)] == 0xFF1030E0u ? 1 : 0;
    EXPECT_EQ(blue_beside, 0) << "icon 2 keeps its own picture";

    ASSERT_TRUE(write_item_icon_manifest((out.path / "item_icons.txt").string(), own));
    std::ifstream manifest(out.path / "item_icons.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(manifest, line);)
        lines.push_back(line);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3\tfile\t3.png"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2\tdrawn\tCracked Bowl"), lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("3\t", 0) == 0; }), 1);
}

// What the generator refuses in the folder of an author's item pictures,
// each with the file and what is wrong with it, so the build stops there.
TEST(PicgenItemIcons, AWrongPictureFileIsRefusedByName)
{
    struct Case {
        const char* file;
        int width, height;
        const char* says;
    };
    const Case cases[] = {
        {"ring.png", 48, 48, "ring.png: an item icon's file is named by its icon number"},
        {"07.png", 48, 48, "07.png: an item icon's file is named by its icon number"},
        {"40.png", 48, 48, "40.png: icon 40 is past the item sheet's 40 icons (0..39)"},
        {"5.png", 64, 48, "5.png: 64 x 48 pixels; an item icon is 48 x 48"},
        {"6.png", 0, 0, "6.png: not a PNG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchFolder icons("refused");
        if (c.width > 0)
            write_test_png(icons.path / c.file, c.width, c.height, 0xFF808080u);
        else
            std::ofstream(icons.path / c.file) << "plain text";
        AuthorIcons own;
        std::string error;
        EXPECT_FALSE(own.read(icons.path.string(), 40, 48, 48, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    AuthorIcons none;
    std::string error;
    EXPECT_TRUE(none.read("/nonexistent/item_icons", 40, 48, 48, error)) << "no folder: no pictures of one's own";
    EXPECT_TRUE(none.files().empty());
}

} // namespace

// The travel maps' frame runs round the picture's very edge: nothing drawn on
// the map (the river) shows outside it.
TEST(PicgenSheets, TravelMapsFramesHoldTheirRivers)
{
    const fs::path core = demo / "Graphics Core";
    for (int n = 231; n <= 233; ++n) {
        const PngPixels p = png_pixels(core / ("G" + std::to_string(n) + ".png"));
        ASSERT_EQ(p.width, 1020) << n;
        ASSERT_EQ(p.height, 760) << n;
        const uint32_t frame = p.argb[static_cast<size_t>(4 * p.width + 4)];
        int off = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const bool border = x < 3 || y < 3 || x >= p.width - 3 || y >= p.height - 3;
                if (border && p.argb[static_cast<size_t>(y * p.width + x)] != frame)
                    ++off;
            }
        EXPECT_EQ(off, 0) << "G" << n << ": border pixels not the frame's colour";
    }
}
