/*
 * Turns strings into GL textures and keeps them in an ordered map keyed by text, pixel size, wrap
 * width, alignment column and face. init starts SDL_ttf and picks the font files; until it
 * succeeds, ready() is false and get returns null. On a miss get has render draw the text, and on
 * each request it stamps the entry with the frame. sweep and keepOnlyDrawnIn free entries by that
 * stamp. Rendering, freeing and destruction all call GL, so the context must be current for them.
 */
#include "platform/gl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace gk {

namespace {

constexpr int kKeepFrames = 180; // about three seconds at 60 frames per second
// Swept every frame, a text last drawn in frame L goes somewhere between L + 181 and L + 240,
// depending on where the sweeps fall.
constexpr int kSweepEvery = 60;
constexpr int kMaxPixelSize = 512;

} // namespace

const std::vector<std::string>& fontSearchPaths() {
    static const std::vector<std::string> paths = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", // Debian, Ubuntu
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",          // Fedora
        "/usr/share/fonts/TTF/DejaVuSans.ttf",             // Arch
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
        "/usr/X11R6/lib/X11/fonts/TTF/DejaVuSans.ttf",
        "/Library/Fonts/DejaVuSans.ttf",
        "fonts/DejaVuSans.ttf", // beside the game's data
    };
    return paths;
}

const std::vector<std::string>& handwritingSearchPaths() {
    static const std::vector<std::string> paths = {
        "/usr/share/fonts/truetype/fifthhorseman/dkg.ttf", // Debian, Ubuntu
        "fonts/dkg.ttf",                                   // beside the game's data
    };
    return paths;
}

std::string findFont(const std::string& preferred) {
    // With an error_code the file tests answer false on an unreadable path instead of throwing.
    std::error_code ec;
    // A font asked for by name is that font or none: silently using another would hide the typo.
    if (!preferred.empty()) return std::filesystem::is_regular_file(preferred, ec) ? preferred : std::string();
    for (const std::string& path : fontSearchPaths()) {
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) {
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    }
    // Members are destroyed only after this body, when SDL_ttf would already be shut down, and a
    // font must be closed before TTF_Quit.
    faces_.clear();
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::init(const std::string& fontPath, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError() + "; texts are not drawn";
        return false;
    }
    // Set as soon as TTF_Init succeeds, so the destructor balances it even when a later step
    // fails.
    ttfStarted_ = true;
    std::string path = findFont(fontPath);
    if (path.empty()) {
        error = fontPath.empty() ? "font DejaVu Sans not found (install fonts-dejavu-core); texts are not drawn"
                                 : "font " + fontPath + " not found; texts are not drawn";
        return false;
    }
    if (!faces_.add(0, path, error)) {
        error += "; texts are not drawn";
        return false;
    }
    fontPath_ = path;
    std::error_code ec;
    std::string ignored;
    // The handwriting face is optional: the first file that exists and is accepted wins, and a
    // failure is not reported.
    for (const std::string& p : handwritingSearchPaths())
        if (handwritingPath_.empty() && std::filesystem::is_regular_file(p, ec) && faces_.add(1, p, ignored))
            handwritingPath_ = p;
    // A trial opening at 24 pixels reports an unusable file here, once; clearing fontPath_ then
    // turns ready() false again.
    if (!font(24)) {
        error = "cannot open font " + path + ": " + TTF_GetError() + "; texts are not drawn";
        fontPath_.clear();
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(int pixelSize, int face) {
    if (face == 1 && handwritingPath_.empty()) face = 0;
    return faces_.font(face, pixelSize);
}

const TextCache::Entry* TextCache::get(std::string_view text, int pixelSize, int wrapWidth, int column, int frame,
                                       bool handwriting) {
    if (!ready()) return nullptr;
    // rendered_ counts one frame's misses, and the first get of a new frame restarts it.
    if (frame != renderedFrame_) {
        renderedFrame_ = frame;
        rendered_ = 0;
    }
    // Clamped before the look-up, so sizes 600 and 512 share one entry, as do wrap widths -5 and
    // 0.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    const int face = handwriting ? 1 : 0;
    // KeyView compares without building a std::string, so a hit copies no text.
    auto it = entries_.find(KeyView{text, pixelSize, wrapWidth, column, face});
    if (it == entries_.end()) {
        std::string owned(text);
        Entry entry = render(owned, pixelSize, wrapWidth, column, face);
        // A failed render is stored too, with texture 0, so it is not tried again every frame.
        it = entries_.emplace(Key{std::move(owned), pixelSize, wrapWidth, column, face}, entry).first;
        ++rendered_;
    }
    it->second.lastUsed = frame;
    // Map nodes stay put, so the pointer holds until a sweep frees the entry.
    return it->second.texture ? &it->second : nullptr;
}

TextCache::Entry TextCache::render(const std::string& text, int pixelSize, int wrapWidth, int column, int face) {
    TTF_Font* f = font(pixelSize, face);
    if (!f || text.empty()) return {};
    int width = 0, height = 0;
    TTF_SizeUTF8(f, text.c_str(), &width, &height);
    // The plain renderer does not break lines, so a newline also takes the wrapped path, where
    // width 0 breaks at newlines only.
    bool wrap = text.find('\n') != std::string::npos || (wrapWidth > 0 && width > wrapWidth);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* glyphs = nullptr;
    if (wrap) {
        // Alignment is a setting of the font, not an argument of the render call, so it is set
        // each time.
        TTF_SetFontWrappedAlign(f, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                 : TTF_WRAPPED_ALIGN_RIGHT);
        glyphs = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth));
    } else {
        glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!glyphs) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return {};
    Entry entry;
    entry.width = rgba->w;
    entry.height = rgba->h;
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The pitch is in bytes and may include padding; GL wants pixels, so 416 bytes become 104. It
    // is reset after the upload because the setting is global and would skew later ones.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return entry;
}

void TextCache::sweep(int frame) {
    if (frame - lastSweep_ < kSweepEvery) return;
    lastSweep_ = frame;
    freeUnusedSince(frame - kKeepFrames);
}

void TextCache::keepOnlyDrawnIn(int frame) { freeUnusedSince(frame); }

void TextCache::freeUnusedSince(int frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry drawn in `frame` itself stays; only older stamps are freed.
        if (it->second.lastUsed >= frame) {
            ++it;
            continue;
        }
        if (it->second.texture) glDeleteTextures(1, &it->second.texture);
        it = entries_.erase(it);
    }
}

} // namespace gk
