/*
 * Looks for signs of an effect in two places: the quoted words of a bundle's module description,
 * then the lines of the effect list held in memory. The first place that says effect settles the
 * entry as tier 2; when neither does, it becomes tier 3 with no note. The list is handed over at
 * construction, so classifying an entry reads only its module description.
 */
#include "hosting/scanner/BundleClassifier.h"

#include "hosting/scanner/ScanFiles.h"
#include "platform/Utf8Text.h"

namespace glimmerkey::hosting
{
namespace
{
// The quotation marks belong to each word, so only a whole JSON string matches: "fx" is found in
// ["Fx", "Delay"] once the text is lower case, but not in "FxRack". Words added here must be lower
// case.
const char* const effectWords[] = { "\"fx\"",         "\"effect\"",     "\"analyzer\"",    "\"delay\"",     "\"reverb\"",
                                    "\"eq\"",         "\"dynamics\"",   "\"distortion\"",  "\"modulation\"", "\"pitch shift\"",
                                    "\"restoration\"", "\"mastering\"", "\"filter\"",      "\"spatial\"" };
const char* const instrumentWords[] = { "\"instrument\"", "\"synth\"", "\"sampler\"", "\"drum\"", "\"piano\"", "\"generator\"" };

template <size_t n>
bool containsAny (const juce::String& text, const char* const (&words)[n])
{
    for (const auto* word : words)
        if (text.contains (word))
            return true;
    return false;
}
} // namespace

BundleClassifier::BundleClassifier()
    : BundleClassifier (ScanFiles::readLines (ScanFiles::fxCache(), ScanFiles::maxCacheBytes))
{
}

BundleClassifier::BundleClassifier (juce::StringArray fxCacheLines) : fxLines (std::move (fxCacheLines)) {}

juce::File BundleClassifier::moduleInfoFile (const juce::File& bundle)
{
    const auto inResources = bundle.getChildFile ("Contents").getChildFile ("Resources").getChildFile ("moduleinfo.json");
    return inResources.existsAsFile() ? inResources : bundle.getChildFile ("moduleinfo.json");
}

bool BundleClassifier::moduleInfoNamesEffect (const juce::File& bundle)
{
    const auto file = moduleInfoFile (bundle);
    if (! file.existsAsFile())
        return false;
    const auto text = platform::Utf8Text::loadFile (file, maxModuleInfoBytes).toLowerCase();
    // One instrument word outweighs all effect words: a description holding both "Fx" and "Synth"
    // gives false.
    return containsAny (text, effectWords) && ! containsAny (text, instrumentWords);
}

bool BundleClassifier::effectListSaysEffect (const juce::String& bundlePath) const
{
    // The closing bar keeps a path from matching a longer one that begins the same way.
    const auto prefix = bundlePath.toLowerCase() + "|";
    for (const auto& line : fxLines)
    {
        if (! line.startsWith (prefix))
            continue;
        const auto kind = line.fromFirstOccurrenceOf ("|", false, false).trim();
        if (kind == "fx")
            return true;
        // The first line for this path with a known kind decides; a line with some other kind is
        // passed over.
        if (kind == "instrument")
            return false;
    }
    return false;
}

void BundleClassifier::classify (PluginEntry& entry) const
{
    // False from the description is no verdict, so the list is still asked, even after an
    // instrument word.
    if (moduleInfoNamesEffect (juce::File (entry.path)) || effectListSaysEffect (entry.path))
    {
        entry.tier = 2;
        entry.note = effectNote;
        return;
    }
    entry.tier = 3;
    entry.note.clear();
}
} // namespace glimmerkey::hosting
