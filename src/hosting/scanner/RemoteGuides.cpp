/*
 * Turns guide JSON into a map from lower-case synth name to column and one-line text. parse() runs
 * every element through the small helpers, which trim, cut and replace unusable values, so one odd
 * element does not spoil the rest. loadStored() sends the saved file through the same parse(),
 * under the same size limit.
 */
#include "hosting/scanner/RemoteGuides.h"

#include "platform/AppFolders.h"
#include "platform/OutsideJson.h"
#include "platform/Utf8Text.h"

namespace glimmerkey::hosting
{
namespace
{
// Case and outer spaces do not matter: " Verified " gives 0. Other words, and values that are not
// text, give 3.
int tierOf (const juce::var& value)
{
    const auto word = value.isString() ? value.toString().toLowerCase().trim() : juce::String();
    if (word == "verified")
        return 0;
    if (word == "compatible")
        return 1;
    if (word == "not_synth")
        return 2;
    return 3;
}

/** A guide's piece of text on one line: '|' would split the caches' fields. */
juce::String oneLine (const juce::String& text)
{
    return text.replaceCharacter ('|', '/').replaceCharacter ('\r', ' ').replaceCharacter ('\n', ' ');
}

juce::String guideText (const juce::var& guide)
{
    const auto& steps = guide["steps"];
    // A "steps" array decides the text even when it is empty; "notes" is read only when there is
    // no such array.
    if (const auto* list = steps.getArray())
    {
        juce::StringArray kept;
        for (const auto& step : *list)
            if (const auto text = oneLine (step.toString()).trim(); text.isNotEmpty())
                kept.add (text);
        auto joined = kept.joinIntoString (juce::String::charToString (SynthCatalogue::stepSeparator));
        // A lone step gets a trailing separator; without it the text could not be told from plain
        // notes.
        if (kept.size() == 1)
            joined += juce::String::charToString (SynthCatalogue::stepSeparator);
        return joined.substring (0, RemoteGuides::maxTextLength);
    }
    const auto& notes = guide["notes"];
    return notes.isString() ? oneLine (notes.toString()).substring (0, RemoteGuides::maxTextLength) : juce::String();
}

juce::String nameOf (const juce::var& value)
{
    return value.isString() ? value.toString().toLowerCase().trim().substring (0, RemoteGuides::maxNameLength)
                            : juce::String();
}
} // namespace

juce::File RemoteGuides::file()
{
    return platform::AppFolders::userData().getChildFile ("synth_guides_remote.json");
}

bool RemoteGuides::parse (const juce::String& jsonText, RemoteGuideMap& out)
{
    // The limit counts UTF-8 bytes, not characters, and is tested before the parser does any work.
    if (jsonText.getNumBytesAsUTF8() > (size_t) maxBytes)
        return false;
    juce::var root;
    if (platform::OutsideJson::parse (jsonText, root).failed())
        return false;
    const auto guides = root.isArray() ? root : root["entries"];
    const auto* list = guides.getArray();
    if (list == nullptr)
        return false;

    // Work goes on in a copy that already holds the earlier guides. Later assignments win, also
    // within one array: if the first element has the alias "b" and the second is named "b", "b"
    // ends with the second's guide.
    RemoteGuideMap parsed = out;
    for (const auto& element : *list)
    {
        if (! platform::OutsideJson::isObject (element))
            continue;
        const auto name = nameOf (element["name"]);
        if (name.isEmpty())
            continue;
        const RemoteGuide guide { tierOf (element["tier"]), guideText (element) };
        parsed[name] = guide;
        if (const auto* aliases = element["aliases"].getArray())
            for (const auto& alias : *aliases)
                if (const auto aliasName = nameOf (alias); aliasName.isNotEmpty())
                    parsed[aliasName] = guide;
    }
    out.swap (parsed);
    return true;
}

RemoteGuideMap RemoteGuides::loadStored()
{
    RemoteGuideMap guides;
    const auto stored = file();
    // The size is tested first so that an oversized file is not loaded into memory.
    if (! stored.existsAsFile() || stored.getSize() > maxBytes)
        return guides;
    RemoteGuideMap parsed;
    if (parse (platform::Utf8Text::loadFile (stored, maxBytes), parsed))
        guides.swap (parsed);
    return guides;
}
} // namespace glimmerkey::hosting
