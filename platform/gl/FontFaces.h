#pragma once
// The font faces texts are drawn in, each file read once into memory and closed, and each face
// opened at the pixel sizes asked for. Sizes are kept for reuse up to a bound: the least recently
// used one is closed to make room, so resizing the window through hundreds of sizes keeps neither
// descriptors nor FreeType's per-size memory.

#include <cstddef>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace gk {

class FontFaces {
public:
    static constexpr std::size_t kMaxFontFileBytes = 64u << 20; // a font file larger is refused
    static constexpr std::size_t kMaxOpenSizes = 12;            // sizes kept open, all faces together

    FontFaces() = default;
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // Reads the file of `face` into memory. False with `error` when it cannot be read.
    bool add(int face, const std::string& path, std::string& error);
    bool has(int face) const { return files_.count(face) != 0; }

    // The face at `pixelSize`, opened when not kept; null when the face is unknown or the size
    // cannot be opened. Valid until the next call.
    TTF_Font* font(int face, int pixelSize);

    std::size_t openSizes() const { return open_.size(); }
    // Closes every size and forgets the files (before the font library shuts down).
    void clear();

private:
    struct Open {
        TTF_Font* font = nullptr;
        unsigned long lastUsed = 0; // use counter
    };
    void closeLeastUsed();

    std::map<int, std::string> files_;         // face -> the font file's bytes
    std::map<std::pair<int, int>, Open> open_; // (face, pixel size)
    unsigned long uses_ = 0;
};

} // namespace gk
