#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How the UI font sets a text at one pixel size: the lines it breaks into and the box they fill.
struct TextLines {
    std::vector<std::string> lines;
    float width = 0.0f;   // the longest line
    float height = 0.0f;  // every line, one line skip apart
    bool cut = false;     // a word had to be cut, being wider than a whole line
};

// Measures texts in the UI font without a window or a renderer, so a headless run lays its texts
// out exactly as a drawn one does. Lines break at "\n" and, given a wrap width, at the last space
// that keeps the line within it; a word longer than a whole line is cut where it must be. The
// renderer draws these very lines, so what is measured is what is seen. Results are cached.
class TextMeasure {
public:
    // wrapWidth <= 0: lines break at "\n" only.
    static TextLines Lay(std::string_view text, int pixelSize, float wrapWidth);
    // False when the font cannot be opened (it is then measured as taking no room).
    static bool Available();
    // Forgets the cached layouts and closes the fonts (another assets folder, the end of a run).
    static void Clear();
};

}  // namespace engine
