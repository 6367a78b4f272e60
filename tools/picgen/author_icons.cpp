/*
 * Loads an author's item icons from a folder of PNG files named by icon number. It checks each
 * file's name, range, uniqueness and size, and keeps every accepted picture as a cairo surface
 * keyed by its icon. read fills the map in sorted file order and stops at the first bad file,
 * keeping the icons accepted before it. picture and files only look the map up. The class owns
 * every surface and destroys them all in its destructor.
 */
#include "author_icons.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// The icon a file name gives: "<number>.png", the number written plainly
// (no sign, no leading zero); -1 for any other name.
int icon_of_name(const std::string& stem)
{
    // At most four digits, so stoi cannot overflow: "0" and "30" pass, while "030" and "12345"
    // give -1.
    if (stem.empty() || stem.size() > 4 || (stem.size() > 1 && stem[0] == '0'))
        return -1;
    for (char c : stem)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
    return std::stoi(stem);
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The picture as a 32-bit surface with alpha, its pure white opaque pixels
// made see-through; nullptr when the file is not a PNG cairo can read.
cairo_surface_t* read_picture(const std::string& path)
{
    cairo_surface_t* file = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(file) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(file);
        return nullptr;
    }
    const int w = cairo_image_surface_get_width(file), h = cairo_image_surface_get_height(file);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, file, 0, 0);
    // SOURCE copies the file's pixels as they are, alpha included, into an ARGB32 surface,
    // whatever format the PNG was read in.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(file);
    // Flushing before writing the pixels directly, and marking dirty after, keeps cairo in step
    // with the change.
    cairo_surface_flush(out);
    unsigned char* data = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    // In cairo's premultiplied ARGB32, 0xFFFFFFFF is only opaque pure white; setting it to 0 makes
    // that pixel fully transparent.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] == 0xFFFFFFFFu)
                row[x] = 0;
    }
    cairo_surface_mark_dirty(out);
    return out;
}

} // namespace

AuthorIcons::~AuthorIcons()
{
    for (auto& [icon, entry] : icons_)
        cairo_surface_destroy(entry.surface);
}

bool AuthorIcons::read(const std::string& folder, int icon_count, int width, int height, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing folder, or one whose check itself fails, gives no icons and success.
    if (!fs::is_directory(folder, ec))
        return true;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && lower(entry.path().extension().string()) == ".png")
            files.push_back(entry.path());
    if (ec) {
        error = folder + ": can't read the folder";
        return false;
    }
    // Sorting fixes the order files are checked in, so a folder reports the same first error each
    // run; 30.png and 30.PNG share the stem 30, so whichever comes second is reported as a
    // duplicate.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const int icon = icon_of_name(path.stem().string());
        if (icon < 0) {
            error = path.string() + ": an item icon's file is named by its icon number, such as 30.png";
            return false;
        }
        if (icon >= icon_count) {
            error = path.string() + ": icon " + std::to_string(icon) + " is past the item sheet's " +
                    std::to_string(icon_count) + " icons (0.." + std::to_string(icon_count - 1) +
                    "); raise tmp_num_icons 0 of the \"Items\" template to hold it";
            return false;
        }
        if (icons_.count(icon) != 0) {
            error = path.string() + ": icon " + std::to_string(icon) + " has a picture already (" +
                    icons_[icon].file + ")";
            return false;
        }
        cairo_surface_t* picture = read_picture(path.string());
        if (picture == nullptr) {
            error = path.string() + ": not a PNG picture";
            return false;
        }
        const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        if (w != width || h != height) {
            // The surface is not yet in the map, so it is destroyed here before failing.
            cairo_surface_destroy(picture);
            error = path.string() + ": " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels; an item icon is " + std::to_string(width) + " x " + std::to_string(height);
            return false;
        }
        // From here the map owns the surface and the destructor frees it.
        icons_[icon] = Entry{path.filename().string(), picture};
    }
    return true;
}

cairo_surface_t* AuthorIcons::picture(int icon) const
{
    const auto it = icons_.find(icon);
    return it == icons_.end() ? nullptr : it->second.surface;
}

std::map<int, std::string> AuthorIcons::files() const
{
    std::map<int, std::string> out;
    for (const auto& [icon, entry] : icons_)
        out[icon] = entry.file;
    return out;
}
