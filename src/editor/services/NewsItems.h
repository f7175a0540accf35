#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>
#include <vector>

namespace glimmerkey::editor
{
/** One news item of the feed; copies share the decoded picture. */
struct NewsEntry
{
    juce::String id, title, body, dateLabel, ctaLabel, ctaUrl, ctaDestLabel, imageUrl;
    /** The decoded picture; null when there is none. */
    std::shared_ptr<juce::Image> image;

    bool hasPicture() const { return image != nullptr && image->isValid(); }
};

/** A titled group of changes of one version (the heading may be empty). */
struct ReleaseNoteSection
{
    juce::String heading;
    juce::StringArray items;
};

/** The changes of one released version. */
struct ReleaseNote
{
    juce::String version;
    juce::String releasedOn;
    std::vector<ReleaseNoteSection> sections;
};

/** The limits of the feed's replies. */
struct NewsLimits
{
    static constexpr int maxNewsChars = 64000;
    static constexpr int maxReleaseNotesChars = 1200000;
    static constexpr int maxEntries = 25;
    static constexpr int maxVersions = 15;
    static constexpr int maxBodyChars = 60000;
    static constexpr int maxItemLines = 400;
    static constexpr int sectionsBeforeStop = 30;
    static constexpr juce::int64 maxPictureBytes = 2 * 1024 * 1024;
    static constexpr juce::int64 maxCacheFileBytes = 2 * 1024 * 1024;
};

/** The news reply's items, without pictures: every text cut to its limit, "cta_url" kept only
    when the maker-host test passes it (its label goes with it otherwise), "image_url" only when
    the picture test passes it, items without an id or a title dropped, at most 25 kept. Nothing
    when the text is not an object whose "entries" is an array. */
std::optional<std::vector<NewsEntry>> parseNewsEntries (const juce::String& text);

/** The release-notes reply's versions: at most 15, each with a version text and at least one
    section. Nothing when the text is not an object whose "versions" is an array, or when no
    version is usable. */
std::optional<std::vector<ReleaseNote>> parseReleaseNoteList (const juce::String& text);

/** A version's body: "## " opens a section, "- " gives an item, any other line is an item as it
    stands; blank lines are skipped. Reading stops once 30 sections are complete (the heading
    that completed them still makes a last section) or at the 401st item line. */
std::vector<ReleaseNoteSection> parseReleaseBody (const juce::String& body);

/** What the release notes show when none were loaded: the running version's highlights. */
std::vector<ReleaseNoteSection> builtInHighlights();
} // namespace glimmerkey::editor
