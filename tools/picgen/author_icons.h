// Item pictures a world author brings: PNG files in a folder of the data,
// each named by the icon it fills ("30.png" is icon 30 of the item sheet),
// painted into that icon's cell in place of the drawn picture.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

class AuthorIcons {
public:
    AuthorIcons() = default;
    ~AuthorIcons();
    AuthorIcons(const AuthorIcons&) = delete;
    AuthorIcons& operator=(const AuthorIcons&) = delete;

    // Reads every "<icon>.png" of the folder (a folder that does not exist
    // holds none; files of other kinds are left alone). Each must be a PNG
    // of width x height pixels for an icon below icon_count; otherwise false,
    // with `error` saying which file and what is wrong. Transparent pixels
    // and pure white ones (the colour the game keys out of its pictures) are
    // see-through.
    bool read(const std::string& folder, int icon_count, int width, int height, std::string& error);

    // The author's picture of the icon, or nullptr when it has none.
    cairo_surface_t* picture(int icon) const;
    // The icons that have a picture of the author's, in order.
    std::map<int, std::string> files() const;

private:
    struct Entry {
        std::string file;
        cairo_surface_t* surface = nullptr;
    };
    std::map<int, Entry> icons_;
};
