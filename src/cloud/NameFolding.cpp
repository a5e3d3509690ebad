/*
 * Reduces a nickname to a key under which equivalent spellings coincide, and separately tells
 * whether a name holds characters a reader would not see. Both walk the name with the same UTF-8
 * decoder and share one notion of a variation selector, but treat bad UTF-8 differently: the key
 * throws, the check answers true. The key goes from UTF-8 to UTF-16, through ICU's NFKC
 * normalization, and back.
 */
#include "cloud/NameFolding.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace cloud {
namespace {

// Variation selectors only choose a glyph form for the character before them, so names differing
// in nothing else look nearly alike.
bool IsVariationSelector(UChar32 c) {
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180D) || c == 0x180F;
}

// Calls `each` with every code point of `text`, or with a negative one where it is not UTF-8.
template <class F>
void ForEachCodePoint(std::string_view text, F&& each) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // Moves `i` on by at least one byte even over a malformed sequence, so the loop always
        // ends.
        U8_NEXT(bytes, i, length, c);
        if (!each(c)) return;
    }
}

void Check(UErrorCode status, const char* what) {
    // ICU's warnings are not failures and pass, such as the one for a result left without its
    // terminator.
    if (U_FAILURE(status)) throw std::runtime_error(std::string("nickname folding: ") + what + ": " + u_errorName(status));
}

}  // namespace

// Folds compatibility forms but not case: a full-width "Ａ" gives the key "A", while "a" and "A"
// stay apart.
std::string NicknameKey(std::string_view name) {
    std::vector<UChar> text;
    // Enough for any name, as UTF-16 never needs more units than UTF-8 needs bytes.
    text.reserve(name.size());
    ForEachCodePoint(name, [&](UChar32 c) {
        if (c < 0) throw std::invalid_argument("nickname folding: the name is not UTF-8");
        if (IsVariationSelector(c)) return true;
        if (U16_LENGTH(c) == 1) {
            text.push_back(static_cast<UChar>(c));
        } else {
            text.push_back(U16_LEAD(c));
            text.push_back(U16_TRAIL(c));
        }
        return true;
    });
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
    Check(status, "NFKC");
    const auto size = static_cast<std::int32_t>(text.size());
    // A first pass without a buffer only measures. It reports an overflow, which must be cleared
    // because ICU calls do nothing when handed a failed status.
    std::int32_t folded = unorm2_normalize(nfkc, text.data(), size, nullptr, 0, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) status = U_ZERO_ERROR;
    Check(status, "normalize");
    // The extra unit holds the terminator and keeps the buffer non-empty for an empty name.
    std::vector<UChar> normal(static_cast<std::size_t>(folded) + 1);
    folded = unorm2_normalize(nfkc, text.data(), size, normal.data(), static_cast<std::int32_t>(normal.size()), &status);
    Check(status, "normalize");

    std::int32_t bytes = 0;
    u_strToUTF8(nullptr, 0, &bytes, normal.data(), folded, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) status = U_ZERO_ERROR;
    Check(status, "UTF-8");
    std::string out(static_cast<std::size_t>(bytes) + 1, '\0');
    u_strToUTF8(out.data(), static_cast<std::int32_t>(out.size()), &bytes, normal.data(), folded, &status);
    Check(status, "UTF-8");
    // Cuts off the terminator's byte, which would otherwise become part of the key.
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

bool HasHiddenCharacters(std::string_view name) {
    bool hidden = false;
    bool first = true;
    ForEachCodePoint(name, [&](UChar32 c) {
        if (c < 0) {
            // Selectors are tested before the properties below, since they are default-ignorable
            // themselves and would be refused even after a character they modify, as in U+2764
            // U+FE0F.
            hidden = true;
        } else if (IsVariationSelector(c)) {
            hidden = first;  // one that selects nothing
        } else {
            const auto type = u_charType(c);
            // The general category alone is not enough: the Hangul filler U+3164 counts as a
            // letter and is caught only as default-ignorable. The zero-width joiner is a format
            // character, so joined emoji are refused too.
            hidden = type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
                     type == U_PARAGRAPH_SEPARATOR || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) ||
                     u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
        }
        first = false;
        // Stopping at the first hit keeps the verdict, which the next character would overwrite.
        return !hidden;
    });
    return hidden;
}

}  // namespace cloud
