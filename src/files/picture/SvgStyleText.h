#pragma once

#include <string>

namespace glimmerkey::files::svgstyle
{
// How the library's SVG reader finds a property in a style list ("fill: red; stroke: #000") and
// a part in a url ("url(#shade)"), for the checks that count what reading a picture costs it.
// A name counts where neither a letter nor '-' touches it; its value runs from the next ':' to
// the next ';' (or the end of a style-sheet block).

/** The tag after any namespace prefix. */
const char* withoutNamespace (const char* tag) noexcept;

/** The value the reader finds for `property` in `list` (trimmed); `found` says whether it
    names the property at all. */
std::string propertyValue (const char* list, const char* property, bool& found);

/** The id a url value refers to ("url(#a)" gives "a"), or empty when it is no url. */
std::string urlId (const std::string& value);

/** `text` (a style list or a style sheet) with the value of every declaration of `property`
    given to `replace` (the value as written) and replaced by what it returns. */
template <typename Replace>
std::string replaceDeclarations (const std::string& text, const char* property, Replace&& replace);

/** Where the next declaration of `property` in `text` from `from` has its value: [begin, end)
    past the ':' and up to the ';' or '}' after it. False when there is none. */
bool nextDeclaration (const std::string& text, const char* property, size_t from, size_t& begin, size_t& end);

template <typename Replace>
std::string replaceDeclarations (const std::string& text, const char* property, Replace&& replace)
{
    std::string result;
    size_t copied = 0, begin = 0, end = 0;
    for (size_t from = 0; nextDeclaration (text, property, from, begin, end); from = end)
    {
        result.append (text, copied, begin - copied);
        result += replace (text.substr (begin, end - begin));
        copied = end;
    }
    if (copied == 0)
        return text;
    result.append (text, copied, std::string::npos);
    return result;
}
} // namespace glimmerkey::files::svgstyle
