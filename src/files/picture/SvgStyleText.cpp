/*
 * Scans style text by plain string search instead of parsing it. nextDeclaration does the finding
 * and hands back offsets into the caller's text; propertyValue cuts out the first match and trims
 * it, and urlId takes the id out of such a value. No state is kept between calls.
 */
#include "files/picture/SvgStyleText.h"

#include <cstring>

namespace glimmerkey::files::svgstyle
{
namespace
{
/** A character that continues a property's name: ASCII letters and '-' (the reader takes any
    letter; taking fewer finds each of its names and a few more). */
bool continuesName (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || (c >= 9 && c <= 13);
}

std::string trimmed (const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace (text[begin]))
        ++begin;
    while (end > begin && isSpace (text[end - 1]))
        --end;
    return text.substr (begin, end - begin);
}
} // namespace

const char* withoutNamespace (const char* tag) noexcept
{
    const char* colon = std::strrchr (tag, ':');
    return colon != nullptr ? colon + 1 : tag;
}

bool nextDeclaration (const std::string& text, const char* property, size_t from, size_t& begin, size_t& end)
{
    const size_t length = std::strlen (property);
    for (auto at = text.find (property, from); at != std::string::npos; at = text.find (property, at + 1))
    {
        // In "stroke-width: 2; stroke: red" a search for "stroke" passes over the match at 0,
        // because '-' follows it, and takes the one at 17.
        if ((at > 0 && continuesName (text[at - 1])) || (at + length < text.size() && continuesName (text[at + length])))
            continue;
        const auto colon = text.find (':', at + length);
        // Without a ':' after this match there is none after a later one either, so the search can
        // end here.
        if (colon == std::string::npos)
            return false;
        begin = colon + 1;
        end = text.find_first_of (";}", begin);
        if (end == std::string::npos)
            end = text.size();
        return true;
    }
    return false;
}

std::string propertyValue (const char* list, const char* property, bool& found)
{
    const std::string text (list);
    size_t begin = 0, end = 0;
    found = nextDeclaration (text, property, 0, begin, end);
    return found ? trimmed (text.substr (begin, end - begin)) : std::string();
}

std::string urlId (const std::string& value)
{
    const auto text = trimmed (value);
    if (text.size() < 3 || (text[0] != 'u' && text[0] != 'U') || (text[1] != 'r' && text[1] != 'R') || (text[2] != 'l' && text[2] != 'L'))
        return {};
    const auto hash = text.find ('#');
    if (hash == std::string::npos)
        return {};
    // "url(#shade)" has '#' at 4 and the last ')' at 10, so 5 characters from 5 on give "shade".
    // Without a ')' after the '#', the rest of the text is the id.
    const auto close = text.rfind (')');
    return trimmed (text.substr (hash + 1, close == std::string::npos || close < hash ? std::string::npos : close - hash - 1));
}
} // namespace glimmerkey::files::svgstyle
