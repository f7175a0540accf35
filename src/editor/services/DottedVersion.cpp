#include "editor/services/DottedVersion.h"

#include "platform/CheckedNumbers.h"

namespace glimmerkey::editor
{
DottedVersion parseVersion (const juce::String& text)
{
    juce::StringArray fields;
    fields.addTokens (text, ".", "");
    DottedVersion v;
    for (int i = 0; i < 4 && i < fields.size(); ++i)
        v.fields[(size_t) i] = platform::CheckedNumbers::leadingInt (fields[i]);
    return v;
}

bool isNewerVersion (const juce::String& version, const juce::String& current)
{
    return parseVersion (current) < parseVersion (version);
}
} // namespace glimmerkey::editor
