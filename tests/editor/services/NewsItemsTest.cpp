/*
 * Feeds hand-built JSON and release texts to the parsers behind the news list and the release
 * notes. The news tests cover which items are kept, which addresses survive and how long each text
 * may be. The rest cover how a release body is split into headings and items, where reading stops,
 * and which versions are usable. The parsers return an empty optional for a reply they can't use,
 * which differs from an empty news list.
 */
#include "editor/services/NewsItems.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor;

namespace
{
// An empty id or title leaves its field out, so one helper makes both whole and incomplete items.
// The body is written last in each case, which keeps the commas valid whatever comes before it.
// Values go in unescaped.
juce::String newsItem (const juce::String& id, const juce::String& title, const juce::String& extra = {})
{
    juce::String s = "{";
    if (id.isNotEmpty())
        s << "\"id\": \"" << id << "\", ";
    if (title.isNotEmpty())
        s << "\"title\": \"" << title << "\", ";
    s << extra << (extra.isNotEmpty() ? ", " : "") << "\"body\": \"b\"}";
    return s;
}

juce::String newsReply (const juce::StringArray& items)
{
    return "{\"entries\": [" + items.joinIntoString (", ") + "]}";
}
} // namespace

TEST (NewsReply, ItemsWithoutIdOrTitleAreDroppedAndOnlyTwentyFiveKept)
{
    // Four unusable items come first: one without an id, one without a title, a number and a
    // string. As n0 to n24 are all kept, the limit of 25 counts accepted items and not the ones
    // skipped.
    juce::StringArray items { newsItem ({}, "no id"), newsItem ("no-title", {}), "42", "\"text\"" };
    for (int i = 0; i < 30; ++i)
        items.add (newsItem ("n" + juce::String (i), "Title " + juce::String (i)));
    const auto entries = parseNewsEntries (newsReply (items));
    ASSERT_TRUE (entries.has_value());
    ASSERT_EQ (entries->size(), 25u);
    EXPECT_EQ (entries->front().id, "n0");
    EXPECT_EQ (entries->back().id, "n24");
}

TEST (NewsReply, ActionLinksAndPicturesOffTheMakersDomainsAreEmptied)
{
    // Link and picture are judged apart, each by its own rule: the bare backend domain isn't
    // allowed even for a picture. A refused address costs only its field, and the item itself
    // stays in the list.
    const struct
    {
        const char* cta;
        const char* picture;
        bool ctaKept, pictureKept;
    } cases[] = {
        { "https://glimmerkey.example/offer", "https://img.glimmerkey-cloud.example/a.png", true, true },
        { "https://shop.glimmerkey-audio.example/x", "https://glimmerkey.example/a.png", true, true },
        { "http://glimmerkey.example/offer", "http://img.glimmerkey-cloud.example/a.png", false, false },
        { "https://evil.test/offer", "https://glimmerkey-cloud.example/a.png", false, false },
        { "https://evil.test#@glimmerkey.example/", "https://img.evil.test/a.png", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cta);
        const auto extra = juce::String ("\"cta_label\": \"Get it\", \"cta_dest_label\": \"the shop\", \"cta_url\": \"") + c.cta
                           + "\", \"image_url\": \"" + c.picture + "\"";
        const auto entries = parseNewsEntries (newsReply ({ newsItem ("a", "A", extra) }));
        ASSERT_TRUE (entries.has_value());
        ASSERT_EQ (entries->size(), 1u);
        const auto& e = entries->front();
        EXPECT_EQ (e.ctaUrl, c.ctaKept ? juce::String (c.cta) : juce::String());
        EXPECT_EQ (e.ctaLabel, c.ctaKept ? "Get it" : ""); // the button goes with its address
        // Only the label and the address are cleared; the destination text is kept even in the
        // rows whose link is refused.
        EXPECT_EQ (e.ctaDestLabel, "the shop");
        EXPECT_EQ (e.imageUrl, c.pictureKept ? juce::String (c.picture) : juce::String());
    }
}

TEST (NewsReply, TextsAreCutToTheirLimitsAndOtherValuesReadAsText)
{
    // The link has to be an allowed one, because a refused address would empty the label and there
    // would be no cut to measure.
    const auto extra = "\"date_label\": \"" + juce::String::repeatedString ("d", 50) + "\", \"cta_label\": \"" + juce::String::repeatedString ("c", 50)
                       + "\", \"cta_url\": \"https://glimmerkey.example/\"";
    // Written out by hand because newsItem always gives the body as a string, and here it must be
    // a number.
    const auto item = "{\"id\": \"" + juce::String::repeatedString ("i", 100) + "\", \"title\": \"" + juce::String::repeatedString ("t", 200)
                      + "\", \"body\": 12.5, " + extra + "}";
    const auto entries = parseNewsEntries (newsReply ({ item }));
    ASSERT_TRUE (entries.has_value() && entries->size() == 1);
    const auto& e = entries->front();
    EXPECT_EQ (e.id.length(), 64);
    EXPECT_EQ (e.title.length(), 140);
    EXPECT_EQ (e.body, "12.5");
    EXPECT_EQ (e.dateLabel.length(), 40);
    EXPECT_EQ (e.ctaLabel.length(), 40);
}

TEST (NewsReply, OnlyAnObjectWithAnEntriesArrayIsANewsReply)
{
    for (const char* text : { "", "[]", "{}", "{\"entries\": {}}", "{\"entries\": \"x\"}", "{\"entries\": [" })
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (parseNewsEntries (text).has_value());
    }
    // An empty array is a valid reply with no news, so it must give a list without items and not a
    // missing value. A caller can then tell "no news now" from a reply it should ignore.
    const auto empty = parseNewsEntries ("{\"entries\": []}");
    ASSERT_TRUE (empty.has_value());
    EXPECT_TRUE (empty->empty());
}

