/*
 * Converts the settings between their struct and a JSON object through a single table with one
 * rule per key. A rule holds the key's name, a reader, a writer and a type test, so loading and
 * saving share the same row. The small builder functions make rules from a member pointer and,
 * where needed, a range; ranges are applied on reading, while the writers put out what the member
 * holds. read() walks the table from top to bottom, and some readers rely on rows above them.
 * After the walk it resets the memory-only values and applies the version step.
 */
#include "prefs/SettingsKeys.h"

#include "platform/CheckedNumbers.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace glimmerkey::prefs
{
namespace
{
using V = SettingsValues;

/** How one key is read and written. `read` receives null when the key is absent, and when its
    value is of a type `accepts` refuses (a text where a number belongs): the key then keeps its
    default. */
struct KeyRule
{
    // The pointer is kept, not the text, and the writers capture it too, so a name must outlive
    // the table; string literals do.
    const char* name;
    std::function<void (V&, const juce::var*)> read;
    std::function<void (const V&, juce::DynamicObject&)> write;
    // Rules built without accepting() keep this default: their keys take a value of any type and
    // are never reported as wrong.
    std::function<bool (const juce::var&)> accepts = [] (const juce::var&) { return true; };
};

/** A JSON number or boolean, or a text that is wholly a decimal number. */
bool isNumber (const juce::var& v)
{
    // Booleans count as numbers, so a switch written as 0 or 1 and a number written as true or
    // false both load.
    if (v.isInt() || v.isInt64() || v.isDouble() || v.isBool())
        return true;
    if (! v.isString())
        return false;
    // The pointers below refer to this copy, which therefore has to live until the return.
    // Trimming lets " 12 " pass.
    const auto text = v.toString().trim().toStdString();
    const char* begin = text.data();
    const char* end = begin + text.size();
    // One sign is skipped by hand; a lone "-" then leaves nothing and is refused.
    if (begin != end && (*begin == '-' || *begin == '+'))
        ++begin;
    double value = 0.0;
    // The number must reach the end of the text, so "12" passes while "12px" does not.
    return begin != end && platform::CheckedNumbers::readDecimal (begin, end, value) == end;
}

bool isText (const juce::var& v) { return v.isString(); }
bool isList (const juce::var& v) { return v.isArray(); }
// JUCE also calls an array an object, so a list has to be ruled out where a map belongs.
bool isObject (const juce::var& v) { return v.isObject() && ! v.isArray(); }

KeyRule accepting (KeyRule rule, bool (*accepts) (const juce::var&))
{
    rule.accepts = accepts;
    return rule;
}

using IntRule = std::function<int (int)>;

IntRule clampInt (int low, int high)
{
    // clampInt (0, 2) turns 7 into 2 and -1 into 0.
    return [low, high] (int v) { return juce::jlimit (low, high, v); };
}

IntRule allowedInt (std::initializer_list<int> allowed, int replacement)
{
    // The list's array ends with the call, but the rule runs much later, so the numbers are copied
    // into a vector that the lambda owns.
    std::vector<int> set (allowed);
    // A number outside the set gets the replacement, not its nearest neighbour: with { 1, 4, 8,
    // 16, 32 } and 4, a 30 becomes 4.
    return [set, replacement] (int v) { return std::find (set.begin(), set.end(), v) != set.end() ? v : replacement; };
}

KeyRule flag (const char* name, bool V::*member)
{
    // The test refuses the text "true", though JUCE could convert it; true, 1 and "1" are taken.
    return accepting ({ name,
                        [member] (V& values, const juce::var* v) { if (v != nullptr) values.*member = static_cast<bool> (*v); },
                        [name, member] (const V& values, juce::DynamicObject& out) { out.setProperty (name, values.*member); } },
                      isNumber);
}

KeyRule integer (const char* name, int V::*member, IntRule rule = {})
{
    return accepting ({ name,
             [member, rule] (V& values, const juce::var* v)
             {
                 if (v == nullptr)
                     return;
                 // toInt() has already limited the value to int, so a huge number reaches the rule
                 // as the largest int, and clampInt (1, 60) makes it 60.
                 const auto value = SettingsKeys::toInt (*v);
                 // An empty std::function would throw when called, so a key without a rule takes
                 // the number as it is.
                 values.*member = rule ? rule (value) : value;
             },
             [name, member] (const V& values, juce::DynamicObject& out) { out.setProperty (name, values.*member); } },
                      isNumber);
}

template <typename Number>
KeyRule real (const char* name,
              Number V::*member,
              Number low = std::numeric_limits<Number>::lowest(),
              Number high = std::numeric_limits<Number>::max(),
              std::optional<Number> loadDefault = {})
{
    return accepting ({ name,
             [member, low, high, loadDefault] (V& values, const juce::var* v)
             {
                 if (v == nullptr)
                 {
                     // An absent key normally leaves the member alone; a load default overrides
                     // it, so a file without the key can give another value than a start with no
                     // file at all.
                     if (loadDefault)
                         values.*member = *loadDefault;
                     return;
                 }
                 const auto value = platform::CheckedNumbers::doubleValue (*v); // a text may hold any exponent
                 // NaN would slip through a clamp, so a value that is not finite leaves the member
                 // as it was. The inner clamp comes before the cast because a double beyond the
                 // float range has no defined conversion: 1e300 becomes 1e30, which a range of 0
                 // to 1 then makes 1.
                 if (std::isfinite (value))
                     values.*member = juce::jlimit (low, high, static_cast<Number> (juce::jlimit (-1.0e30, 1.0e30, value)));
             },
             [name, member] (const V& values, juce::DynamicObject& out)
             {
                 out.setProperty (name, static_cast<double> (values.*member));
             } },
                      isNumber);
}

KeyRule text (const char* name, juce::String V::*member)
{
    // An empty text is taken and written like any other, so such a setting can be cleared for
    // good, unlike with textWhenSet().
    return accepting ({ name,
                        [member] (V& values, const juce::var* v) { if (v != nullptr) values.*member = v->toString(); },
                        [name, member] (const V& values, juce::DynamicObject& out) { out.setProperty (name, values.*member); } },
                      isText);
}

/** Texts (folders, the session id) that are taken and written only when they are not empty. */
KeyRule textWhenSet (const char* name, juce::String V::*member)
{
    return accepting ({ name,
             [member] (V& values, const juce::var* v)
             {
                 if (v != nullptr && v->toString().isNotEmpty())
                     values.*member = v->toString();
             },
             [name, member] (const V& values, juce::DynamicObject& out)
             {
                 // Leaving the key out means that a cleared member comes back as its built-in
                 // default at the next load.
                 if ((values.*member).isNotEmpty())
                     out.setProperty (name, values.*member);
             } },
                      isText);
}

KeyRule textList (const char* name, juce::StringArray V::*member, std::function<bool (const juce::String&)> keep)
{
    return accepting ({ name,
             [member, keep] (V& values, const juce::var* v)
             {
                 if (v == nullptr)
                     return;
                 auto& list = values.*member;
                 // A list in the file replaces the default as a whole, even when it is empty;
                 // without the clear both would be mixed.
                 list.clear();
                 if (const auto* array = v->getArray())
                     for (const auto& entry : *array)
                         if (keep (entry.toString()))
                             list.add (entry.toString());
             },
             [name, member] (const V& values, juce::DynamicObject& out)
             {
                 juce::Array<juce::var> array;
                 for (const auto& entry : values.*member)
                     array.add (entry);
                 out.setProperty (name, array);
             } },
                      isList);
}

bool namesExistingFolder (const juce::String& path)
{
    // A folder that is missing during the load leaves the list, and the next save writes the list
    // without it. The absolute test comes first because File expects such a path.
    return juce::File::isAbsolutePath (path) && juce::File (path).isDirectory();
}

juce::uint32 lowBits (juce::int64 value)
{
    // Going through the unsigned type keeps the bit pattern of a negative number: -16777216 gives
    // 0xff000000.
    return static_cast<juce::uint32> (static_cast<juce::uint64> (value) & 0xffffffffu);
}

KeyRule colour (const char* name, juce::uint32 V::*member)
{
    return accepting ({ name,
             [member] (V& values, const juce::var* v)
             {
                 if (v != nullptr)
                     values.*member = lowBits (SettingsKeys::toInt64 (*v));
             },
             [name, member] (const V& values, juce::DynamicObject& out)
             {
                 // Written through 64 bits, an opaque colour stays positive: 0xff000000 goes out
                 // as 4278190080.
                 out.setProperty (name, static_cast<juce::int64> (values.*member));
             } },
                      isNumber);
}

KeyRule recentColours (const char* name, std::vector<juce::uint32> V::*member)
{
    // The limit holds on loading only; the writer puts out the whole list.
    constexpr size_t maxRecent = 6;
    return accepting ({ name,
             [member] (V& values, const juce::var* v)
             {
                 if (v == nullptr)
                     return;
                 auto& list = values.*member;
                 list.clear();
                 // Zero entries are skipped before they are counted, so they use up none of the
                 // six places; of seven other colours the first six stay.
                 if (const auto* array = v->getArray())
                     for (const auto& entry : *array)
                         if (const auto c = lowBits (SettingsKeys::toInt64 (entry)); c != 0 && list.size() < maxRecent)
                             list.push_back (c);
             },
             [name, member] (const V& values, juce::DynamicObject& out)
             {
                 juce::Array<juce::var> array;
                 for (auto c : values.*member)
                     array.add (static_cast<juce::int64> (c));
                 out.setProperty (name, array);
             } },
                      isList);
}

template <typename Number, typename Convert>
KeyRule mapKey (const char* name, std::map<juce::String, Number> V::*member, Convert convert)
{
    return accepting ({ name,
             [member, convert] (V& values, const juce::var* v)
             {
                 if (v == nullptr)
                     return;
                 auto& map = values.*member;
                 map.clear();
                 // convert gives nothing for a value it cannot use, and then just that entry is
                 // left out while the others load.
                 if (auto* object = v->getDynamicObject())
                     for (const auto& property : object->getProperties())
                         if (const auto key = property.name.toString(); key.isNotEmpty())
                             if (const auto value = convert (property.value))
                                 map[key] = *value;
             },
             [name, member] (const V& values, juce::DynamicObject& out)
             {
                 juce::DynamicObject::Ptr object = new juce::DynamicObject();
                 // The cast picks double for float maps and int for the others, as a var has no
                 // float type.
                 for (const auto& [key, value] : values.*member) // std::map: ascending key order
                     object->setProperty (key, static_cast<std::conditional_t<std::is_floating_point_v<Number>, double, int>> (value));
                 out.setProperty (name, juce::var (object.get()));
             } },
                      isObject);
}

KeyRule numberMap (const char* name, std::map<juce::String, float> V::*member, float low, float high)
{
    return mapKey (name, member, [low, high] (const juce::var& v) -> std::optional<float>
                   {
                       // The type test looks at the outer object only, so an inner text gets here,
                       // and JUCE's conversion makes 0 of one that holds no number.
                       const auto value = static_cast<double> (v);
                       if (! std::isfinite (value))
                           return std::nullopt;
                       return static_cast<float> (juce::jlimit ((double) low, (double) high, value));
                   });
}

KeyRule tierMap (const char* name, std::map<juce::String, int> V::*member)
{
    // Each stored number is reduced to two states: 2 or -3 becomes 1 and 0 stays 0. Fractions are
    // cut first, so 0.5 gives 0.
    return mapKey (name, member, [] (const juce::var& v) -> std::optional<int>
                   { return SettingsKeys::toInt64 (v) != 0 ? 1 : 0; });
}

KeyRule uiScaleChosenKey()
{
    // A file without this key is judged by its scale: 125 counts as chosen, 100 does not. The
    // reader looks at uiScale, so its row has to stand above this one in the table.
    return { "uiScaleChosen",
             [] (V& values, const juce::var* v)
             { values.uiScaleChosen = v != nullptr ? static_cast<bool> (*v) : values.uiScale != 100; },
             [] (const V& values, juce::DynamicObject& out) { out.setProperty ("uiScaleChosen", values.uiScaleChosen); } };
}

/** A file written before the current recording defaults gets them back. */
KeyRule recordDefaultsMarker()
{
    return { "recordDefaultsV2",
             [] (V& values, const juce::var* v)
             {
                 // The three rows for these members must stand above the marker, as it overwrites
                 // what they loaded. A stored strength of 0.4 becomes 1.0 when the marker is
                 // missing. The writer puts out true each time, so after the next save the user's
                 // values are kept.
                 if (v == nullptr || ! static_cast<bool> (*v))
                 {
                     values.recordSimplifyMode = 0;
                     values.recordSimplifyStrength = 1.0f;
                     values.recordSimplifyStrengthExpr = 0.75f;
                 }
             },
             [] (const V&, juce::DynamicObject& out) { out.setProperty ("recordDefaultsV2", true); } };
}

const std::vector<KeyRule>& keyTable()
{
    // A new setting needs a row here, as a member without one is neither loaded nor saved. Rows
    // may move only as long as those that other readers depend on stay above them.
    static const std::vector<KeyRule> table {
        textList ("customScanPaths", &V::customScanPaths, namesExistingFolder),
        textList ("seenNewsIds", &V::seenNewsIds, [] (const juce::String&) { return true; }),
        text ("lastSeenWhatsNewVersion", &V::lastSeenWhatsNewVersion),
        flag ("showWhatsNewOnStartup", &V::showWhatsNewOnStartup),
        textWhenSet ("defaultMidiDirectory", &V::defaultMidiDirectory),
        textWhenSet ("sessionId", &V::sessionId),
        flag ("showQuickStartOnOpen", &V::showQuickStartOnOpen),
        integer ("rightClickMode", &V::rightClickMode),
        integer ("transposeFollow", &V::transposeFollow, clampInt (0, 2)),
        flag ("pitchLabelsCents", &V::pitchLabelsCents),
        flag ("headerScopeShown", &V::headerScopeShown),
        text ("mpeTipsShown", &V::mpeTipsShown),
        integer ("headerScopeRangeMs", &V::headerScopeRangeMs, clampInt (10, 1000)),
        integer ("headerScopeGain", &V::headerScopeGain, clampInt (0, 8)),
        integer ("headerScopeStyle", &V::headerScopeStyle, clampInt (0, 1)),
        flag ("headerScopeVolumeColour", &V::headerScopeVolumeColour),
        flag ("headerScopeLock", &V::headerScopeLock),
        integer ("headerScopeLockNote", &V::headerScopeLockNote, clampInt (0, 2)),
        integer ("headerScopeCycles", &V::headerScopeCycles, allowedInt ({ 0, 1, 2, 4, 8 }, 0)),
        integer ("rightClickPointsMode", &V::rightClickPointsMode, clampInt (0, 1)),
        flag ("showPitchPoints", &V::showPitchPoints),
        flag ("showStatusHints", &V::showStatusHints),
        flag ("noteStrikeAnim", &V::noteStrikeAnim),
        flag ("pillCalloutDismissed", &V::pillCalloutDismissed),
        flag ("stampPanelCollapsed", &V::stampPanelCollapsed),
        integer ("prefsTab2", &V::prefsTab2, clampInt (0, 5)),
        integer ("uiScale", &V::uiScale, clampInt (75, 200)),
        uiScaleChosenKey(),
        integer ("uiScalePlugin", &V::uiScalePlugin, [] (int v) { return v >= 0 ? juce::jlimit (75, 200, v) : v; }),
        flag ("showSynthQuickStart", &V::showSynthQuickStart),
        flag ("showModeOnboarding", &V::showModeOnboarding),
        flag ("realisticPianoKeys", &V::realisticPianoKeys),
        integer ("noteShading", &V::noteShading, clampInt (0, 3)),
        integer ("bentNoteShading", &V::bentNoteShading, clampInt (0, 2)),
        real ("noteShadingDepth", &V::noteShadingDepth, 0.0f, 2.0f),
        flag ("barGroupShading", &V::barGroupShading),
        flag ("clapNoteExpressions", &V::clapNoteExpressions),
        text ("playheadImageFile", &V::playheadImageFile),
        real ("playheadImageSize", &V::playheadImageSize, 8.0f, 128.0f),
        real ("playheadImageAnchorX", &V::playheadImageAnchorX, 0.0f, 1.0f),
        real ("playheadImageAnchorY", &V::playheadImageAnchorY, 0.0f, 1.0f),
        flag ("playheadImageTint", &V::playheadImageTint),
        flag ("scanOverlayOnTop", &V::scanOverlayOnTop),
        flag ("scanGhostNotes", &V::scanGhostNotes),
        flag ("autosaveEnabled", &V::autosaveEnabled),
        integer ("autosaveIntervalMin", &V::autosaveIntervalMin, clampInt (1, 60)),
        integer ("autosaveKeep", &V::autosaveKeep, clampInt (1, 100)),
        flag ("autosaveNextToSketch", &V::autosaveNextToSketch),
        integer ("scanPanelSections2", &V::scanPanelSections2),
        integer ("scanPanelTab", &V::scanPanelTab, clampInt (0, 4)),
        integer ("jiRootSource", &V::jiRootSource),
        flag ("viewBeforeBarOne", &V::viewBeforeBarOne),
        flag ("timeSnapping", &V::timeSnapping),
        flag ("scanAnchorSnap", &V::scanAnchorSnap),
        flag ("pitchSnapping", &V::pitchSnapping),
        real ("scaleWashBrightness", &V::scaleWashBrightness, 0.0f, 3.0f),
        integer ("pitchBendRange", &V::pitchBendRange, clampInt (1, 96)),
        integer ("recordOffsetMs", &V::recordOffsetMs, clampInt (-150, 150)),
        real ("followOffset", &V::followOffset, 0.0, 4.0),
        real ("trackpadScrollSpeed", &V::trackpadScrollSpeed, 1.0f, 5.0f, std::optional<float> (3.0f)), // a file without it gets 3.0
        real ("mouseWheelSpeed", &V::mouseWheelSpeed, 0.25f, 4.0f),
        real ("middleDragZoomSpeed", &V::middleDragZoomSpeed, 0.25f, 4.0f),
        flag ("autoExpandTimeline", &V::autoExpandTimeline),
        flag ("hideGhostsDuringPlayback", &V::hideGhostsDuringPlayback),
        flag ("showStopLine2", &V::showStopLine2),
        flag ("showStartLine", &V::showStartLine),
        flag ("showChordReadout", &V::showChordReadout),
        flag ("deleteAnimation", &V::deleteAnimation),
        flag ("showLfoGenesis", &V::showLfoGenesis),
        integer ("autoGridDensity", &V::autoGridDensity, clampInt (0, 2)),
        flag ("automationPanelOpen", &V::automationPanelOpen),
        flag ("gamepadEnabled", &V::gamepadEnabled),
        flag ("freeTransformShortcut", &V::freeTransformShortcut),
        flag ("holdEraseHover", &V::holdEraseHover),
        text ("stampAuditionKey", &V::stampAuditionKey),
        flag ("warpHintDismissed", &V::warpHintDismissed),
        flag ("viewTipArmed", &V::viewTipArmed),
        flag ("viewTipDismissed", &V::viewTipDismissed),
        flag ("bitwigTipShown", &V::bitwigTipShown),
        flag ("freeTransformSnapX2", &V::freeTransformSnapX2),
        flag ("freeTransformSnapY2", &V::freeTransformSnapY2),
        flag ("shiftScaleHintDismissed2", &V::shiftScaleHintDismissed2),
        integer ("quickDetuneVoices", &V::quickDetuneVoices),
        flag ("navBarVisible", &V::navBarVisible),
        real ("quickDetuneSpread", &V::quickDetuneSpread),
        flag ("mpeHighSampleRecording", &V::mpeHighSampleRecording),
        integer ("recordSimplifyMode", &V::recordSimplifyMode, clampInt (0, 2)),
        real ("recordSimplifyStrength", &V::recordSimplifyStrength, 0.0f, 1.0f),
        real ("recordSimplifyStrengthExpr", &V::recordSimplifyStrengthExpr, 0.0f, 1.0f),
        flag ("recordCaptureLFOs", &V::recordCaptureLFOs),
        flag ("midiInputsChosen", &V::midiInputsChosen),
        flag ("preserveFineTuning", &V::preserveFineTuning),
        flag ("voicePolishPass", &V::voicePolishPass),
        recordDefaultsMarker(),
        flag ("mixerPanelOpen", &V::mixerPanelOpen),
        flag ("playlistOpen", &V::playlistOpen),
        integer ("playlistHeight", &V::playlistHeight),
        flag ("synthOpensDetached", &V::synthOpensDetached),
        integer ("mixerPanelX", &V::mixerPanelX),
        integer ("mixerPanelY", &V::mixerPanelY),
        integer ("keyAnalysisBars", &V::keyAnalysisBars, allowedInt ({ 1, 4, 8, 16, 32 }, 4)),
        real ("cameraFollowSmoothing", &V::cameraFollowSmoothing, 0.0f, 1.0f),
        flag ("cameraRightClickFollow", &V::cameraRightClickFollow),
        real ("brushSimplify", &V::brushSimplify, 0.05f, 1.0f),
        flag ("recordCountIn", &V::recordCountIn),
        flag ("auditionWhilePlaying", &V::auditionWhilePlaying),
        flag ("rulerSound", &V::rulerSound),
        flag ("brushSnapStart2", &V::brushSnapStart2),
        colour ("brushColour", &V::brushColour),
        recentColours ("brushRecentColours", &V::brushRecentColours),
        integer ("pianoKeyUserWidth", &V::pianoKeyUserWidth),
        flag ("synthSpaceLock", &V::synthSpaceLock),
        real ("gridOpacity", &V::gridOpacity, 0.0f, 1.0f),
        numberMap ("themeGridOpacity", &V::themeGridOpacity, 0.0f, 1.0f),
        numberMap ("themeGridTone", &V::themeGridTone, -1.0f, 1.0f),
        integer ("exportMidiFormat", &V::exportMidiFormat, clampInt (-1, 4)),
        integer ("exportBendRange", &V::exportBendRange, clampInt (1, 96)),
        flag ("exportIncludePressure", &V::exportIncludePressure),
        flag ("exportIncludeSlide", &V::exportIncludeSlide),
        flag ("exportIncludePan", &V::exportIncludePan),
        flag ("exportOneTrackPerChannel", &V::exportOneTrackPerChannel),
        integer ("exportMidiRange", &V::exportMidiRange, clampInt (0, 3)),
        tierMap ("synthTierOverrides", &V::synthTierOverrides),
        text ("synthGuideAddress", &V::synthGuideAddress),
        integer ("pluginHostingMode", &V::pluginHostingMode, clampInt (0, 2)),
        flag ("quickBarCollapsed", &V::quickBarCollapsed),
        integer ("keyboardLayout", &V::keyboardLayout, clampInt (0, 2)),
        flag ("useSoftwareRenderer", &V::useSoftwareRenderer),
        integer ("settingsSchemaVersion", &V::settingsSchemaVersion),
        flag ("detachedSynthOnTop", &V::detachedSynthOnTop),
        flag ("usageTelemetryEnabled", &V::usageTelemetryEnabled),
        textWhenSet ("lastBrowseDirectory", &V::lastBrowseDirectory),
        textWhenSet ("lastSketchDirectory", &V::lastSketchDirectory),

    };
    return table;
}
} // namespace

int SettingsKeys::toInt (const juce::var& value, int fallback)
{
    // Going by way of 64 bits lets a large number stop at the limit instead of wrapping:
    // 3000000000 becomes 2147483647.
    const auto wide = toInt64 (value, fallback);
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), wide));
}

