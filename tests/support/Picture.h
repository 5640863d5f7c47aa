#pragma once
// A screenshot read back for a test: its pixels as RGBA, and the share of pixels in a rectangle
// that differ by more than a little from a colour or from another picture. "A little" is a sum
// of 24 over the three channels, above the dither and blending noise of the software renderer.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

namespace gk::test {

struct Picture {
    SDL_Surface* surface = nullptr;

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }

    int width() const { return surface->w; }
    int height() const { return surface->h; }

    SDL_Color at(int x, int y) const { // image rows run downwards
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }

    // Share of pixels in the rectangle that differ from `c` by more than a little.
    double differing(int x0, int y0, int w, int h, SDL_Color c) const;
};

inline bool differs(SDL_Color p, SDL_Color q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
}

inline double Picture::differing(int x0, int y0, int w, int h, SDL_Color c) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += differs(at(x, y), c);
    return static_cast<double>(n) / (w * h);
}

// Share of pixels in the rectangle that differ by more than a little between two pictures.
inline double changed(const Picture& a, const Picture& b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += differs(a.at(x, y), b.at(x, y));
    return static_cast<double>(n) / (w * h);
}

// Reads a PNG into `out` as RGBA; false (with IMG_GetError() saying why) when it cannot.
inline bool load(const std::filesystem::path& path, Picture& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    out.surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return out.surface != nullptr;
}

} // namespace gk::test
