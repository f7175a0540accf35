/*
 * Runs the preferences store through simulated process starts and checks both the fields in memory
 * and the text of settings.json. The fixture's restart loads the store again from the file as it
 * stands, while restartWith first puts the given text there. A load may clamp, convert or reset
 * values, and writes the file itself only in some cases, such as a missing session id or broken
 * JSON. Tests that give a session id therefore call save() before they look for changes in the
 * file.
 */
#include "PrefsTestFixture.h"

#include "prefs/SettingsKeys.h"

namespace glimmerkey::test
{
namespace
{
// Anything but a JSON object gives an empty list.
juce::StringArray keysOf (const juce::var& json)
{
    juce::StringArray keys;
    if (auto* object = json.getDynamicObject())
        for (const auto& property : object->getProperties())
            keys.add (property.name.toString());
    return keys;
}
} // namespace

using PreferencesTest = PrefsTest;

TEST_F (PreferencesTest, FirstStartWritesOneLineFileWithEveryDefaultKey)
{
    EXPECT_TRUE (store().firstRun);
    ASSERT_TRUE (settings().existsAsFile());

    const auto text = settingsText();
    // The exact text is compared, not just the parsed values: the order of the keys, the spacing
    // and the single line are part of the format.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("{\"customScanPaths\": [], \"seenNewsIds\": [], \"lastSeenWhatsNewVersion\": \"\", "));
    EXPECT_TRUE (text.endsWith ("\"detachedSynthOnTop\": true, \"usageTelemetryEnabled\": false}"));

    const auto json = juce::JSON::parse (text);
    const auto id = json["sessionId"].toString();
    EXPECT_EQ (id.length(), 32);
    EXPECT_TRUE (id.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (id, store().sessionId);
    EXPECT_TRUE (json["settingsSchemaVersion"].isInt());
    // A first start writes version 0; the step to 1 is made by the next load.
    EXPECT_EQ ((int) json["settingsSchemaVersion"], 0);

    const auto keys = keysOf (json);
    // The five keys left out are the ones listed below, which are not written while they have
    // nothing to hold.
    EXPECT_EQ (keys.size(), 135 - 5);
    for (auto absent : { "defaultMidiDirectory", "lastBrowseDirectory", "lastSketchDirectory", "shortcuts", "modifiers" })
        EXPECT_FALSE (keys.contains (absent)) << absent;

    // Spot checks of order, separators and the written form of each type.
    EXPECT_TRUE (text.contains ("\"sessionId\": \"" + id + "\", \"showQuickStartOnOpen\": true, \"rightClickMode\": 0, "));
    EXPECT_TRUE (text.contains ("\"noteShadingDepth\": 1.0, \"barGroupShading\": false, "));
    // 0.65f is not exactly 0.65 once widened to double, so the expected text is built through the
    // same conversion.
    EXPECT_TRUE (text.contains ("\"gridOpacity\": " + juce::var ((double) 0.65f).toString() + ", "));
    EXPECT_TRUE (text.contains ("\"recordDefaultsV2\": true, \"mixerPanelOpen\": false, "));
    EXPECT_TRUE (text.contains ("\"brushColour\": 0, \"brushRecentColours\": [], \"pianoKeyUserWidth\": 0, "));
    EXPECT_TRUE (text.contains ("\"themeGridOpacity\": {}, \"themeGridTone\": {}, \"exportMidiFormat\": -1, "));

    // Read as raw bytes, because reading the file as a string would swallow a byte-order mark.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (settings().loadFileAsData (bytes));
    ASSERT_GT (bytes.getSize(), 3u);
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[0], '{'); // no byte-order mark
}

TEST_F (PreferencesTest, SecondStartKeepsTheSessionAndAppliesTheSchemaReset)
{
    const auto id = store().sessionId;
    // Saved while the version is still 0, so the next load turns it off again.
    store().useSoftwareRenderer = true;
    store().save();

    restart();
    EXPECT_FALSE (store().firstRun);
    EXPECT_EQ (store().sessionId, id);
    EXPECT_FALSE (store().useSoftwareRenderer);
    EXPECT_EQ (store().settingsSchemaVersion, 1);

    // The load raised the version in memory; this save brings it into the file.
    store().save();
    EXPECT_EQ ((int) settingsJson()["settingsSchemaVersion"], 1);
}

TEST_F (PreferencesTest, EmptyObjectLoadsTheLoadDefaultsAndIsRewritten)
{
    restartWith ("{}");
    EXPECT_FALSE (store().firstRun);
    EXPECT_FLOAT_EQ (store().trackpadScrollSpeed, 3.0f);
    EXPECT_TRUE (store().customScanPaths.isEmpty());
    EXPECT_FALSE (store().useSoftwareRenderer);
    EXPECT_EQ (store().sessionId.length(), 32);

    // No save() was called: the missing session id made the load create one and write the file at
    // once.
    const auto json = settingsJson();
    EXPECT_EQ ((int) json["settingsSchemaVersion"], 1);
    EXPECT_EQ (json["sessionId"].toString(), store().sessionId);
}

TEST_F (PreferencesTest, RootThatIsNotAnObjectGivesLoadDefaults)
{
    // Valid JSON of the wrong shape: treated as a file without keys, not as a first start.
    restartWith ("[1, 2, 3]");
    EXPECT_FALSE (store().firstRun);
    EXPECT_FLOAT_EQ (store().trackpadScrollSpeed, 3.0f);
    EXPECT_EQ (store().uiScale, 100);
    EXPECT_EQ (store().settingsSchemaVersion, 1);
}

TEST_F (PreferencesTest, LoadRulesClampFilterAndConvert)
{
    // One settings file and the check to make on the store loaded from it. Each row starts afresh,
    // so no row depends on the one before.
    struct Case
    {
        const char* json;
        std::function<void (const prefs::Preferences&)> check;
    };
    // Some rules are easy to miss. A negative uiScalePlugin stays as it is, while a positive one
    // below 75 is raised to 75. uiScaleChosen, when absent, follows from whether uiScale differs
    // from 100; an explicit false wins. Numbers too large for an int stop at its limits before the
    // key's own range applies. Colours keep their low 32 bits: 8589934593 is 2 x 2^32 + 1 and
    // gives 1. Among recent colours zeros are dropped first, then the first six are kept.
    const Case cases[] = {
        { R"({"headerScopeCycles": 3})", [] (auto& p) { EXPECT_EQ (p.headerScopeCycles, 0); } },
        { R"({"headerScopeCycles": 8})", [] (auto& p) { EXPECT_EQ (p.headerScopeCycles, 8); } },
        { R"({"keyAnalysisBars": 2})", [] (auto& p) { EXPECT_EQ (p.keyAnalysisBars, 4); } },
        { R"({"keyAnalysisBars": 32})", [] (auto& p) { EXPECT_EQ (p.keyAnalysisBars, 32); } },
        { R"({"uiScalePlugin": -5})", [] (auto& p) { EXPECT_EQ (p.uiScalePlugin, -5); } },
        { R"({"uiScalePlugin": 20})", [] (auto& p) { EXPECT_EQ (p.uiScalePlugin, 75); } },
        { R"({"recordOffsetMs": -400})", [] (auto& p) { EXPECT_EQ (p.recordOffsetMs, -150); } },
        { R"({"autosaveKeep": 0})", [] (auto& p) { EXPECT_EQ (p.autosaveKeep, 1); } },
        { R"({"uiScale": 500})", [] (auto& p) { EXPECT_EQ (p.uiScale, 200); EXPECT_TRUE (p.uiScaleChosen); } },
        { R"({"uiScale": 100})", [] (auto& p) { EXPECT_FALSE (p.uiScaleChosen); } },
        { R"({"uiScale": 150, "uiScaleChosen": false})", [] (auto& p) { EXPECT_FALSE (p.uiScaleChosen); } },
        { R"({"transposeFollow": 1e30, "playlistHeight": -1e30})", [] (auto& p)
          { EXPECT_EQ (p.transposeFollow, 2); EXPECT_EQ (p.playlistHeight, std::numeric_limits<int>::min()); } },
        { R"({"autosaveIntervalMin": 7.9})", [] (auto& p) { EXPECT_EQ (p.autosaveIntervalMin, 7); } },
        { R"({"gridOpacity": 4, "followOffset": -1, "brushSimplify": 0})", [] (auto& p)
          { EXPECT_FLOAT_EQ (p.gridOpacity, 1.0f); EXPECT_EQ (p.followOffset, 0.0); EXPECT_FLOAT_EQ (p.brushSimplify, 0.05f); } },
        // A value of the wrong kind takes the key's default (a text flag, a number where a text belongs).
        { R"({"showQuickStartOnOpen": 0, "realisticPianoKeys": "x", "mpeTipsShown": 12})", [] (auto& p)
          { EXPECT_FALSE (p.showQuickStartOnOpen); EXPECT_TRUE (p.realisticPianoKeys); EXPECT_EQ (p.mpeTipsShown, ""); } },
        { R"({"uiScale": "150", "gridOpacity": " 0.5 "})", [] (auto& p)
          { EXPECT_EQ (p.uiScale, 150); EXPECT_FLOAT_EQ (p.gridOpacity, 0.5f); } }, // numbers written as text still read
        { R"({"brushColour": 4294901760})", [] (auto& p) { EXPECT_EQ (p.brushColour, 0xffff0000u); } },
        { R"({"brushColour": 8589934593})", [] (auto& p) { EXPECT_EQ (p.brushColour, 1u); } },
        { R"({"brushRecentColours": [1, 0, 2, 3, 4, 5, 6, 7, 8]})", [] (auto& p)
          { EXPECT_EQ (p.brushRecentColours, (std::vector<juce::uint32> { 1, 2, 3, 4, 5, 6 })); } },
        { R"({"brushRecentColours": 5})", [] (auto& p) { EXPECT_TRUE (p.brushRecentColours.empty()); } },
        { R"({"themeGridOpacity": {"b": 3, "a": -1}, "themeGridTone": {"x": -7}})", [] (auto& p)
          {
              // Opacity is held within 0 to 1, so 3 becomes 1 and -1 becomes 0.
              EXPECT_EQ (p.themeGridOpacity, (std::map<juce::String, float> { { "a", 0.0f }, { "b", 1.0f } }));
              // Tone may be negative, so -7 stops at -1 and not at 0.
              EXPECT_EQ (p.themeGridTone.at ("x"), -1.0f);
          } },
        { R"({"synthTierOverrides": {"Big Synth": 5, "Small": 0}})", [] (auto& p)
          { EXPECT_EQ (p.synthTierOverrides, (std::map<juce::String, int> { { "Big Synth", 1 }, { "Small", 0 } })); } },
        { R"({"seenNewsIds": ["a", 3, true]})", [] (auto& p)
          { EXPECT_EQ (p.seenNewsIds, juce::StringArray ({ "a", "3", "1" })); } },
        { R"({"defaultMidiDirectory": "", "lastSketchDirectory": "/x"})", [] (auto& p)
          { EXPECT_TRUE (p.defaultMidiDirectory.isEmpty()); EXPECT_EQ (p.lastSketchDirectory, "/x"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        restartWith (c.json);
        c.check (store());
    }
}

TEST_F (PreferencesTest, ScanPathsKeepOnlyExistingFolders)
{
    const auto folder = temp / "plugins";
    folder.createDirectory();
    const auto file = temp / "file.txt";
    file.replaceWithText ("x");

    // Four entries, of which only the existing folder may stay: a plain file, a missing path and a
    // relative path are dropped. JSON::toString does the quoting, so any special characters in the
    // temporary path are escaped.
    auto paths = juce::JSON::toString (juce::Array<juce::var> { folder.getFullPathName(), file.getFullPathName(),
                                                                (temp / "missing").getFullPathName(), "relative/dir" });
    restartWith ("{\"customScanPaths\": " + paths + "}");
    EXPECT_EQ (store().customScanPaths, juce::StringArray (folder.getFullPathName()));
}

TEST_F (PreferencesTest, ColoursAndMapsAreWrittenBackExactly)
{
    restartWith (R"({"brushColour": 4294901760, "brushRecentColours": [16777215, 4278190080],)"
                 R"( "themeGridTone": {"Zeta": 0.5, "Alpha": -0.25}, "synthTierOverrides": {"S": 1}})");
    store().save();
    const auto text = settingsText();
    // Both 4294901760 and 4278190080 exceed the largest signed 32-bit value, so they must be
    // written as unsigned numbers and not come out negative.
    EXPECT_TRUE (text.contains ("\"brushColour\": 4294901760, \"brushRecentColours\": [16777215, 4278190080], "));
    // The maps are sorted by key, so Alpha is written before Zeta although the file had them the
    // other way round.
    EXPECT_TRUE (text.contains ("\"themeGridTone\": {\"Alpha\": -0.25, \"Zeta\": 0.5}, "));
    EXPECT_TRUE (text.contains ("\"synthTierOverrides\": {\"S\": 1}, "));
}

TEST_F (PreferencesTest, OldRecordingDefaultsAreResetAndTheMarkerWritten)
{
    // Without the recordDefaultsV2 marker the stored recording values count as old defaults and
    // are replaced, whatever they are.
    restartWith (R"({"recordSimplifyMode": 2, "recordSimplifyStrength": 0.2, "recordSimplifyStrengthExpr": 0.1})");
    EXPECT_EQ (store().recordSimplifyMode, 0);
    EXPECT_FLOAT_EQ (store().recordSimplifyStrength, 1.0f);
    EXPECT_FLOAT_EQ (store().recordSimplifyStrengthExpr, 0.75f);
    EXPECT_TRUE ((bool) settingsJson()["recordDefaultsV2"]);

    // With the marker present the same values are the user's own and stay, so the reset cannot
    // strike twice.
    restartWith (R"({"recordDefaultsV2": true, "recordSimplifyMode": 2, "recordSimplifyStrength": 0.2})");
    EXPECT_EQ (store().recordSimplifyMode, 2);
    EXPECT_FLOAT_EQ (store().recordSimplifyStrength, 0.2f);
}

TEST_F (PreferencesTest, SchemaZeroTurnsTheSoftwareRendererOff)
{
    restartWith (R"({"sessionId": "abc", "settingsSchemaVersion": 0, "useSoftwareRenderer": true})");
    EXPECT_FALSE (store().useSoftwareRenderer);
    // The session id was readable, so the load wrote nothing; the new version reaches the file
    // only here.
    store().save();
    EXPECT_EQ ((int) settingsJson()["settingsSchemaVersion"], 1);
    EXPECT_EQ (settingsJson()["sessionId"].toString(), "abc");

    // Version 1 is past the reset, so the user's choice of the software renderer holds.
    restartWith (R"({"settingsSchemaVersion": 1, "useSoftwareRenderer": true})");
    EXPECT_TRUE (store().useSoftwareRenderer);
}

TEST_F (PreferencesTest, UnknownKeysSurviveTheLoadAndVanishAtTheNextSave)
{
    restartWith (R"({"sessionId": "keep", "someFutureKey": 42})");
    EXPECT_TRUE (settingsText().contains ("someFutureKey")); // no save yet: the session id was readable
    store().pitchBendRange = 24;
    store().save();
    // A save writes the file anew from the keys the store knows, so anything else in the old file
    // is lost.
    EXPECT_FALSE (settingsText().contains ("someFutureKey"));
    EXPECT_EQ ((int) settingsJson()["pitchBendRange"], 24);
}

TEST_F (PreferencesTest, MalformedFileIsKeptAsideBeforeTheFirstSave)
{
    // Cut off after a readable uiScale: a file that does not parse is given up as a whole, so the
    // 150 is not rescued.
    const juce::String broken = "{\"uiScale\": 150, oops";
    restartWith (broken);

    EXPECT_FALSE (store().firstRun);
    EXPECT_EQ (store().uiScale, 100);

    auto backups = settings().getParentDirectory().findChildFiles (juce::File::findFiles, false, "settings.json.bad-*");
    ASSERT_EQ (backups.size(), 1);
    // The copy must hold the user's text unchanged, since settings.json has already been replaced
    // by the load.
    EXPECT_EQ (backups[0].loadFileAsString(), broken);
    EXPECT_EQ (settingsJson()["sessionId"].toString(), store().sessionId);

    store().save(); // later saves leave the backup alone
    EXPECT_EQ (settings().getParentDirectory().findChildFiles (juce::File::findFiles, false, "settings.json.bad-*").size(), 1);
}

TEST_F (PreferencesTest, WrongKindsOfValuesTakeTheirDefaultsKeepTheFileAsideAndAreSaidOnce)
{
    // "abc" was read as 0, held at 75 and written back as 75.
    const juce::String wrong = R"({"uiScale": "abc", "pitchBendRange": 24, "showStatusHints": [1], "lastSketchDirectory": 5})";
    // Three keys hold the wrong kind of value and one is right. Unlike a malformed file, this one
    // parses, so only the three fall back to their defaults.
    restartWith (wrong);
    EXPECT_EQ (store().uiScale, 100) << "the key's default";
    // A default put in for a bad value must not pass for a scale the user picked.
    EXPECT_FALSE (store().uiScaleChosen);
    EXPECT_EQ (store().pitchBendRange, 24) << "the keys that were right are kept";
    EXPECT_EQ ((int) settingsJson()["uiScale"], 100);

    auto backups = settings().getParentDirectory().findChildFiles (juce::File::findFiles, false, "settings.json.bad-*");
    ASSERT_EQ (backups.size(), 1) << "the file is kept beside the new one";
    EXPECT_EQ (backups[0].loadFileAsString(), wrong);

    const auto problem = store().takeSettingsProblem();
    // The names are listed in an order other than the file's, where uiScale comes first.
    EXPECT_TRUE (problem.contains ("showStatusHints, uiScale, lastSketchDirectory")) << problem;
    EXPECT_TRUE (problem.contains ("back to their defaults")) << problem;
    // Taking the message also clears it, so a second caller gets an empty string.
    EXPECT_TRUE (store().takeSettingsProblem().isEmpty()) << "said once";

    // The load has already replaced the bad values in the file, so this start finds nothing to
    // report and makes no second backup.
    restart();
    EXPECT_TRUE (store().takeSettingsProblem().isEmpty()) << "the new file holds nothing wrong";
    EXPECT_EQ (settings().getParentDirectory().findChildFiles (juce::File::findFiles, false, "settings.json.bad-*").size(), 1);
}

TEST_F (PreferencesTest, EffectiveUiScale)
{
    // The inputs of the effective scale and the percentage they must give. Every row sets all six
    // inputs, because the rows share one store.
    struct Case
    {
        bool plugin;
        int uiScale, uiScalePlugin;
        bool chosen;
        int fit, suggested;
        int expectedPercent;
    };
    // The application uses uiScale, and a plug-in uses uiScalePlugin when that is positive. With
    // -1 a plug-in whose uiScale was chosen gets 110 here, the fit value, and not 150. With
    // nothing chosen it follows the suggestion, held within 75 and 200: 60 gives 75, and 300 gives
    // 200 even though fit is 100.
    const Case cases[] = {
        { false, 150, 120, true, 100, 100, 150 },
        { true, 150, 120, true, 100, 100, 120 },
        { true, 150, -1, true, 110, 100, 110 },
        { true, 150, -1, false, 110, 60, 75 },
        { true, 100, -1, false, 100, 300, 200 },
    };
    for (const auto& c : cases)
    {
        // The expected percentages all differ, so this number alone identifies the row.
        SCOPED_TRACE (c.expectedPercent);
        auto& p = store();
        p.runningAsPlugin = c.plugin;
        p.uiScale = c.uiScale;
        p.uiScalePlugin = c.uiScalePlugin;
        p.uiScaleChosen = c.chosen;
        p.fitScalePercent = c.fit;
        p.suggestedScalePercent = c.suggested;
        EXPECT_EQ (p.uiScalePercent(), c.expectedPercent);
        // The free function reads the same shared store and returns a factor: 150 percent is 1.5.
        EXPECT_FLOAT_EQ (prefs::currentUiScale(), c.expectedPercent / 100.0f);
    }
}

TEST_F (PreferencesTest, RememberedFolders)
{
    const auto folder = temp / "music";
    folder.createDirectory();
    const auto file = folder.getChildFile ("song.gky");
    file.replaceWithText ("x");

    // Given a file, the setter remembers the folder that holds it; given a folder, as below, it
    // remembers the folder itself.
    store().setLastSketchDirectory (file);
    EXPECT_EQ (store().lastSketchDirectory, folder.getFullPathName());
    store().setLastBrowseDirectory (folder);
    EXPECT_EQ (store().lastBrowseDirectory, folder.getFullPathName());
    // The setter saves by itself; no save() was called.
    EXPECT_EQ (settingsJson()["lastBrowseDirectory"].toString(), folder.getFullPathName());

    EXPECT_EQ (store().lastSketchFolder(), folder);
    EXPECT_EQ (store().sketchesFolder(), folder);

    // Once the remembered folder is gone the two getters part ways: lastSketchFolder falls back to
    // Sketches below the documents folder and makes sure it exists, while sketchesFolder falls
    // back to the folder above documents.
    folder.deleteRecursively();
    EXPECT_EQ (store().lastSketchFolder(), platform::AppFolders::documents().getChildFile ("Sketches"));
    EXPECT_TRUE (store().lastSketchFolder().isDirectory());
    EXPECT_EQ (store().sketchesFolder(), platform::AppFolders::documents().getParentDirectory());
    EXPECT_EQ (store().autosavesFolder(), prefs::appDataFolder().getChildFile ("Autosaves"));
    EXPECT_EQ (prefs::settingsFile(), temp.get().getChildFile ("config/Glimmerkey/settings.json"));
}

TEST_F (PreferencesTest, AssignWidthSourceIsClampedAndNeverStored)
{
    // 7 is past the end of the range and is held at 3.
    store().setAssignWidthSource (7);
    EXPECT_EQ (store().assignWidthSource, 3);
    EXPECT_FALSE (settingsText().contains ("assignWidth"));
    restart();
    // Back at 0, since the value lives only as long as the process.
    EXPECT_EQ (store().assignWidthSource, 0);

    // In contrast, these two setters write the file themselves, so their values come through the
    // restart without a save().
    store().setClapNoteExpressions (true);
    store().setHeaderScopeShown (false);
    restart();
    EXPECT_TRUE (store().clapNoteExpressions);
    EXPECT_FALSE (store().headerScopeShown);
}

TEST_F (PreferencesTest, EverySettingSurvivesARestart)
{
    auto& p = store();
    // Has to be an existing folder, because the load drops scan paths that are not. The MIDI
    // folder below is not checked that way and may be made up.
    p.customScanPaths.add (temp.get().getFullPathName());
    p.defaultMidiDirectory = "/midi";
    p.transposeFollow = 2;
    p.noteShadingDepth = 1.25f;
    p.followOffset = 2.5;
    // A double with nine decimals, compared exactly after the restart: the file must carry enough
    // digits to restore it.
    p.quickDetuneSpread = 0.123456789;
    p.trackpadScrollSpeed = 4.5f;
    p.stampAuditionKey = "shift + a";
    p.brushColour = 0x10203040;
    // Neither colour is zero, as zeros would be filtered out by the load; the first one also needs
    // the full unsigned range.
    p.brushRecentColours = { 0xff000001, 0x00000002 };
    // Quotes and non-ASCII letters in a map key test the escaping on the way out and the decoding
    // on the way back.
    const auto oddName = juce::String::fromUTF8 ("Ünïcode \"name\"");
    p.themeGridOpacity[oddName] = 0.25f;
    p.seenNewsIds = juce::StringArray ({ "n1", "n2" });
    p.lastSeenWhatsNewVersion = "1.2.3";
    p.usageTelemetryEnabled = true;
    p.save();
    const auto before = settingsText();

    restart();
    EXPECT_EQ (store().customScanPaths, juce::StringArray (temp.get().getFullPathName()));
    EXPECT_EQ (store().defaultMidiDirectory, "/midi");
    EXPECT_EQ (store().transposeFollow, 2);
    EXPECT_FLOAT_EQ (store().noteShadingDepth, 1.25f);
    EXPECT_EQ (store().followOffset, 2.5);
    EXPECT_EQ (store().quickDetuneSpread, 0.123456789);
    EXPECT_FLOAT_EQ (store().trackpadScrollSpeed, 4.5f);
    EXPECT_EQ (store().brushRecentColours, (std::vector<juce::uint32> { 0xff000001, 0x00000002 }));
    EXPECT_EQ (store().themeGridOpacity.at (oddName), 0.25f);

    store().save();
    // Loading and saving again must reproduce the text exactly, apart from the version that the
    // load raised from 0 to 1.
    EXPECT_EQ (settingsText(), before.replace ("\"settingsSchemaVersion\": 0", "\"settingsSchemaVersion\": 1"));
}
} // namespace glimmerkey::test
