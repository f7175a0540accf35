#include "processor/state/StateTextScan.h"

#include "model/sequence/ForkJoin.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace glimmerkey::processor::state::textScan
{
namespace
{
/** Part i of n runs from cut (i) to cut (i + 1): even shares of the text. */
std::size_t evenCut (std::size_t i, std::size_t parts, std::size_t size)
{
    return i == parts ? size : size / parts * i;
}

bool isContinuationByte (char c)
{
    return ((unsigned char) c & 0xc0) == 0x80;
}
} // namespace

std::size_t partsFor (std::size_t size)
{
    constexpr std::size_t minPart = std::size_t (1) << 20;
    const auto threads = (std::size_t) model::ForkJoin::shared().helpers() + 1;
    return std::max<std::size_t> (1, std::min (threads, size / minPart));
}

std::size_t lengthBeforeZero (const char* text, std::size_t size, std::size_t parts)
{
    if (parts <= 1 || size < parts)
    {
        const auto* zero = static_cast<const char*> (std::memchr (text, 0, size));
        return zero != nullptr ? (std::size_t) (zero - text) : size;
    }
    std::vector<std::size_t> found (parts, size);
    model::ForkJoin::shared().run (parts, [&] (std::size_t i) {
        const auto from = evenCut (i, parts, size), to = evenCut (i + 1, parts, size);
        if (const auto* zero = static_cast<const char*> (std::memchr (text + from, 0, to - from)))
            found[i] = (std::size_t) (zero - text);
    });
    return *std::min_element (found.begin(), found.end());
}

bool isValidUtf8 (const char* text, std::size_t size, std::size_t parts)
{
    if (parts <= 1 || size < parts)
        return platform::Utf8Text::isValid (text, text + size);

    // A cut moved on past continuation bytes lies where a character starts in any well-formed
    // text: the whole is well-formed exactly when every part is.
    std::vector<std::size_t> cuts (parts + 1);
    for (std::size_t i = 0; i <= parts; ++i)
    {
        auto cut = std::max (evenCut (i, parts, size), i == 0 ? 0 : cuts[i - 1]);
        while (i != 0 && cut < size && isContinuationByte (text[cut]))
            ++cut;
        cuts[i] = cut;
    }
    std::vector<char> valid (parts, 0);
    model::ForkJoin::shared().run (parts, [&] (std::size_t i) {
        valid[i] = platform::Utf8Text::isValid (text + cuts[i], text + cuts[i + 1]) ? 1 : 0;
    });
    return std::all_of (valid.begin(), valid.end(), [] (char v) { return v != 0; });
}

const char* findFirst (const char* text, std::size_t size, std::string_view needle, std::size_t parts)
{
    if (parts <= 1 || size < parts || size < needle.size())
        return static_cast<const char*> (::memmem (text, size, needle.data(), needle.size()));

    // Each part is searched for occurrences that start in it, so it reaches into the next by the
    // needle's length less one.
    std::vector<const char*> found (parts, nullptr);
    model::ForkJoin::shared().run (parts, [&] (std::size_t i) {
        const auto from = evenCut (i, parts, size);
        const auto to = std::min (size, evenCut (i + 1, parts, size) + needle.size() - 1);
        found[i] = static_cast<const char*> (::memmem (text + from, to - from, needle.data(), needle.size()));
    });
    for (const auto* at : found)
        if (at != nullptr)
            return at;
    return nullptr;
}
} // namespace glimmerkey::processor::state::textScan
