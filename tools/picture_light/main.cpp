// Prints what each picture shows, as a player would judge it: the share of its pixels at white
// and its mean luminance, both in per cent of the picture.
//   picture_light A.png [B.png ...]     one line per picture
//   picture_light DIR                   every PNG in DIR, in name order
// Exits 1 when a picture cannot be read, naming it; the others are still measured.

#include "platform/gl/Exposure.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> picturesIn(const std::vector<std::string>& args) {
    std::vector<fs::path> out;
    for (const std::string& a : args) {
        std::error_code error;
        if (!fs::is_directory(a, error)) {
            out.emplace_back(a);
            continue;
        }
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(a, error))
            if (entry.path().extension() == ".png") found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

bool measure(const fs::path& path, gk::PictureLight& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return false;
    out = gk::pictureLight(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture_light PICTURE.png|DIR ...\n");
        return 2;
    }
    std::vector<fs::path> pictures = picturesIn(std::vector<std::string>(argv + 1, argv + argc));
    int failed = 0;
    std::printf("%-28s %8s %8s\n", "picture", "white %", "mean %");
    for (const fs::path& p : pictures) {
        gk::PictureLight light;
        if (!measure(p, light)) {
            std::fprintf(stderr, "picture_light: cannot read %s: %s\n", p.c_str(), IMG_GetError());
            ++failed;
            continue;
        }
        std::printf("%-28s %8.2f %8.1f\n", p.stem().c_str(), light.whiteShare * 100.0, light.meanLuminance * 100.0);
    }
    return failed ? 1 : 0;
}
