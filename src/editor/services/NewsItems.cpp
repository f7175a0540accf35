#include "editor/services/NewsItems.h"

#include "editor/services/LinkRules.h"
#include "platform/OutsideJson.h"

namespace glimmerkey::editor
{
namespace
{
juce::String newsText (const juce::var& item, const char* key, int limit)
{
    return item.getProperty (key, {}).toString().substring (0, limit);
}

/** The reply as a JSON object holding an array under `key`, else null. */
const juce::Array<juce::var>* arrayUnder (const juce::String& text, const char* key, juce::var& parsed)
{
    if (platform::OutsideJson::parse (text, parsed).failed() || ! platform::OutsideJson::isObject (parsed))
        return nullptr;
    return parsed.getProperty (key, {}).getArray();
}
} // namespace

std::optional<std::vector<NewsEntry>> parseNewsEntries (const juce::String& text)
{
    juce::var parsed;
    const auto* items = arrayUnder (text, "entries", parsed);
    if (items == nullptr)
        return std::nullopt;

    std::vector<NewsEntry> entries;
    for (const auto& item : *items)
    {
        if (! platform::OutsideJson::isObject (item))
            continue;
        NewsEntry e;
        e.id = newsText (item, "id", 64);
        e.title = newsText (item, "title", 140);
        e.body = newsText (item, "body", 2000);
        e.dateLabel = newsText (item, "date_label", 40);
        e.ctaLabel = newsText (item, "cta_label", 40);
        e.ctaDestLabel = newsText (item, "cta_dest_label", 40);
        const auto cta = item.getProperty ("cta_url", {}).toString();
        e.ctaUrl = isAllowedLinkUrl (cta) ? cta : juce::String();
        if (e.ctaUrl.isEmpty())
            e.ctaLabel.clear();
        const auto picture = newsText (item, "image_url", 400);
        e.imageUrl = isAllowedImageUrl (picture) ? picture : juce::String();
        if (e.id.isEmpty() || e.title.isEmpty())
            continue;
        entries.push_back (std::move (e));
        if ((int) entries.size() >= NewsLimits::maxEntries)
            break;
    }
    return entries;
}

std::vector<ReleaseNoteSection> parseReleaseBody (const juce::String& body)
{
    std::vector<ReleaseNoteSection> sections;
    ReleaseNoteSection current;
    auto hasContent = [] (const ReleaseNoteSection& s) { return s.heading.isNotEmpty() || ! s.items.isEmpty(); };

    int itemLines = 0;
    for (auto line : juce::StringArray::fromLines (body))
    {
        line = line.trim();
        if (line.isEmpty())
            continue;
        if (line.startsWith ("## "))
        {
            if (hasContent (current))
                sections.push_back (std::move (current));
            current = {};
            current.heading = line.substring (3).trim().substring (0, 40);
            if ((int) sections.size() >= NewsLimits::sectionsBeforeStop)
                break;
            continue;
        }
        if (++itemLines > NewsLimits::maxItemLines)
            break;
        current.items.add (line.startsWith ("- ") ? line.substring (2).trim().substring (0, 400) : line.substring (0, 400));
    }
    if (hasContent (current))
        sections.push_back (std::move (current));
    return sections;
}

std::optional<std::vector<ReleaseNote>> parseReleaseNoteList (const juce::String& text)
{
    juce::var parsed;
    const auto* items = arrayUnder (text, "versions", parsed);
    if (items == nullptr)
        return std::nullopt;

    std::vector<ReleaseNote> notes;
    for (const auto& item : *items)
    {
        if (! platform::OutsideJson::isObject (item))
            continue;
        ReleaseNote note;
        note.version = newsText (item, "version", 24);
        note.releasedOn = newsText (item, "released_on", 24);
        note.sections = parseReleaseBody (newsText (item, "body", NewsLimits::maxBodyChars));
        if (note.version.isEmpty() || note.sections.empty())
            continue;
        notes.push_back (std::move (note));
        if ((int) notes.size() >= NewsLimits::maxVersions)
            break;
    }
    if (notes.empty())
        return std::nullopt;
    return notes;
}

std::vector<ReleaseNoteSection> builtInHighlights()
{
    return {
        { "Highlights",
          { "Microtonal overhaul: exact-ratio tunings, Scala keyboard maps (.kbm), an editable reference pitch, EDO chosen in the "
            "Tuning Snap modal, one-click undoable Retune, and MTS-ESP support.",
            "MIDI FX builds: Glimmerkey as a MIDI effect - Logic AU MIDI FX, plus VST3 and CLAP (use CLAP in Bitwig to keep MPE).",
            "Dotted and triplet snap from the status bar, with an Auto density choice for how soon finer lines appear.",
            "Hold X and drag to erase notes; duplicate before a selection by dragging the duplicate button left." } },
        { "Improved",
          { "Chords built on a bent note keep its MPE; the LFO dialog applies to every selected note.",
            "Save a rhythm drawn in the roll as a Chop rhythm, and save Chop settings as presets.",
            "Brush strokes and simplified recordings follow what you drew or played - no invented humps.",
            "Scale modal: snap or delete notes outside the scale. Mouse-wheel and middle-drag zoom speed preferences.",
            "The red time selection loops playback; a two-line chord / key readout; a cleaner header scope." } },
        { "Fixed",
          { "SoundFont and Sampler played the Synth sound.",
            "Sketches reopen at their saved tempo, and MIDI import takes the file's tempo (standalone).",
            "Reopening the plugin window returns to your pattern; LFO end-arrow shortening; stuck keyboard notes on the Synth tab." } },
    };
}
} // namespace glimmerkey::editor
