/*
 * Pins how a plugin name becomes a tier and a guide text, and how guide lists in JSON are read.
 * Names are looked up in a built-in table of lower-case keys; applyGuide lays a remote guide over
 * that row, classify works through a whole list with the user's column choices on top, and
 * RemoteGuides::parse fills the kind of map that both take. Tier 3 stands for unknown in a remote
 * guide. The steps of a guide are joined by a separator character that is swapped for "; " only
 * when the text is shown.
 */
#include "hosting/scanner/RemoteGuides.h"
#include "hosting/scanner/SynthCatalogue.h"

#include <gtest/gtest.h>

using namespace glimmerkey::hosting;

namespace
{
// The lookup hands back a row, not its key, so the key is recovered by comparing row addresses.
// Rows with equal contents stay distinct that way, and a null result equals no row's address and
// gives "(none)".
juce::String keyFound (const juce::String& name)
{
    const auto& table = SynthCatalogue::builtInGuides();
    const auto* row = SynthCatalogue::find (table, name);
    // Bound by reference on purpose: a copied pair would have an address of its own and no row
    // would ever match.
    for (const auto& [key, value] : table)
        if (&value == row)
            return key;
    return "(none)";
}

PluginEntry entryNamed (const juce::String& name, int tier = 3, const juce::String& note = {})
{
    PluginEntry e;
    e.name = name;
    e.path = "/vst3/" + name + ".vst3";
    e.tier = tier;
    e.note = note;
    return e;
}

const juce::String sep = juce::String::charToString (SynthCatalogue::stepSeparator);
} // namespace

TEST (SynthCatalogue, BuiltInTableHoldsEveryRowOnceWithItsOneDisplayName)
{
    const auto& table = SynthCatalogue::builtInGuides();
    EXPECT_EQ (table.size(), 247u);
    int named = 0;
    for (const auto& [key, row] : table)
    {
        // Keys are compared as they stand, while applyGuide and guideTextFor lower-case the name
        // first, so a key with a capital letter could not be matched exactly by them.
        EXPECT_EQ (key, key.toLowerCase().trim());
        named += row.displayName.isNotEmpty() ? 1 : 0;
    }
    EXPECT_EQ (named, 1);
    EXPECT_EQ (table.at ("synplant").displayName, "Synplant 2");
    EXPECT_EQ (table.at ("surge xt").note, "STATUS: Enable MPE");
    EXPECT_EQ (table.at ("nexus").tier, 3);
    EXPECT_TRUE (table.at ("nexus").note.isEmpty());
}

// The rules are tried in that order. "serum 2 fx" is no key itself, so the longest key it begins
// with is taken; "pigm" begins with no key either, so the keys that begin with "pigm" are looked
// at. The empty name begins every key, yet has to find nothing, or a plugin without a name would
// get some synth's guide.
TEST (SynthCatalogue, LookupTakesExactThenLongestPrefixThenLongestStart)
{
    const struct
    {
        const char* name;
        const char* key;
    } cases[] = {
        { "massive x", "massive x" },      // exact, not the shorter "massive"
        { "serum 2 fx", "serum 2" },       // the longest key that is a prefix of the name
        { "pigm", "pigments 4" },          // longest keys starting with it: first in key order
        { "vital", "vital" },
        { "surge xt effects 2", "surge xt effects" },
        { "zzzz", "(none)" },
        { "", "(none)" },
        { "Serum", "(none)" },             // keys are compared as they stand
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (keyFound (c.name), c.key);
    }
}

TEST (SynthCatalogue, RemoteGuideWinsButAnUnknownRemoteTierKeepsTheCataloguesColumn)
{
    RemoteGuideMap remote { { "vital", { 3, "Remote words" } }, { "fresh synth", { 1, "" } }, { "serum", { 2, "  " } } };

    // Tier and text are decided separately: the remote 3 gives way to the catalogue's 0, while the
    // remote words still replace the catalogue's note.
    auto vital = entryNamed ("Vital");
    EXPECT_TRUE (SynthCatalogue::applyGuide (vital, remote));
    EXPECT_EQ (vital.tier, 0);
    EXPECT_EQ (vital.note, "Remote words");

    // With an empty remote text and no catalogue row to fall back on, the old note is cleared, not
    // kept.
    auto fresh = entryNamed ("Fresh Synth", 3, "old");
    EXPECT_TRUE (SynthCatalogue::applyGuide (fresh, remote));
    EXPECT_EQ (fresh.tier, 1);
    EXPECT_TRUE (fresh.note.isEmpty());

    auto serum = entryNamed ("Serum");
    EXPECT_TRUE (SynthCatalogue::applyGuide (serum, remote));
    EXPECT_EQ (serum.tier, 2);
    EXPECT_EQ (serum.note, "Menu > MPE Enabled, Menu > MPE Pitch Bend: 48"); // blank remote text

    // Neither source knows this name, so the result is false and both tier and note stay as they
    // came in.
    auto unknown = entryNamed ("Quiet Box", 2, "Effect plugin");
    EXPECT_FALSE (SynthCatalogue::applyGuide (unknown, remote));
    EXPECT_EQ (unknown.tier, 2);
    EXPECT_EQ (unknown.note, "Effect plugin");
}