//==============================================================================
TEST (ReleaseBody, LinesBecomeHeadingsAndItemsAsWritten)
{
    // A heading needs "## " with the space, so "##no space" stays an item of the section before
    // it. Blank lines vanish, outer spaces are trimmed, and a line without a dash is an item too.
    // The last section is overlong on purpose: its heading is cut from 50 to 40 characters and its
    // item from 500 to 400.
    const auto sections = parseReleaseBody ("Intro line\n\n  - first  \n## Fixed things  \n-  second\nplain line\n##no space\n## "
                                            + juce::String::repeatedString ("h", 50) + "\n- " + juce::String::repeatedString ("x", 500));
    ASSERT_EQ (sections.size(), 3u);
    EXPECT_EQ (sections[0].heading, ""); // text before the first heading
    EXPECT_EQ (sections[0].items, juce::StringArray ({ "Intro line", "first" }));
    EXPECT_EQ (sections[1].heading, "Fixed things");
    EXPECT_EQ (sections[1].items, juce::StringArray ({ "second", "plain line", "##no space" }));
    EXPECT_EQ (sections[2].heading.length(), 40);
    ASSERT_EQ (sections[2].items.size(), 1);
    EXPECT_EQ (sections[2].items[0].length(), 400);
}

TEST (ReleaseBody, ThirtyFiveHeadingsGiveThirtyOneSectionsTheLastWithItsHeadingOnly)
{
    // The 31st heading still opens its section, but reading ends there, so "item 31" and all that
    // follows are lost. A full list therefore ends in a section without items, which code showing
    // it has to cope with.
    juce::String body;
    for (int i = 1; i <= 35; ++i)
        body << "## S" << i << "\n- item " << i << "\n";
    const auto sections = parseReleaseBody (body);
    ASSERT_EQ (sections.size(), 31u);
    EXPECT_EQ (sections[29].heading, "S30");
    EXPECT_EQ (sections[29].items.size(), 1);
    EXPECT_EQ (sections[30].heading, "S31");
    EXPECT_TRUE (sections[30].items.isEmpty());
}

TEST (ReleaseBody, The401stItemLineStopsReading)
{
    // Items 401 to 450 are dropped, and so is the heading "B" behind them: the limit ends the
    // reading instead of skipping the surplus lines. That is why one section comes back and not
    // two.
    juce::String body = "## A\n";
    for (int i = 1; i <= 450; ++i)
        body << "- " << i << "\n";
    body << "## B\n- late\n";
    const auto sections = parseReleaseBody (body);
    ASSERT_EQ (sections.size(), 1u);
    EXPECT_EQ (sections[0].items.size(), 400);
    EXPECT_EQ (sections[0].items[399], "400");
}

TEST (ReleaseNotesReply, VersionsNeedATextAndASectionAndFifteenAreKept)
{
    // Three entries that can't be used stand in front: no version, no body text and a bare number.
    // They don't count towards the fifteen, so the last one kept is number 14.
    juce::StringArray versions { "{\"version\": \"\", \"body\": \"- x\"}", "{\"version\": \"1.0\", \"body\": \"\"}", "7" };
    // Each version is longer than its limit: "1.0" and 30 more zeros make 33 characters, cut to
    // 24. The "\\n" stays an escape in the JSON, so the parser turns it into the line break
    // between heading and item.
    for (int i = 0; i < 20; ++i)
        versions.add ("{\"version\": \"1." + juce::String (i) + juce::String::repeatedString ("0", 30) + "\", \"released_on\": \"" + juce::String::repeatedString ("r", 30)
                      + "\", \"body\": \"## New\\n- thing " + juce::String (i) + "\"}");
    const auto notes = parseReleaseNoteList ("{\"versions\": [" + versions.joinIntoString (",") + "]}");
    ASSERT_TRUE (notes.has_value());
    ASSERT_EQ (notes->size(), 15u);
    EXPECT_EQ (notes->front().version.length(), 24);
    EXPECT_TRUE (notes->front().version.startsWith ("1.0"));
    EXPECT_EQ (notes->front().releasedOn.length(), 24);
    EXPECT_EQ (notes->back().sections.front().items[0], "thing 14");

    // Unlike an empty news list, a list in which no version is usable gives no value at all. The
    // second body holds only spaces and a line break, so it yields no section.
    EXPECT_FALSE (parseReleaseNoteList ("{\"versions\": [{\"version\": \"\", \"body\": \"- x\"}, {\"version\": \"2\", \"body\": \" \\n \"}]}").has_value());
    EXPECT_FALSE (parseReleaseNoteList ("{\"versions\": {}}").has_value());
}

TEST (ReleaseNotesReply, TheBuiltInHighlightsAreThreeSections)
{
    // These sections stand in when no release notes were fetched or cached. The counts and the
    // last text are pinned, so a change to the built-in wording may need a change here.
    const auto sections = builtInHighlights();
    ASSERT_EQ (sections.size(), 3u);
    EXPECT_EQ (sections[0].heading, "Highlights");
    EXPECT_EQ (sections[1].heading, "Improved");
    EXPECT_EQ (sections[2].heading, "Fixed");
    EXPECT_EQ (sections[0].items.size(), 4);
    EXPECT_EQ (sections[1].items.size(), 5);
    EXPECT_EQ (sections[2].items.size(), 3);
    EXPECT_EQ (sections[2].items[0], "SoundFont and Sampler played the Synth sound.");
}
