// picgen: draws the demo world's pictures.
//
//     picgen <scripts folder> <data folder> [<item icons folder>]
//
// Writes the interface pictures and font picture 290 (with its metric tables
// "Font290.dat") into "<data folder>/Graphics Core", and the sheets of the
// graphic templates the scenario data scripts define into "Graphics A" and
// "Graphics B", all as PNG, the item sheet with the author's own pictures of
// the item icons folder ("30.png" for icon 30); and "item_icons.txt" beside
// the data folder: which icons of the item sheet have a picture of their own.
#include <cstdio>
#include <filesystem>
#include <string>

#include "campaign_pictures.h"
#include "font_picture.h"
#include "hud_pictures.h"
#include "icon_pictures.h"
#include "interface_pictures.h"
#include "loading_pictures.h"
#include "menu_pictures.h"
#include "screen_pictures.h"
#include "sheets.h"
#include "templates.h"
#include "terrain_pictures.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: picgen <scripts folder> <data folder> [<item icons folder>]\n");
        return 2;
    }
    const std::filesystem::path data = argv[2];
    const std::string core = (data / "Graphics Core").string();
    const std::string folder_a = (data / "Graphics A").string();
    const std::string folder_b = (data / "Graphics B").string();
    std::error_code ec;
    for (const std::string& folder : {core, folder_a, folder_b}) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "picgen: can't make %s\n", folder.c_str());
            return 1;
        }
    }
    if (!write_interface_pictures(core)) {
        std::fprintf(stderr, "picgen: can't write the interface pictures into %s\n", core.c_str());
        return 1;
    }
    if (!write_loading_pictures(core)) {
        std::fprintf(stderr, "picgen: can't write the loading pictures into %s\n", core.c_str());
        return 1;
    }
    if (!write_campaign_pictures(core)) {
        std::fprintf(stderr, "picgen: can't write the title and story pictures into %s\n", core.c_str());
        return 1;
    }
    if (!write_hud_pictures(core)) {
        std::fprintf(stderr, "picgen: can't write the inventory and roster pictures into %s\n", core.c_str());
        return 1;
    }
    if (!write_screen_pictures(core)) {
        std::fprintf(stderr, "picgen: can't write the screens' pictures into %s\n", core.c_str());
        return 1;
    }
    if (!write_menu_pictures(core)) {
        std::fprintf(stderr, "picgen: can't write the game menu picture into %s\n", core.c_str());
        return 1;
    }
    if (!write_font_picture(core + "/G290.png", core + "/Font290.dat")) {
        std::fprintf(stderr, "picgen: can't write the font picture into %s\n", core.c_str());
        return 1;
    }
    DemoTemplates demo;
    try {
        demo = read_demo_templates(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picgen: can't read the scripts in %s: %s\n", argv[1], e.what());
        return 1;
    }
    if (demo.templates.empty()) {
        std::fprintf(stderr, "picgen: no graphic templates in %s\n", argv[1]);
        return 1;
    }
    AuthorIcons item_icons;
    for (const TemplateInfo& t : demo.templates) {
        std::string error;
        if (argc == 4 && t.name == item_template_name &&
            !item_icons.read(argv[3], t.num_icons[0], t.icon_width, t.icon_height, error)) {
            std::fprintf(stderr, "picgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!write_sheets(demo, folder_a, folder_b, item_icons)) {
        std::fprintf(stderr, "picgen: can't write the sheets\n");
        return 1;
    }
    if (!write_terrain_pictures(demo, core, folder_a, folder_b)) {
        std::fprintf(stderr, "picgen: can't write the terrain pictures\n");
        return 1;
    }
    // Which icons of the item sheet have a picture of their own, beside the
    // data folder (the tests compare it with the items' icon numbers).
    const std::string manifest = (data.parent_path() / "item_icons.txt").string();
    if (!write_item_icon_manifest(manifest, item_icons)) {
        std::fprintf(stderr, "picgen: can't write %s\n", manifest.c_str());
        return 1;
    }
    return 0;
}
