#pragma once
// Texts rendered with SDL_ttf into textures, kept while they are drawn so a steady text costs a
// look-up per frame. Glyphs are white; the UI shader tints them. Entries not drawn for a few
// seconds are freed, so a text that changes every frame (a timer) does not pile up.

#include "platform/gl/FontFaces.h"
#include "platform/gl/Textures.h"

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace gk {

// Where DejaVu Sans lives on common systems; the first that exists is used.
const std::vector<std::string>& fontSearchPaths();
// Where the game's handwriting lives (Debian's fonts-dkg-handwriting).
const std::vector<std::string>& handwritingSearchPaths();
// `preferred` when not empty (and nothing else), else the first search path that exists; an
// empty string when there is none.
std::string findFont(const std::string& preferred);

class TextCache {
public:
    struct Entry {
        GLuint texture = 0; // 0: nothing to draw (an empty text)
        int width = 0;      // pixels
        int height = 0;     // pixels
        int lastUsed = 0;   // frame
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when no font file can be found or opened; texts are then skipped.
    bool init(const std::string& fontPath, std::string& error);
    bool ready() const { return !fontPath_.empty(); }

    // `wrapWidth` > 0 wraps lines longer than it (pixels); `column` 0, 1, 2 aligns wrapped lines
    // left, centre, right; `handwriting` draws it in the handwriting face (the print face when
    // that font is not installed). Null when nothing can be drawn.
    const Entry* get(std::string_view text, int pixelSize, int wrapWidth, int column, int frame,
                     bool handwriting = false);
    bool hasHandwriting() const { return !handwritingPath_.empty(); }
    void sweep(int frame);
    // Frees every text not drawn in `frame` (after a change of the window's size, the old size's
    // texts are never drawn again; keeping them three seconds would hold every size of a drag).
    void keepOnlyDrawnIn(int frame);

    size_t size() const { return entries_.size(); }
    int renderedIn(int frame) const { return renderedFrame_ == frame ? rendered_ : 0; }

private:
    struct Key {
        std::string text;
        int size;
        int wrap;
        int column;
        int face; // 0 print, 1 handwriting
    };
    struct KeyView {
        std::string_view text;
        int size;
        int wrap;
        int column;
        int face;
    };
    struct Less {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            if (a.face != b.face) return a.face < b.face;
            if (a.size != b.size) return a.size < b.size;
            if (a.wrap != b.wrap) return a.wrap < b.wrap;
            if (a.column != b.column) return a.column < b.column;
            return std::string_view(a.text) < std::string_view(b.text);
        }
    };

    TTF_Font* font(int pixelSize, int face = 0);
    void freeUnusedSince(int frame); // frees the texts last drawn before `frame`
    Entry render(const std::string& text, int pixelSize, int wrapWidth, int column, int face);

    std::string fontPath_;
    std::string handwritingPath_; // "" when not installed: handwriting falls back to print
    bool ttfStarted_ = false;
    FontFaces faces_; // 0 print, 1 handwriting
    std::map<Key, Entry, Less> entries_;
    int rendered_ = 0;
    int renderedFrame_ = 0;
    int lastSweep_ = 0;
};

} // namespace gk
