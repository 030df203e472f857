/*
 * Looks characters up in two tables of character-drawn glyphs and stamps them on the canvas
 * through PixelCanvas::pattern. Designators advance by each glyph's own width plus one blank
 * column, and measuring and drawing use the same table, so both agree on the width. A winding
 * number is a single glyph from the second table.
 */
#include "DesignatorFont.h"

#include "CircuitPalette.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

// '#' black, '+' dark grey, '-' light grey.
struct Glyph {
    char character;
    // Rows of one glyph must be equally long, because the first one alone gives the width.
    std::array<std::string_view, 5> rows;
};

constexpr Glyph designatorGlyphs[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "-#.#-", ".+#+.", "..#.."}},
    {'R', {"###-", "#..#", "###+", "#.#-", "#..#"}},
    {'C', {"-##+", "#..-", "#...", "#..-", "-##+"}},
    {'D', {"###-", "#..#", "#..#", "#..#", "###-"}},
    {'L', {"#...", "#...", "#...", "#...", "####"}},
    {'G', {"-##+", "#..-", "#.##", "#..#", "-###"}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}},
    {'1', {".#.", "+#.", ".#.", ".#.", "###"}},
    {'2', {"##-", "..#", "-#+", "#..", "###"}},
    {'3', {"##-", "..#", ".#+", "..#", "##-"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##-", "..#", "##-"}},
    {'l', {"#", "#", "#", "#", "#"}},
    {'o', {"...", "...", "-#-", "#.#", "-#-"}},
    {'a', {"...", "...", "-##", "#.#", "-##"}},
    {'d', {"..#", "..#", "-##", "#.#", "-##"}},
};

struct Numeral {
    char character;
    std::array<std::string_view, 7> rows;
};

constexpr Numeral windingNumerals[] = {
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    {'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
};

template <typename Table> const auto& find(const Table& table, char character) {
    for (const auto& entry : table)
        if (entry.character == character)
            return entry;
    // An unknown character is an error, not a blank. In drawDesignator the glyphs before it are
    // already on the canvas when this is thrown.
    throw std::invalid_argument(std::string("no pixel glyph for '") + character + "'");
}

} // namespace

int designatorWidth(std::string_view text) {
    int width = 0;
    for (char character : text)
        width += static_cast<int>(find(designatorGlyphs, character).rows[0].size()) + 1;
    // Takes off the gap counted after the last glyph: "VT1" gives 6 + 6 + 4 - 1 = 15. Empty text
    // has no gap to remove.
    return text.empty() ? 0 : width - 1;
}

int drawDesignator(PixelCanvas& canvas, int x, int y, std::string_view text) {
    int left = x;
    for (char character : text) {
        const Glyph& glyph = find(designatorGlyphs, character);
        canvas.pattern(left, y, glyph.rows, "#+-", {Black, DarkGrey, LightGrey});
        left += static_cast<int>(glyph.rows[0].size()) + 1;
    }
    // left already includes the gap after the last glyph, so the width is measured afresh.
    return designatorWidth(text);
}

void drawWindingNumber(PixelCanvas& canvas, int x, int y, char digit) {
    canvas.pattern(x, y, find(windingNumerals, digit).rows, "#", {Red});
}
