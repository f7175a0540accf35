/*
 * Turns the voice panel's settings into an XML document and back through tables of fields, each
 * pairing an attribute name with a function that writes the value and one that stores a read text.
 * The same table serves both directions, so an attribute added to it is saved and loaded alike.
 * Loading checks the root before it changes anything, then applies Engine, Recorder, UI, the pads
 * and Layout in that order; UI has to follow Engine because it shows the key mask that Engine has
 * just stored. Text and file loading both end in the same apply step.
 */
#include "views/voice/presets/VoicePresetFile.h"

#include "platform/CheckedNumbers.h"
#include "views/voice/VoiceTuneTab.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/profile/VoiceFileIO.h"
#include "voice/recorder/VoiceInputControls.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::views
{
namespace
{
using voice::VoiceEngineSettings;

/** One attribute of an element: how it is written and how a read text is stored. */
struct PresetField
{
    // The functions hold references to the settings they serve, so a table must not outlive its
    // targets; here it is built for one pass and dropped. `write` is called without a test and
    // must be set, while `read` may be empty for a value that is applied elsewhere.
    const char* name;
    std::function<juce::String()> write;
    std::function<void (const juce::String&)> read;
};

// `out` is overwritten even when the result is false, so callers use it only after a true result.
bool finiteNumber (const juce::String& text, double& out)
{
    out = platform::CheckedNumbers::doubleValue (text);
    return std::isfinite (out);
}

int intOf (const juce::String& text) { return platform::CheckedNumbers::leadingInt (text); }

// Text that gives no finite number leaves the setting alone, and anything else is clamped to
// lo..hi. A number such as 1e300 is finite as a double but too large for a float; the default
// bounds bring it back to 1e30, so no infinity reaches the engine.
PresetField floatField (const char* name, std::atomic<float>& a, float lo = -1.0e30f, float hi = 1.0e30f)
{
    return { name, [&a] { return juce::String (a.load()); },
             [&a, lo, hi] (const juce::String& t) {
                 double v = 0.0;
                 if (finiteNumber (t, v))
                     a.exchange (std::clamp ((float) v, lo, hi));
             } };
}

// Only finiteness is checked here, there is no range: whatever finite number the preset holds is
// stored as it is.
PresetField doubleField (const char* name, std::atomic<double>& a)
{
    return { name, [&a] { return juce::String (a.load()); },
             [&a] (const juce::String& t) {
                 double v = 0.0;
                 if (finiteNumber (t, v))
                     a.exchange (v);
             } };
}

// The default bounds are the whole int range, so a field without explicit limits is stored
// unclamped. Unlike the float fields there is no rejection: a present attribute always stores
// something.
PresetField intField (const char* name, std::atomic<int>& a, int lo = std::numeric_limits<int>::min(), int hi = std::numeric_limits<int>::max())
{
    return { name, [&a] { return juce::String (a.load()); },
             [&a, lo, hi] (const juce::String& t) { a.exchange (std::clamp (intOf (t), lo, hi)); } };
}

// Written as 1 or 0 but read more loosely, so a hand-edited "true" or "yes" works as well.
PresetField flagField (const char* name, std::atomic<bool>& a)
{
    return { name, [&a] { return juce::String (a.load() ? 1 : 0); },
             [&a] (const juce::String& t) { a.exchange (VoicePresetFile::flagValue (t)); } };
}

/** A destination code: channel pressure (-1) or a controller number. */
PresetField targetField (const char* name, std::atomic<int>& a)
{
    return { name, [&a] { return juce::String (a.load()); },
             [&a] (const juce::String& t) {
                 // All negative codes fold into -1 and large ones stop at 127: -5 becomes -1 and
                 // 200 becomes 127.
                 const int v = intOf (t);
                 a.exchange (v < 0 ? -1 : std::min (v, 127));
             } };
}

// One comma list for a setting that every route has, with the position in the list as the route's
// index. `readItem` turns the parsed number into the stored type and is the place for a range, as
// the list itself has none.
template <typename T, typename Read>
PresetField listField (const char* name, std::array<std::atomic<T>, voice::routeCount>& values, Read readItem)
{
    return { name,
             [&values] {
                 juce::StringArray items;
                 for (auto& v : values)
                     items.add (juce::String ((int) v.load()));
                 return items.joinIntoString (",");
             },
             [&values, readItem] (const juce::String& t) {
                 // Blank items keep their place: "10,,30" sets routes 0 and 2 and leaves route 1
                 // as it was. A short list leaves the remaining routes alone, and items beyond the
                 // last route are ignored.
                 const auto items = juce::StringArray::fromTokens (t, ",", {});
                 for (int k = 0; k < std::min ((int) values.size(), items.size()); ++k)
                     if (items[k].trim().isNotEmpty())
                         values[(size_t) k].exchange (readItem (intOf (items[k].trim())));
             } };
}

// Adds a route's switch, smoothing and destination under three names of their own. `kind` indexes
// the arrays unchecked, so it must be one of the route constants.
void addRoute (std::vector<PresetField>& f, VoiceEngineSettings& s, const char* on, const char* smooth, const char* target, int kind)
{
    const auto k = (size_t) kind;
    f.push_back (flagField (on, s.routeOn[k]));
    f.push_back (floatField (smooth, s.routeSmooth[k], 0.0f, 1.0f));
    f.push_back (targetField (target, s.routeTarget[k]));
}

/** The Engine element's attributes in file order, with the editor's values that travel with them. */
std::vector<PresetField> engineFields (const VoicePresetTargets& t)
{
    // The targets arrive as const, but their members are references, so the fields built here can
    // still write through them. That lets saving and loading share this one table.
    auto& s = t.engine;
    auto& st = t.state;
    auto& rec = t.recorder;
    using namespace voice;
    std::vector<PresetField> f;
    f.push_back (floatField ("sensitivity", s.sensitivity));
    f.push_back (intField ("octaveShift", s.octaveShift));
    f.push_back (intField ("semitoneShift", s.semitoneShift));
    f.push_back (floatField ("gateOn", s.gateOn));
    f.push_back (floatField ("gateOff", s.gateOff));
    // The loudness, mouth and noise routes have their attributes spread over this list under
    // individual names, such as this one for the loudness switch, rather than going through
    // addRoute. Renaming an attribute makes existing presets lose that value on load, as an
    // unknown name is passed over.
    f.push_back (flagField ("pressureEnabled", s.routeOn[routeLoud]));
    f.push_back (floatField ("autoTuneAmount", s.autoTuneAmount, 0.0f, 1.0f));
    f.push_back (floatField ("retuneMs", s.retuneMs));
    f.push_back (floatField ("flexAmount", s.flexAmount, 0.0f, 1.0f));
    f.push_back (floatField ("humanizeAmt", s.humanizeAmt, 0.0f, 1.0f));
    // Only the low 16 bits are kept, so an oversized number is cut rather than clamped: 70000
    // becomes 4464, and -1 becomes 65535.
    f.push_back ({ "tuneScaleMask", [&s] { return juce::String (s.tuneScaleMask.load()); },
                   [&s] (const juce::String& v) { s.tuneScaleMask.exchange (intOf (v) & 0xffff); } });
    f.push_back (floatField ("styleMaxSlew", s.styleMaxSlew));
    f.push_back (floatField ("styleSolidClarity", s.styleSolidClarity));
    f.push_back (floatField ("breathGuard", s.breathGuard));
    f.push_back (floatField ("velLookaheadMs", s.velLookaheadMs));
    f.push_back (floatField ("loudSmooth", s.routeSmooth[routeLoud], 0.0f, 1.0f));
    f.push_back (floatField ("mouthSmooth", s.routeSmooth[routeOpen], 0.0f, 1.0f));
    f.push_back (flagField ("tuneGate", s.tuneGate));
    f.push_back (flagField ("slideFromBrightness", s.routeOn[routeOpen]));
    f.push_back (flagField ("noiseRouteOn", s.routeOn[routeNoise]));
    f.push_back (floatField ("noiseSmooth", s.routeSmooth[routeNoise], 0.0f, 1.0f));
    f.push_back (flagField ("noiseInvert", s.noiseInvert));
    f.push_back (intField ("noiseMode", s.noiseMode, 0, 1));
    f.push_back (intField ("noteEntryMode", s.noteEntryMode, 0, 3));
    f.push_back (intField ("attackHoldMs", s.attackHoldMs));
    f.push_back (targetField ("noiseCC", s.routeTarget[routeNoise]));
    f.push_back (intField ("pitchSmoothWin", s.pitchSmoothWin));
    f.push_back (flagField ("stacPreviewBend", s.stacPreviewBend));
    f.push_back (intField ("retrigGuardMs", s.retrigGuardMs));
    f.push_back (flagField ("triggersActive", s.triggersActive));
    // The three lists differ in what they accept: release times are stored unclamped, inversion
    // takes any number but 0 as on, and scopes are held to 0..3.
    f.push_back (listField ("routeReleaseMs", s.routeReleaseMs, [] (int v) { return v; }));
    f.push_back (listField ("routeInvert", s.routeInvert, [] (int v) { return v != 0; }));
    f.push_back (listField ("routeCcScope", s.routeCcScope, [] (int v) { return std::clamp (v, 0, 3); }));
    f.push_back (flagField ("offOnGateOffOnly", s.offOnGateOffOnly));
    f.push_back (targetField ("loudTarget", s.routeTarget[routeLoud]));
    f.push_back (targetField ("mouthTarget", s.routeTarget[routeOpen]));
    f.push_back (flagField ("noiseStartsNotes", s.noiseStartsNotes));
    addRoute (f, s, "jawRouteOn", "jawSmooth", "jawTarget", routeJaw);
    addRoute (f, s, "tongueRouteOn", "tongueSmooth", "tongueTarget", routeTongue);
    f.push_back (floatField ("splitInterval", s.splitInterval));
    f.push_back (intField ("bendPolicy", s.bendPolicy, 0, 1));
    f.push_back (floatField ("renoteCents", s.renoteCents));
    f.push_back (flagField ("noteSnapKey", s.noteSnapKey));
    f.push_back (doubleField ("renoteStepBeats", s.renoteStepBeats));
    f.push_back (intField ("velSource", s.velSource, 0, 2));
    f.push_back (flagField ("renoteLegato", s.renoteLegato));
    f.push_back (intField ("trigWait", s.trigWait, 1, 3));
    f.push_back (floatField ("releaseMs", s.releaseMs));
    f.push_back (flagField ("cc14bit", s.cc14bit));
    addRoute (f, s, "pitchRouteOn", "pitchSmooth", "pitchTarget", routePitch);
    addRoute (f, s, "growlRouteOn", "growlSmooth", "growlTarget", routeGrowl);
    f.push_back (floatField ("vowelTune", s.vowelTune, 0.0f, 1.0f));
    f.push_back (floatField ("formantScale", s.formantScale, 0.25f, 4.0f));
    f.push_back (floatField ("loudPeakMix", s.loudPeakMix));
    // The tracker's values are read from its pending settings but changed through the recorder's
    // setter, not by storing into the atomic directly. The same goes for templateLock below.
    f.push_back ({ "levelWindowMs", [&rec] { return juce::String (rec.pendingTrackerSettings().levelWindowMs.load()); },
                   [&rec] (const juce::String& v) {
                       double ms = 0.0;
                       if (finiteNumber (v, ms))
                           rec.setLevelWindowMs (std::clamp ((float) ms, 3.0f, 21.0f));
                   } });
    // A plain int of the editor state, not an atomic.
    f.push_back ({ "exprSpacingMs", [&st] { return juce::String (st.exprSpacingMs); },
                   [&st] (const juce::String& v) { st.exprSpacingMs = std::clamp (intOf (v), 2, 60); } });
    f.push_back ({ "routeSpacingMs",
                   [&st] {
                       juce::StringArray items;
                       for (int ms : st.routeSpacingMs)
                           items.add (juce::String (ms));
                       return items.joinIntoString (",");
                   },
                   [&st] (const juce::String& v) {
                       const auto items = juce::StringArray::fromTokens (v, ",", {});
                       for (int k = 0; k < std::min ((int) st.routeSpacingMs.size(), items.size()); ++k)
                           if (items[k].trim().isNotEmpty())
                           {
                               const int ms = intOf (items[k].trim());
                               // 0 is kept as a value of its own, and the lowest spacing above it
                               // is 2, so a 1 is raised: -4 gives 0, 1 gives 2, 25 stays and 90
                               // gives 60.
                               st.routeSpacingMs[(size_t) k] = ms < 1 ? 0 : ms == 1 ? 2 : std::min (ms, 60);
                           }
                   } });
    f.push_back (flagField ("mapShowOut", s.mapShowOut));
    f.push_back (flagField ("mapShowMeas", s.mapShowMeas));
    f.push_back (flagField ("mapShowTmpl", s.mapShowTmpl));
    f.push_back ({ "templateLock", [&rec] { return juce::String (rec.pendingTrackerSettings().templateLock.load()); },
                   [&rec] (const juce::String& v) {
                       double amount = 0.0;
                       if (finiteNumber (v, amount))
                           rec.setTemplateLock (std::clamp ((float) amount, 0.0f, 1.0f));
                   } });
    // The route rows are read apart: their absence empties the list.
    f.push_back ({ "routeSlots", [&st] { return VoicePresetFile::formatRouteSlots (st.routeSlots); }, {} });
    addRoute (f, s, "resoRouteOn", "resoSmooth", "resoTarget", routeReso);
    addRoute (f, s, "bendRouteOn", "bendSmooth", "bendTarget", routeBend);
    addRoute (f, s, "clipRouteOn", "clipSmooth", "clipTarget", routeClip);
    addRoute (f, s, "punchRouteOn", "punchSmooth", "punchTarget", routePunch);
    return f;
}

// The state variants of the field makers bind plain members instead of atomics, so they belong to
// the message thread alone.
PresetField stateFlag (const char* name, bool& b)
{
    return { name, [&b] { return juce::String (b ? 1 : 0); }, [&b] (const juce::String& t) { b = VoicePresetFile::flagValue (t); } };
}

// Both bounds must be given here, since these numbers are choices from short fixed lists.
PresetField stateInt (const char* name, int& i, int lo, int hi)
{
    return { name, [&i] { return juce::String (i); }, [&i, lo, hi] (const juce::String& t) { i = std::clamp (intOf (t), lo, hi); } };
}

// autoGain is written with its real state, but applyXml switches it off again after reading.
std::vector<PresetField> recorderFields (voice::VoiceInputControls& rec)
{
    auto& c = rec.inputChain();
    return { floatField ("hpfHz", c.hpfHz), floatField ("lpfHz", c.lpfHz),
             flagField ("curveEnabled", c.curveEnabled), flagField ("autoGain", c.autoGain) };
}

// `previewMonitor` is passed apart from the state so that a load can report the wish without
// switching live input itself. On saving it is a copy of the current input switch.
std::vector<PresetField> uiFields (VoiceEditorState& st, bool& previewMonitor)
{
    return { stateInt ("style", st.style, 1, 5),
             stateInt ("scale", st.scale, 1, 8),
             stateInt ("curvePreset", st.curvePreset, 0, 6),
             stateFlag ("flatNotes", st.flatNotes),
             stateFlag ("anchorQuiet", st.anchorQuiet),
             stateFlag ("recNotes", st.recNotes),
             stateFlag ("voiceTrace", st.voiceTrace),
             stateFlag ("recExpr", st.recExpr),
             stateFlag ("recTrigs", st.recTrigs),
             stateFlag ("monNotes", st.monNotes),
             stateFlag ("monExpr", st.monExpr),
             stateFlag ("monTrigs", st.monTrigs),
             stateFlag ("gateSame", st.gateSame),
             stateFlag ("scan", st.scanOverlay),
             stateFlag ("previewMonitor", previewMonitor),
             stateInt ("scaleSel", st.scaleSel, 0, 8),
             stateFlag ("previewPlayback", st.previewPlayback) };
}

void writeFields (juce::XmlElement& e, const std::vector<PresetField>& fields)
{
    for (const auto& f : fields)
        e.setAttribute (f.name, f.write());
}

void readFields (const juce::XmlElement& e, const std::vector<PresetField>& fields)
{
    // A missing attribute is skipped, which is what leaves the current value in place. A field
    // without a reader is skipped too, even when its attribute is there.
    for (const auto& f : fields)
        if (f.read && e.hasAttribute (f.name))
            f.read (e.getStringAttribute (f.name));
}

// The position here is also the index into the state's pad curves, so both must keep the same
// order. The names are element names in saved presets.
const char* const padNames[voicePadCount] = { "PadDyn", "PadLoud", "PadMouth", "PadNoise", "PadTongue", "PadJaw",
                                              "PadPitch", "PadGrowl", "PadReso", "PadBend", "PadClip", "PadPunch" };

/** A pad's points as read: at most the pad's capacity, finite, inside 0..1 and ordered by x. */
std::vector<CurvePoint> readPad (const juce::XmlElement& pad)
{
    std::vector<CurvePoint> points;
    for (auto* pt : pad.getChildIterator())
    {
        // The limit counts points in file order, before sorting, so in an overfull pad the later
        // elements are dropped whatever their x is.
        if ((int) points.size() >= CurvePadModel::maxPoints)
            break;
        // A missing or non-finite coordinate counts as 0 instead of dropping the point, so an
        // element without attributes becomes a point at 0, 0 with no bend.
        const auto number = [pt] (const char* name) {
            double v = 0.0;
            return pt->hasAttribute (name) && finiteNumber (pt->getStringAttribute (name), v) ? (float) v : 0.0f;
        };
        points.push_back ({ std::clamp (number ("x"), 0.0f, 1.0f), std::clamp (number ("y"), 0.0f, 1.0f),
                            std::clamp (number ("bend"), -1.0f, 1.0f) });
    }
    // Sorted after clamping, since clamping can make x values equal. The stable sort keeps such
    // points in file order, which preserves the direction of a vertical step.
    std::stable_sort (points.begin(), points.end(), [] (const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    return points;
}
} // namespace

// An index outside the pads is clamped to the first or last name, so the result can be used
// without a check.
const char* VoicePresetFile::padElementName (int pad) { return padNames[std::clamp (pad, 0, voicePadCount - 1)]; }

bool VoicePresetFile::flagValue (const juce::String& text)
{
    // Indexing an empty string yields the null character, so empty or blank text is false. Only
    // the first character counts: "10" is true, while "on" is false.
    const auto c = text.trimStart()[0];
    return c == '1' || c == 'y' || c == 'Y' || c == 't' || c == 'T';
}

std::vector<int> VoicePresetFile::parseRouteSlots (const juce::String& text)
{
    std::vector<int> slots;
    for (const auto& item : juce::StringArray::fromTokens (text, ",", {}))
    {
        if (item.trim().isEmpty())
            continue;
        const int kind = intOf (item.trim());
        // The first appearance decides a row's place, so "3, 1,,3,-2" gives 3 and 1. The range
        // test matters because kinds serve as route indices.
        if (kind >= 0 && kind < voice::routeCount && std::find (slots.begin(), slots.end(), kind) == slots.end())
            slots.push_back (kind);
    }
    return slots;
}

// The counterpart of parseRouteSlots; an empty list gives an empty string, which reads back as no
// rows.
juce::String VoicePresetFile::formatRouteSlots (const std::vector<int>& slots)
{
    juce::StringArray items;
    for (int k : slots)
        items.add (juce::String (k));
    return items.joinIntoString (",");
}

// Values are loaded one after another, so the document is no single snapshot if something else
// changes a setting meanwhile.
std::unique_ptr<juce::XmlElement> VoicePresetFile::createXml (const VoicePresetTargets& from)
{
    const auto& t = from;
    auto& st = t.state;
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", 1);
    auto* layout = root->createNewChildElement ("Layout");
    layout->setAttribute ("cardAudio", st.cardWeights[0]);
    layout->setAttribute ("cardVowel", st.cardWeights[1]);
    layout->setAttribute ("cardPitch", st.cardWeights[2]);
    layout->setAttribute ("stripExtra", st.stripExtra);
    layout->setAttribute ("stripPinned", st.stripPinned ? 1 : 0);
    writeFields (*root->createNewChildElement ("Engine"), engineFields (t));
    writeFields (*root->createNewChildElement ("Recorder"), recorderFields (t.recorder));
    // The field table needs a bool it can refer to; this local copy has to live until writeFields
    // returns.
    bool monitor = st.voiceInputEnabled;
    writeFields (*root->createNewChildElement ("UI"), uiFields (st, monitor));
    for (int p = 0; p < voicePadCount; ++p)
    {
        auto* pad = root->createNewChildElement (padNames[p]);
        for (const auto& pt : st.padCurves[(size_t) p])
        {
            auto* e = pad->createNewChildElement ("Pt");
            e->setAttribute ("x", pt.x);
            e->setAttribute ("y", pt.y);
            e->setAttribute ("bend", pt.bend);
        }
    }
    return root;
}

VoicePresetRead VoicePresetFile::applyXml (const juce::XmlElement& root, VoicePresetTargets& to)
{
    // Starts out as not ok, and the root test comes before any store, so a foreign document is
    // turned away with the targets untouched. The tag in the message is cut to 40 characters
    // because it comes from the file.
    VoicePresetRead read;
    if (! root.getTagName().equalsIgnoreCase (rootTag))
    {
        read.error = "Not a voice preset (its root is " + root.getTagName().substring (0, 40) + ").";
        return read;
    }
    auto& st = to.state;
    if (auto* engine = root.getChildByName ("Engine"))
    {
        readFields (*engine, engineFields (to));
        // Files from before per-route scopes carry one scope for every route.
        const int legacyScope = engine->hasAttribute ("ccScope") ? intOf (engine->getStringAttribute ("ccScope")) : 0;
        // The old numbers are one lower than the per-route ones: 1 becomes 2, and 2 or more
        // becomes 3. Only routes still at 0 after the normal read take it, so a scope already set
        // for a route wins.
        if (legacyScope > 0)
            for (auto& scope : to.engine.routeCcScope)
                if (scope.load() == 0)
                    scope.exchange (std::min (legacyScope, 2) + 1);
        // Read outside the field table because a missing attribute gives an empty string here and
        // thus clears the rows. The callback comes after the assignment, as it copies the rows
        // from the state.
        st.routeSlots = parseRouteSlots (engine->getStringAttribute ("routeSlots"));
        if (to.storeVoiceRouteSlots)
            to.storeVoiceRouteSlots();
    }
    if (auto* recorder = root.getChildByName ("Recorder"))
    {
        readFields (*recorder, recorderFields (to.recorder));
        // A preset never leaves the automatic gain riding over the levels it was saved with.
        to.recorder.inputChain().autoGain.exchange (false);
    }
    if (auto* ui = root.getChildByName ("UI"))
    {
        read.hadUi = true;
        // Set before reading, so a preset without this attribute reports the present state and
        // asks for no change.
        read.previewMonitor = st.voiceInputEnabled;
        readFields (*ui, uiFields (st, read.previewMonitor));
        // The Tune tab's key box shows what the preset chose, so a preset with a key of its own
        // keeps it instead of following the roll.
        if (ui->hasAttribute ("scaleSel"))
            VoiceTuneTab::showStoredKey (st, to.engine.tuneScaleMask.load());
    }
    for (int p = 0; p < voicePadCount; ++p)
        if (auto* pad = root.getChildByName (padNames[p]))
        {
            auto points = readPad (*pad);
            // A curve needs two points; a pad with fewer keeps the curve it has now, so an empty
            // pad element does not clear one.
            if (points.size() >= 2)
                st.padCurves[(size_t) p] = std::move (points);
        }
    if (auto* layout = root.getChildByName ("Layout"))
    {
        const char* cards[] = { "cardAudio", "cardVowel", "cardPitch" };
        for (size_t i = 0; i < 3; ++i)
        {
            // The three weights are read independently, so a missing or unreadable one keeps its
            // current value while the others still apply.
            double v = 0.0;
            if (layout->hasAttribute (cards[i]) && finiteNumber (layout->getStringAttribute (cards[i]), v))
                st.cardWeights[i] = std::clamp ((float) v, 0.35f, 6.0f);
        }
        if (layout->hasAttribute ("stripExtra"))
            st.stripExtra = std::clamp (intOf (layout->getStringAttribute ("stripExtra")), 0, 400);
        if (layout->hasAttribute ("stripPinned"))
            st.stripPinned = flagValue (layout->getStringAttribute ("stripPinned"));
    }
    // Reached even when elements are missing: ok means that the root was a preset, not that every
    // part was found.
    read.ok = true;
    return read;
}

VoicePresetRead VoicePresetFile::applyText (const char* text, size_t size, VoicePresetTargets& to)
{
    // Carries only a parser failure back to the caller. After a successful parse, applyXml returns
    // a result of its own.
    VoicePresetRead read;
    auto root = voice::VoiceFileIO::parseXmlText (text, size, read.error);
    return root == nullptr ? read : applyXml (*root, to);
}

VoicePresetRead VoicePresetFile::readFile (const juce::File& file, VoicePresetTargets& to)
{
    VoicePresetRead read;
    auto root = voice::VoiceFileIO::readXmlFile (file, read.error);
    return root == nullptr ? read : applyXml (*root, to);
}

bool VoicePresetFile::writeFile (const juce::File& file, const VoicePresetTargets& from)
{
    const auto root = createXml (from);
    return voice::VoiceFileIO::writeXmlFile (file, *root);
}
} // namespace glimmerkey::views