juce::int64 SettingsKeys::toInt64 (const juce::var& value, juce::int64 fallback)
{
    // Casting a double beyond the 64-bit range is undefined, so doubles take their own path. The
    // cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (value.isDouble())
    {
        const auto d = static_cast<double> (value);
        if (! std::isfinite (d))
            return fallback;
        // 2^63 itself does not fit: stay just inside the range before truncating.
        return static_cast<juce::int64> (juce::jlimit (-9.2e18, 9.2e18, d));
    }
    // Whole numbers, booleans and numeric texts go through JUCE's own conversion, which does not
    // use the fallback: "12" gives 12.
    return static_cast<juce::int64> (value);
}

juce::StringArray SettingsKeys::read (SettingsValues& values, const juce::var& root)
{
    // A root that is no object gives null here; each key then counts as absent, yet the readers
    // still run.
    auto* object = root.getDynamicObject();

    juce::StringArray wrongTypes;
    for (const auto& rule : keyTable())
    {
        const juce::Identifier id (rule.name);
        // A key that holds a JSON null is present, so its pointer is not null and the type test
        // can refuse it.
        const juce::var* value = object != nullptr ? object->getProperties().getVarPointer (id) : nullptr;
        if (value != nullptr && ! rule.accepts (*value))
        {
            wrongTypes.add (rule.name);
            // The reader sees a refused value as an absent key, so a trackpadScrollSpeed of "fast"
            // is reported and loads as 3.0.
            value = nullptr;
        }
        // Many readers change nothing on null, so the caller must pass a struct that already holds
        // the defaults.
        rule.read (values, value);
    }

    // Values that live only in memory start from zero after every load.
    values.recordRawAndSimplified = false;
    values.cameraFollowAmount = 0.0f;
    values.assignWidthSource = 0;

    // Layout version 1 switched the compatibility renderer off once for every older file.
    if (values.settingsSchemaVersion < 1)
    {
        // This waits until the loop is over, because both members come from rows of the table.
        // Raising the version makes it a single step: once saved as 1, the file keeps a renderer
        // choice the user makes later.
        values.useSoftwareRenderer = false;
        values.settingsSchemaVersion = 1;
    }
    return wrongTypes;
}

juce::DynamicObject::Ptr SettingsKeys::write (const SettingsValues& values)
{
    // A fresh object each time, to which the caller may add keys of its own, as writeFile() does
    // with the shortcuts.
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    for (const auto& rule : keyTable())
        rule.write (values, *object);
    return object;
}
} // namespace glimmerkey::prefs