TEST (SynthCatalogue, ColumnChoiceWinsAndKeepsTheCataloguesNote)
{
    PluginEntryList list { entryNamed ("Vital"), entryNamed ("Homebrew") };
    // Choices are keyed by the lower-case name. Homebrew has no catalogue note to keep, so it gets
    // the fixed text that says who set the column.
    SynthCatalogue::classify (list, {}, { { "vital", 1 }, { "homebrew", 7 } });
    EXPECT_EQ (list[0].tier, 1);
    EXPECT_EQ (list[0].note, SynthCatalogue::builtInGuides().at ("vital").note);
    EXPECT_EQ (list[1].tier, 1); // any non-zero value is basic MIDI
    EXPECT_EQ (list[1].note, SynthCatalogue::columnSetByYou);

    // Choice removed: the catalogued synth goes back at once; the unknown one stays where it was.
    SynthCatalogue::classify (list, {}, {});
    // The list is changed in place and carries the first call's result into the second. Vital's 0
    // comes from its table row again; Homebrew has no row, so the 1 set before stands.
    EXPECT_EQ (list[0].tier, 0);
    EXPECT_EQ (list[1].tier, 1);
    EXPECT_EQ (list[1].note, SynthCatalogue::columnSetByYou);
}

TEST (SynthCatalogue, GuideTextsShowOnOneLine)
{
    EXPECT_EQ (SynthCatalogue::guideTextForDisplay ("A" + sep + "B"), "A; B");
    EXPECT_EQ (SynthCatalogue::guideTextForDisplay ("A" + sep), "A");
    EXPECT_EQ (SynthCatalogue::guideTextForDisplay ("plain"), "plain");

    // Blank remote text counts as none, so Vital falls back to the built-in note. The name is
    // trimmed and lower-cased before the lookup, and the text comes back raw, with its separators.
    RemoteGuideMap remote { { "vital", { 0, "  " } }, { "newcomer", { 0, "Step" + sep } } };
    EXPECT_EQ (SynthCatalogue::guideTextFor (" Vital ", remote), SynthCatalogue::builtInGuides().at ("vital").note);
    EXPECT_EQ (SynthCatalogue::guideTextFor ("Newcomer", remote), "Step" + sep);
    EXPECT_TRUE (SynthCatalogue::guideTextFor ("nothing known", remote).isEmpty());
}

TEST (RemoteGuides, ParsesStepsNotesTiersAndAliases)
{
    RemoteGuideMap guides;
    ASSERT_TRUE (RemoteGuides::parse (R"({"entries": [
        {"name": " Alpha ", "tier": " Verified ", "steps": ["one|two", " ", "line\nbreak", 7]},
        {"name": "Beta", "tier": "compatible", "steps": ["only"], "aliases": ["B", "", "shared"]},
        {"name": "Gamma", "tier": "not_synth", "notes": " a|b\r\nc ", "steps": "not an array"},
        {"name": "Delta", "tier": "someday", "aliases": ["Shared"]},
        {"name": "", "tier": "verified"},
        "not an object"
    ]})", guides));

    // Alpha, beta, gamma and delta plus the aliases "b" and "shared". The empty alias, the object
    // with an empty name and the bare string add nothing, and none of them makes the parse fail.
    EXPECT_EQ (guides.size(), 6u);
    EXPECT_EQ (guides["alpha"], (RemoteGuide { 0, "one/two" + sep + "line break" + sep + "7" }));
    // A single step keeps a separator at its end, which tells it from a plain note; several steps
    // need none there, as alpha shows.
    EXPECT_EQ (guides["beta"], (RemoteGuide { 1, "only" + sep }));
    EXPECT_EQ (guides["b"], guides["beta"]);
    // The steps are not an array, so the notes are used. "|" becomes "/", and CR and LF become one
    // space each, hence the two spaces before "c"; the outer spaces stay.
    EXPECT_EQ (guides["gamma"], (RemoteGuide { 2, " a/b  c " }));
    EXPECT_EQ (guides["delta"], (RemoteGuide { 3, "" }));
    EXPECT_EQ (guides["shared"], guides["delta"]); // the later object's alias wins
}

TEST (RemoteGuides, RefusedTextsLeaveThePreviousGuides)
{
    const RemoteGuideMap before { { "kept", { 0, "x" } } };
    const char* refused[] = { R"({"guides": []})", "not json", R"({"entries": {"name": "x"}})", "[1, 2", "" };
    for (const auto* text : refused)
    {
        SCOPED_TRACE (text);
        // A new copy for each text, so that a change made by one refused text cannot hide behind
        // the next.
        auto guides = before;
        EXPECT_FALSE (RemoteGuides::parse (text, guides));
        EXPECT_EQ (guides, before);
    }

    auto guides = before;
    EXPECT_TRUE (RemoteGuides::parse ("[]", guides)); // a bare array, even an empty one
    EXPECT_EQ (guides, before);

    // Grows just past the byte limit. The closing "{}]" after the last comma keeps it valid JSON,
    // so size is the only ground for refusing it.
    std::string huge ("[");
    for (int i = 0; huge.size() <= (size_t) RemoteGuides::maxBytes; ++i)
        huge += "{\"name\": \"synth " + std::to_string (i) + "\", \"notes\": \"" + std::string (200, 'n') + "\"},";
    EXPECT_FALSE (RemoteGuides::parse (juce::String (huge + "{}]"), guides));

    // An overlong text is cut to what a guide line can show.
    ASSERT_TRUE (RemoteGuides::parse ("[{\"name\": \"long\", \"notes\": \"" + juce::String::repeatedString ("w", 100000) + "\"}]",
                                      guides));
    EXPECT_EQ (guides["long"].text.length(), RemoteGuides::maxTextLength);
}
