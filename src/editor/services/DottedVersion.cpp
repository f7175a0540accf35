#include "editor/services/DottedVersion.h"

#include <climits>

namespace glimmerkey::editor
{
namespace
{
/** atoi's reading, saturated: "99999999999" is INT_MAX rather than undefined. */
int versionFieldValue (const juce::String& field)
{
    auto p = field.getCharPointer();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        value = value * 10 + (*p - '0');
        if (value > (long long) INT_MAX + 1)
            value = (long long) INT_MAX + 1;
    }
    if (negative)
        return (int) juce::jmax ((long long) INT_MIN, -value);
    return (int) juce::jmin ((long long) INT_MAX, value);
}
} // namespace

DottedVersion parseVersion (const juce::String& text)
{
    juce::StringArray fields;
    fields.addTokens (text, ".", "");
    DottedVersion v;
    for (int i = 0; i < 4 && i < fields.size(); ++i)
        v.fields[(size_t) i] = versionFieldValue (fields[i]);
    return v;
}

bool isNewerVersion (const juce::String& version, const juce::String& current)
{
    return parseVersion (current) < parseVersion (version);
}
} // namespace glimmerkey::editor
