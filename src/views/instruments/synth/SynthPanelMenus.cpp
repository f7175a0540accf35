/*
 * Builds the synth panel's pop-up menus and carries out the choices made in them. The builders
 * read the synth and give each item a number; the chosen number goes to applyPatchChoice or
 * applyRouteChoice, which take it apart by the same scheme, so both sides must change together.
 * Route items carry the route's index in modRoutes, which ties an open menu to the list as it was
 * when built. initializePatch is the largest choice and writes a complete set of start values.
 */
#include "views/instruments/synth/SynthPanelMenus.h"

#include "instruments/BuiltInSynthControls.h"
#include "views/instruments/synth/SynthModNames.h"

#include <cmath>

namespace glimmerkey::views::SynthPanelMenus
{
namespace
{
// Rejected by applyRouteChoice before any decoding, as it would otherwise read as action 0 on
// route 800.
constexpr int noteLine = 9000;

struct TuningPreset
{
    const char* label;
    double hz;
};
// The position in this table is the menu code less 100. The loop in patchMenu and the range in
// applyPatchChoice both count on seven entries. 430.539 is the A4 that puts middle C at 256 Hz in
// equal temperament; its label shows it rounded.
constexpr TuningPreset tuningPresets[] { { "415.0 Hz  (Baroque)", 415.0 }, { "430.5 Hz  (C = 256)", 430.539 }, { "432.0 Hz", 432.0 },
                                         { "435.0 Hz", 435.0 },            { "440.0 Hz  (Standard)", 440.0 }, { "442.0 Hz", 442.0 },
                                         { "444.0 Hz", 444.0 } };

// Each route owns ten codes from 1000 + 10 r, so inverting route 2 is 1023. The last digit is what
// applyRouteChoice switches on and is independent of the order on screen. The index must be valid;
// routeMenu checks it, and the other callers loop over the current list.
juce::PopupMenu routeBlock (const instruments::BuiltInSynthControls& synth, int r)
{
    const auto& route = synth.modRoutes()[(size_t) r];
    const int b = 1000 + 10 * r;
    juce::PopupMenu m;
    m.addItem (b + 7, "Enabled", true, route.enabled);
    m.addItem (b + 2, "Bipolar (swing around knob)", true, route.bipolar);
    m.addItem (b + 3, "Invert depth");
    m.addItem (b + 4, "Depth 25%");
    m.addItem (b + 5, "Depth 50%");
    m.addItem (b + 6, "Depth 100%");
    m.addSeparator();
    m.addItem (b + 1, "Remove");
    return m;
}
} // namespace

juce::String routeLabelSuffix (double depth, bool bipolar, bool enabled)
{
    // The sign is kept and the depth rounded to whole percent, so -0.254 reads -25%.
    auto s = "  (" + juce::String (juce::roundToInt (depth * 100.0)) + "%";
    if (bipolar)
        s << ", bi";
    if (! enabled)
        s << ", off";
    return s + ")";
}

juce::PopupMenu patchMenu (const instruments::BuiltInSynthControls& synth)
{
    const double tuning = synth.tuning();
    juce::PopupMenu tunings;
    // A preset is ticked when the tuning is within 0.01 Hz of it, which absorbs rounding. After a
    // nudge from 440 to 440.5 none is ticked.
    for (int i = 0; i < 7; ++i)
        tunings.addItem (100 + i, tuningPresets[i].label, true, std::abs (tuning - tuningPresets[i].hz) <= 0.01);
    tunings.addSeparator();
    tunings.addItem (120, "Nudge -0.5 Hz");
    tunings.addItem (121, "Nudge +0.5 Hz");

    juce::PopupMenu m;
    m.addItem (1, "Initialize patch  (barebones sine)");
    m.addItem (2, "Reset expression pads to 1:1");
    m.addSeparator();
    m.addSubMenu ("Master tuning  (A4 = " + juce::String (tuning, 1) + " Hz)", tunings);
    return m;
}

juce::PopupMenu knobMenu (const instruments::BuiltInSynthControls& synth, int target)
{
    juce::PopupMenu m;
    if (target < 0)
    {
        m.addItem (noteLine, "Global parameter - one value for all voices", false);
        return m;
    }
    m.addItem (noteLine, "Per-voice: MPE pressure / slide / velocity modulate each note", false);
    m.addSeparator();
    bool listed = false;
    const auto& routes = synth.modRoutes();
    // The submenu gets the index in the whole route list, not the position among this knob's
    // routes, because the codes are decoded against the whole list.
    for (int r = 0; r < (int) routes.size(); ++r)
        if (const auto& route = routes[(size_t) r]; route.target == target)
        {
            m.addSubMenu (modSourceName (route.source) + routeLabelSuffix (route.depth, route.bipolar, route.enabled), routeBlock (synth, r));
            listed = true;
        }
    if (listed)
        m.addSeparator();
    juce::PopupMenu sources;
    // Sources 0 to 6 and 8 are offered and 7 is left out. The code stays 100 plus the source
    // number, which is why 8 is added separately as 108.
    for (int s = 0; s <= 6; ++s)
        sources.addItem (100 + s, modSourceName (s));
    sources.addItem (108, modSourceName (8));
    m.addSubMenu ("Modulate by", sources);
    return m;
}

// The counterpart of knobMenu: it lists the routes leaving one source and offers targets instead
// of sources.
juce::PopupMenu sourceMenu (const instruments::BuiltInSynthControls& synth, int source)
{
    juce::PopupMenu m;
    bool listed = false;
    const auto& routes = synth.modRoutes();
    for (int r = 0; r < (int) routes.size(); ++r)
        if (const auto& route = routes[(size_t) r]; route.source == source)
        {
            m.addSubMenu ("-> " + modTargetName (route.target) + routeLabelSuffix (route.depth, route.bipolar, route.enabled), routeBlock (synth, r));
            listed = true;
        }
    if (listed)
        m.addSeparator();
    juce::PopupMenu targets;
    // Codes 200 to 223 stay below the 300 limit that applyRouteChoice tests. Targets that already
    // have a route from this source are offered as well.
    for (int t = 0; t < 24; ++t)
        targets.addItem (200 + t, modTargetName (t));
    m.addSubMenu ("Assign to", targets);
    return m;
}

juce::PopupMenu routeMenu (const instruments::BuiltInSynthControls& synth, int route)
{
    // An index outside the current list gives an empty menu, which guards the unchecked access in
    // routeBlock.
    return route >= 0 && route < (int) synth.modRoutes().size() ? routeBlock (synth, route) : juce::PopupMenu();
}

bool applyPatchChoice (instruments::BuiltInSynthControls& synth, int code)
{
    if (code == 1)
    {
        initializePatch (synth);
        return true;
    }
    if (code == 2)
    {
        // These make the pads respond one to one. initializePatch differs: it sets the pressure
        // and slide amounts to 0.
        synth.setPressureToCutoff (1.0);
        synth.setPressureCurve (1.0);
        synth.setSlideToCutoff (1.0);
        synth.setSlideCurve (1.0);
        synth.setPan (0.0);
        synth.setVelocityAmount (1.0);
        synth.setVelocityCurve (1.0);
        return true;
    }
    if (code >= 100 && code <= 106)
    {
        synth.setFineTune (tuningPresets[code - 100].hz);
        return true;
    }
    if (code == 120 || code == 121)
    {
        // Nudging stops at 400 and 480 Hz, so 479.8 raised by 0.5 gives 480.
        synth.setFineTune (juce::jlimit (400.0, 480.0, synth.tuning() + (code == 120 ? -0.5 : 0.5)));
        return true;
    }
    return false;
}

// Codes from 100 and 200 name just one end of a new route; the other end comes from the menu's
// target or source. If that is -1, the code falls through to the test against 1000 and does
// nothing.
bool applyRouteChoice (instruments::BuiltInSynthControls& synth, int code, int target, int source)
{
    if (code <= 0 || code == noteLine)
        return false;
    if (code >= 200 && code < 300 && source >= 0)
    {
        synth.setModRoute (source, code - 200, 0.5, false);
        return true;
    }
    if (code >= 100 && code < 200 && target >= 0)
    {
        synth.setModRoute (code - 100, target, 0.5, false);
        return true;
    }
    if (code < 1000)
        return false;
    // Code 1023 splits into route 2 and action 3. An index past the end means that the list has
    // shrunk since the menu opened.
    const int r = (code - 1000) / 10, action = (code - 1000) % 10;
    if (r >= (int) synth.modRoutes().size())
        return false;
    const auto route = synth.modRoutes()[(size_t) r];
    // The fixed depths keep the direction of an inverted route: choosing 25% on -0.8 gives -0.25.
    // A depth of 0 counts as positive.
    const double sign = route.depth < 0.0 ? -1.0 : 1.0;
    switch (action)
    {
        case 1: synth.removeModRoute (r); break;
        case 2: synth.setModRouteBipolar (r, ! route.bipolar); break;
        case 3: synth.setModRouteDepth (r, -route.depth); break;
        case 4: synth.setModRouteDepth (r, 0.25 * sign); break;
        case 5: synth.setModRouteDepth (r, 0.5 * sign); break;
        case 6: synth.setModRouteDepth (r, 1.0 * sign); break;
        case 7: synth.setModRouteFlag (r, ! route.enabled); break;
        default: return false;
    }
    return true;
}

// Also writes the settings of parts it switches off, such as layer 1 and the filter, so turning
// them on later starts from known values and not from the previous patch.
void initializePatch (instruments::BuiltInSynthControls& synth)
{
    synth.setWave (0, 0);
    synth.buildFactoryWavetable (9, 0);
    synth.setWavetablePosition (0, 0.0);
    synth.setOctave (0);
    synth.setSemitone (0);
    synth.setUnisonVoices (0, 1);

    // One rising and one falling line between -1 and 1 with the peak halfway, given to all four
    // LFOs.
    const instruments::BuiltInSynthControls::CurvePoints triangle { { 0.0, -1.0 }, { 0.5, 1.0 }, { 1.0, -1.0 } };
    for (int lfo = 0; lfo < 4; ++lfo)
    {
        synth.setLfoShape (7, lfo);
        synth.setLfoDivision (4, lfo);
        synth.setLfoMode (0, lfo);
        synth.setLfoSync (true, lfo);
        synth.setLfoRetrigger (true, lfo);
        synth.setLfoRate (2.0, lfo);
        synth.setLfoPhase (0.0, lfo);
        synth.setLfoSmoothing (0.0, lfo);
        synth.setLfoShapeCurve (triangle, lfo);
    }
    synth.updateLfos();
    for (int curve = 0; curve < 4; ++curve)
        synth.setExpressionCurve (curve, {});

    // Both layers get the same values here except that just layer 0 is switched on. Wave, voices
    // and phase randomness differ and are set outside the loop.
    for (int layer = 0; layer < 2; ++layer)
    {
        synth.setUnisonMode (layer, 0);
        synth.setUnisonStack (layer, 0);
        synth.setUnisonDetune (layer, 25.0);
        synth.setLayerBlend (layer, 0.75);
        synth.setStereoWidth (layer, 1.0);
        synth.setWavetableSpread (layer, 0.0);
        synth.setLayerOn (layer, layer == 0);
        synth.setLayerLevel (layer, 1.0);
        synth.setLayerPan (layer, 0.0);
        synth.setLayerPitch (layer, 0, 0, 0.0);
        synth.setLayerFalloff (layer, 0.0);
        synth.setLayerPhase (layer, 0.0);
    }
    synth.setWave (1, 1);
    synth.setWavetablePosition (1, 0.0);
    synth.setUnisonVoices (1, 1);
    synth.setLayerPhaseRandom (1, 0.0);
    synth.setLayerPhaseRandom (0, 1.0);

    synth.setSubOscillator (false, 0, -1, 0.5);
    synth.setNoise (false, 0, 0.3);
    synth.setLevelDb (-8.0);
    synth.setAttack (0.005);
    synth.setHold (0.0);
    synth.setDecay (0.1);
    synth.setSustain (0.7);
    synth.setRelease (0.05);
    synth.setReleaseCurve (5.0);
    synth.setFilterEnabled (false);
    synth.setFilterType (1);
    synth.setFilterCutoff (20000.0);
    synth.setFilterResonance (0.0);
    synth.setFilterDrive (0.0);
    synth.setFilterMix (1.0);
    synth.setFilterKeyTracking (0.0);
    synth.setFilterRouting (15);
    synth.setPhase (0.0);
    synth.setPhaseRandom (1.0);
    synth.setFineTune (440.0);
    synth.setGlide (0.0);
    synth.setPan (0.0);
    // With both amounts at 0 pressure and slide leave the cutoff alone, while velocity below keeps
    // its full amount.
    synth.setPressureToCutoff (0.0);
    synth.setPressureCurve (1.0);
    synth.setSlideToCutoff (0.0);
    synth.setSlideCurve (1.0);
    synth.setVelocityAmount (1.0);
    synth.setVelocityCurve (1.0);
    synth.setVelocityToCutoff (0.0);
    synth.setFilterEnvAmount (0.0);
    synth.setFilterEnvAttack (0.005);
    synth.setFilterEnvDecay (0.2);
    synth.setFilterEnvSustain (0.0);
    synth.setFilterEnvRelease (0.1);
    synth.setSubPan (0.0);
    synth.setNoisePan (0.0);
    // Macros lose their values and names, and clearing the routes afterwards removes what they
    // were connected to.
    for (int macro = 0; macro < 4; ++macro)
    {
        synth.setMacroValue (macro, 0.0);
        synth.setMacroName (macro, {});
    }
    synth.clearModRoutes();
}
} // namespace glimmerkey::views::SynthPanelMenus
