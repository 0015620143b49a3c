// Pages rendered to PNG (pdftoppm) compared with golden images: the share
// of pixels whose grey differs by more than a fifth of the scale, so that
// a renderer's smoothing of edges passes and a missing or moved word does
// not.  KW_UPDATE_GOLDEN=1 in the environment writes the golden image anew.
#pragma once
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/command_output.h"

struct GreyImage {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

inline bool read_png(const std::string& path, GreyImage* img) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_GRAY;
    img->width = png.width;
    img->height = png.height;
    img->pixels.resize(PNG_IMAGE_SIZE(png));
    bool ok = png_image_finish_read(&png, nullptr, img->pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

// Page `page` of a PDF in grey at `dpi`, as `png` (a path without ".png").
inline GreyImage render_page(const std::string& pdf, int page, int dpi, const std::string& png) {
    std::string p = std::to_string(page);
    command_output("pdftoppm -q -f " + p + " -l " + p + " -r " + std::to_string(dpi) +
                   " -gray -png -singlefile '" + pdf + "' '" + png + "'");
    GreyImage img;
    read_png(png + ".png", &img);
    return img;
}

inline double image_difference(const GreyImage& a, const GreyImage& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1;
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) n += std::abs(a.pixels[i] - b.pixels[i]) > 51;
    return double(n) / double(a.pixels.size());
}

// The golden image at `golden`, written from `rendered` (a PNG file) first
// when KW_UPDATE_GOLDEN is set.
inline GreyImage golden_image(const std::string& golden, const std::string& rendered) {
    if (std::getenv("KW_UPDATE_GOLDEN"))
        std::filesystem::copy_file(rendered, golden,
                                   std::filesystem::copy_options::overwrite_existing);
    GreyImage img;
    read_png(golden, &img);
    return img;
}
