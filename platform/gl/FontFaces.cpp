/*
 * Keeps font bytes and the fonts opened from them in two maps joined by face number. An open font
 * goes on reading from its string in files_, so clear() and add() close fonts before they drop or
 * replace the bytes. A use counter stamps each font handed out, and the lowest stamp is closed
 * first when room is needed.
 */
#include "platform/gl/FontFaces.h"

#include "engine/Files.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace gk {

FontFaces::~FontFaces() { clear(); }

void FontFaces::clear() {
    for (auto& [key, open] : open_) TTF_CloseFont(open.font);
    open_.clear();
    files_.clear();
}

bool FontFaces::add(int face, const std::string& path, std::string& error) {
    std::string bytes, why;
    if (readRegularFile(path, kMaxFontFileBytes, bytes, why) != FileRead::Ok) {
        error = "font " + path + " " + why;
        return false;
    }
    // A failed read has returned by now, so it leaves the face's earlier file and open sizes
    // usable.
    for (auto it = open_.begin(); it != open_.end();) {
        if (it->first.first != face) {
            ++it;
            continue;
        }
        TTF_CloseFont(it->second.font);
        it = open_.erase(it);
    }
    files_[face] = std::move(bytes);
    return true;
}

TTF_Font* FontFaces::font(int face, int pixelSize) {
    auto file = files_.find(face);
    if (file == files_.end()) return nullptr;
    auto it = open_.find({face, pixelSize});
    if (it != open_.end()) {
        it->second.lastUsed = ++uses_;
        return it->second.font;
    }
    const std::string& bytes = file->second;
    // Every size reads the same bytes through a stream of its own, freed with the font.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return nullptr;
    // The 1 gives the stream to SDL_ttf, which frees it on failure too.
    TTF_Font* f = TTF_OpenFontRW(stream, 1, pixelSize);
    if (!f) return nullptr;
    // Room is made only after a successful open, so a size that fails costs no kept one.
    if (open_.size() >= kMaxOpenSizes) closeLeastUsed();
    open_[{face, pixelSize}] = Open{f, ++uses_};
    return f;
}

void FontFaces::closeLeastUsed() {
    auto oldest = open_.begin();
    for (auto it = open_.begin(); it != open_.end(); ++it)
        if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    if (oldest == open_.end()) return;
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
}

} // namespace gk
