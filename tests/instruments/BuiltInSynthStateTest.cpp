// The synthesiser's saved state: every attribute in its order and back, the readers' absent
// values and limits, and hostile input.
#include "synth/SynthTestSupport.h"

#include "instruments/synth/ModRoute.h"
#include "instruments/synth/SynthStateText.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::instruments;

namespace
{
// Builds points from time and value pairs; the value goes into the pitch field whatever the curve
// is used for. The outgoing handles are set away from zero on each point, so a save or load that
// loses them changes the text.
std::vector<model::PitchPoint> curve (std::initializer_list<std::pair<double, double>> points, bool broken = false)
{
    std::vector<model::PitchPoint> out;
    for (const auto& [t, v] : points)
    {
        model::PitchPoint p;
        p.time = t;
        p.pitch = v;
        p.handleOutX = 0.1;
        p.handleOutY = -0.05;
        p.broken = broken;
        out.push_back (p);
    }
    return out;
}

// Two sines whose amplitudes add up to 0.9, so the samples stay inside -1 to 1 and are not altered
// by a range limit when saved. The uneven shape makes shifted or swapped samples show.
std::vector<float> rampSamples (int count)
{
    std::vector<float> s ((size_t) count);
    for (int i = 0; i < count; ++i)
        s[(size_t) i] = (float) std::sin (i * 0.0123) * 0.8f + (float) std::sin (i * 0.31) * 0.1f;
    return s;
}

/** Every setting away from its default, so a value that fails to come back shows. */
void configureEverything (BuiltInSynth& s)
{
    s.setOctave (-2);
    s.setSemitone (5);
    s.setUnisonVoices (0, 7);
    s.setUnisonDetune (0, -12.5);
    s.setLevelDb (-3.25);
    s.setAttack (0.125);
    s.setHold (0.0625);
    s.setDecay (0.75);
    s.setSustain (0.375);
    s.setRelease (1.5);
    s.setFilterEnabled (true);
    s.setFilterType (6);
    s.setFilterCutoff (1234.5);
    s.setFilterResonance (0.3);
    s.setFilterDrive (0.2);
    s.setPhase (0.1);
    s.setPhaseRandom (0.4);
    s.setFineTune (432.0);
    s.setStereoWidth (0, 0.6);
    s.setLayerBlend (0, 0.2);
    s.setPressureToCutoff (0.45);
    s.setSlideToCutoff (0.55);
    s.setFilterMix (0.8);
    s.setGlide (0.3);
    s.setPan (-0.25);
    s.setFilterEnvAmount (-1.5);
    s.setFilterEnvAttack (0.01);
    s.setFilterEnvDecay (0.4);
    s.setFilterEnvSustain (0.2);
    s.setFilterEnvRelease (0.6);
    s.setVelocityAmount (0.7);
    s.setVelocityToCutoff (2.5);
    s.setPressureCurve (1.7);
    s.setSlideCurve (0.6);
    s.setVelocityCurve (2.2);
    s.setReleaseCurve (2.5);
    // These two calls create routes 0 and 1. The curve and the flag below address them by index,
    // so they have to come after.
    s.setModRoute (ModSource::lfo2, ModTarget::cutoff, 0.4, true);
    s.setModRoute (ModSource::pressure, ModTarget::layerBPan, -0.3, false);
    s.setModRouteCurve (1, curve ({ { 0.0, 0.2 }, { 0.5, 0.9 }, { 1.0, 0.1 } }, true));
    s.setModRouteFlag (0, false);
    for (int i = 0; i < 4; ++i)
    {
        s.setMacroValue (i, 0.1 + 0.2 * i);
        s.setMacroName (i, "Knob " + juce::String (i));
    }
    // 6244 samples are three whole frames of 2048 and 100 left over. The restored table is
    // expected to have three frames, so the remainder must not become a fourth.
    s.setUserWavetable (rampSamples (3 * 2048 + 100), "Scan A", 0);
    s.setWavetablePosition (0, 0.4);
    s.setUnisonMode (0, 2);
    s.setUnisonStack (0, 6);
    // Neighbouring LFOs get different settings, so values saved under the wrong LFO number show.
    // Index 0 is synced without retrigger, index 1 the reverse, and only index 3 has mode 1.
    for (int n = 0; n < 4; ++n)
    {
        s.setLfoShape (n + 1, n);
        s.setLfoSync (n % 2 == 0, n);
        s.setLfoRate (0.5 + n, n);
        s.setLfoDivision (n + 2, n);
        s.setLfoRetrigger (n % 2 == 1, n);
        s.setLfoPhase (0.125 * n, n);
        s.setLfoMode (n == 3 ? 1 : 0, n);
        s.setLfoSmoothing (0.05 * (n + 1), n);
        s.setLfoShapeCurve (curve ({ { 0.0, -0.5 }, { 0.3 + 0.1 * n, 1.0 }, { 1.0, 0.25 } }), n);
    }
    // Each expression curve has its own end points, for example 0.3 to 0.7 for index 3, so a
    // mix-up between the four is visible.
    for (int j = 0; j < 4; ++j)
        s.setExpressionCurve (j, curve ({ { 0.0, 0.1 * j }, { 1.0, 1.0 - 0.1 * j } }));
    s.setLayerOn (0, true);
    s.setLayerLevel (0, 0.9);
    s.setLayerPan (0, 0.3);
    s.setLayerPitch (0, 1, -3, 12.5);
    s.setLayerOn (1, true);
    s.setLayerLevel (1, 0.6);
    s.setLayerPan (1, -0.7);
    s.setLayerPitch (1, -2, 7, -33.0);
    // Layer B gets a basic wave and then a user table. The later call decides what plays, which is
    // why the restored layer is expected to be named Scan B.
    s.setWave (3, 1);
    s.setUserWavetable (rampSamples (2048), "Scan B", 1);
    s.setWavetablePosition (1, 0.7);
    s.setUnisonVoices (1, 3);
    s.setUnisonDetune (1, 40.0);
    s.setLayerBlend (1, 0.9);
    s.setStereoWidth (1, 0.35);
    for (int l = 0; l < 2; ++l)
    {
        s.setLayerFalloff (l, 0.2 + 0.1 * l);
        s.setLayerPhase (l, 0.3 + 0.1 * l);
        s.setLayerPhaseRandom (l, 0.5 + 0.1 * l);
    }
    s.setUnisonMode (1, 3);
    s.setUnisonStack (1, 8);
    s.setSubOscillator (true, 2, -3, 0.65);
    s.setNoise (true, 2, 0.15);
    s.setFilterRouting (5);
    s.setSubPan (0.4);
    s.setNoisePan (-0.6);
    s.setWavetableSpread (0, 0.33);
    s.setWavetableSpread (1, 0.66);
    s.setFilterKeyTracking (0.75);
}

// Holds the XML of a save. Its text form puts all attributes and child elements on one line, so
// two states can be compared as plain strings, order included.
struct Saved
{
    juce::XmlElement root { "Glimmerkey" };
    juce::String text() const { return root.toString (juce::XmlElement::TextFormat().singleLine()); }
};

Saved save (const BuiltInSynth& s)
{
    Saved saved;
    s.saveState (saved.root);
    return saved;
}

// Writes a state by hand with only the named attributes, each as raw text. That lets a test leave
// attributes out or give them values that a save would not produce.
juce::XmlElement stateWith (std::initializer_list<std::pair<const char*, juce::String>> attributes)
{
    juce::XmlElement root ("Glimmerkey");
    for (const auto& [name, value] : attributes)
        root.setAttribute (name, value);
    return root;
}
} // namespace

TEST (BuiltInSynthState, EveryAttributeComesBackAndSavesTheSameBytes)
{
    BuiltInSynth original;
    configureEverything (original);
    const auto first = save (original);

    BuiltInSynth restored;
    ASSERT_TRUE (restored.loadState (first.root));
    const auto second = save (restored);
    // Comparing the second save with the first covers each written setting without naming it. A
    // setting missing from both texts would not show, so some restored values are also read
    // directly further down.
    EXPECT_EQ (first.text(), second.text());

    // Loading over a synthesiser with other settings reaches every one of them.
    BuiltInSynth other;
    // Gives the target a filter type, an LFO curve and a route of its own before loading. If the
    // load merged routes instead of replacing them, a leftover could make the text differ.
    other.setFilterType (3);
    other.setLfoShapeCurve (curve ({ { 0.0, 1.0 }, { 1.0, -1.0 } }), 2);
    other.setModRoute (1, 2, 0.5, false);
    other.loadState (first.root);
    EXPECT_EQ (save (other).text(), first.text());

    EXPECT_EQ (restored.waveName (0), "Scan A");
    EXPECT_EQ (restored.waveName (1), "Scan B");
    EXPECT_EQ (restored.layerTable (0)->numFrames(), 3);
    EXPECT_EQ (restored.modRoutes().size(), 2u);
    EXPECT_TRUE (restored.modRoutes()[1].curveOn);
    EXPECT_FALSE (restored.modRoutes()[0].enabled);
    EXPECT_EQ (restored.macroName (3), "Knob 3");
    EXPECT_EQ (restored.expressionCurve (2).size(), 2u);
    // Exact equality holds because handles are saved with five decimals, and 0.10000 reads back as
    // the same double as 0.1.
    EXPECT_TRUE (restored.lfoShapeCurve (1)[0].handleOutX == 0.1);
}

TEST (BuiltInSynthState, AttributesAreWrittenInTheirSavedOrder)
{
    BuiltInSynth synth;
    // The full configuration is needed here because names, user table data and smoothing are
    // written only when they are set.
    configureEverything (synth);
    const auto saved = save (synth);
    juce::StringArray names;
    for (int i = 0; i < saved.root.getNumAttributes(); ++i)
        names.add (saved.root.getAttributeName (i));

    juce::StringArray expected;
    // The list follows the order of writing, which is not always by topic. The text is split at
    // spaces, with no quote characters.
    expected.addTokens ("bisWave bisOct bisSemi bisUnison bisDetune bisLevel bisAtk bisHold bisDec bisSus bisRel "
                        "bisFiltOn bisFiltType bisFiltCut bisFiltRes bisFiltDrv bisPhase bisPhaseRand bisTune bisWidth "
                        "bisBlend bisPressCut bisSlideCut bisFiltMix bisGlide bisPan bisFEnvAmt bisFEnvAtk bisFEnvDec "
                        "bisFEnvSus bisFEnvRel bisVelAmt bisVelCut bisPressCrv bisSlideCrv bisVelCrv bisRelCrv "
                        "bisMacro0 bisMacro1 bisMacro2 bisMacro3 bisMacroName0 bisMacroName1 bisMacroName2 bisMacroName3 "
                        "bisWtKind bisWtFactory bisWtPos bisUniMode bisUniStack "
                        "bisLfoShape bisLfoSync bisLfoHz bisLfoDiv bisLfoRetrig bisLfoPhase bisLfoMode bisLfoSmooth bisLfoPts",
                        " ", "");
    // The first LFO keeps the bisLfo prefix, while the others carry a number counted from one.
    // bisL3Mode therefore belongs to index 2 in the setters and settings.
    for (int n = 2; n <= 4; ++n)
        for (auto* suffix : { "Shape", "Sync", "Hz", "Div", "Retrig", "Phase", "Mode", "Smooth", "Pts" })
            expected.add ("bisL" + juce::String (n) + suffix);
    // Layer A's attributes are spread out here: its spread follows the noise level, and its user
    // table name and data close the list, after those of layer B.
    expected.addTokens ("bisExpr0 bisExpr1 bisExpr2 bisExpr3 bisAOn bisALvl bisAPan bisAOct bisASemi bisAFine "
                        "bisBOn bisBLvl bisBPan bisBOct bisBSemi bisBFine bisBWave bisBWtKind bisBWtFactory bisBWtPos "
                        "bisBUnison bisBDetune bisBBlend bisBWidth bisAFalloff bisAPhase bisAPhaseRand bisBFalloff "
                        "bisBPhase bisBPhaseRand bisBUniMode bisBUniStack bisBWtName bisBWtData bisSubOn bisSubShape "
                        "bisSubOct bisSubLvl bisNoiseOn bisNoiseColour bisFRoute bisSubPan bisNoisePan bisNoiseLvl "
                        "bisWtSpread bisBWtSpread bisFiltKey bisWtName bisWtData",
                        " ", "");
    // Comparing the joined text makes a failure print both lists in full, so a moved or missing
    // attribute can be found at once.
    EXPECT_EQ (names.joinIntoString (" "), expected.joinIntoString (" "));

    // Without user tables, names or smoothing those attributes are left out; the routes element is always there.
    BuiltInSynth plain;
    const auto fresh = save (plain);
    for (auto* absent : { "bisWtName", "bisWtData", "bisBWtData", "bisMacroName0", "bisLfoSmooth", "bisL3Smooth" })
        EXPECT_FALSE (fresh.root.hasAttribute (absent)) << absent;
    EXPECT_EQ (fresh.root.getStringAttribute ("bisExpr1"), "");
    // Each point has seven fields: time, value, the incoming handle's x and y, the outgoing
    // handle's x and y, and the broken flag. The default is a triangle that rises from -1 to 1 at
    // the middle and falls back.
    EXPECT_EQ (fresh.root.getStringAttribute ("bisLfoPts"), "0.00000,-1.00000,0.00000,0.00000,0.00000,0.00000,0;"
                                                            "0.50000,1.00000,0.00000,0.00000,0.00000,0.00000,0;"
                                                            "1.00000,-1.00000,0.00000,0.00000,0.00000,0.00000,0");
    // The next line dereferences this element, so a missing one has to end the test.
    ASSERT_NE (fresh.root.getChildByName ("BisModRoutes"), nullptr);
    EXPECT_EQ (fresh.root.getChildByName ("BisModRoutes")->getNumChildElements(), 0);
    // A new synth starts with layer A on a factory table, kind 9, while layer B plays a basic
    // wave. The two names below confirm both.
    EXPECT_EQ (fresh.root.getIntAttribute ("bisWtKind"), 1);
    EXPECT_EQ (fresh.root.getIntAttribute ("bisWtFactory"), 9);
    EXPECT_EQ (plain.waveName (0), "Shape Steps");
    EXPECT_EQ (plain.waveName (1), "Saw");
}

TEST (BuiltInSynthState, AStateWithoutTheWaveChangesNothing)
{
    BuiltInSynth synth;
    configureEverything (synth);
    const auto before = save (synth).text();
    // Each of these would change something if it were applied: octave -2 to 3, attack 0.125 to
    // 2.0, and layer A from a user table to a factory one. Without bisWave the load has to return
    // false before it touches any setting.
    EXPECT_FALSE (synth.loadState (stateWith ({ { "bisOct", "3" }, { "bisAtk", "2.0" }, { "bisWtKind", "1" } })));
    EXPECT_EQ (save (synth).text(), before);
}

TEST (BuiltInSynthState, OnlyTheWaveSetsEveryAbsentValue)
{
    BuiltInSynth synth;
    // Starting from a full configuration makes a forgotten reset visible, since the old value
    // would still be there instead of the absent one.
    configureEverything (synth);
    ASSERT_TRUE (synth.loadState (stateWith ({ { "bisWave", "2" } })));
    const auto& p = synth.settings();
    EXPECT_TRUE (synth.isLayerOn (0));
    EXPECT_FALSE (synth.isLayerOn (1));
    EXPECT_EQ (synth.waveName (0), "Triangle");
    EXPECT_EQ (synth.waveName (1), "Saw");
    EXPECT_EQ (p.phaseRandom.load(), 1.0);
    EXPECT_EQ (p.releaseCurve.load(), 5.0);
    EXPECT_EQ (p.pressureToCutoff.load(), 1.0); // the reader's absent value, not the engine default
    EXPECT_EQ (p.slideToCutoff.load(), 1.0);
    EXPECT_EQ (p.levelDb.load(), -8.0f);
    EXPECT_EQ (p.lfos[0].shape.load(), 0);
    EXPECT_EQ (p.lfos[2].rate.load(), 2.0);
    EXPECT_EQ (synth.macroName (0), "Macro 1");
    EXPECT_TRUE (synth.expressionCurve (1).empty());
    // Routes and the LFOs' drawn points stay as they were.
    EXPECT_EQ (synth.modRoutes().size(), 2u);
    EXPECT_EQ (synth.lfoShapeCurve (3).size(), 3u);
    // Falling back to a basic wave also drops the stored user samples, so a later save has no old
    // table to write.
    EXPECT_TRUE (synth.userWavetableSamples (0).empty());
}

TEST (BuiltInSynthState, ReaderLimitsAndAbsentValues)
{
    struct Case
    {
        const char* name;
        // These lists stay valid only because Case is a plain aggregate initialised with braces,
        // which keeps their backing arrays alive as long as the array of cases. Giving the struct
        // a constructor would leave them dangling.
        std::initializer_list<std::pair<const char*, juce::String>> attributes;
        std::function<bool (const BuiltInSynth&)> holds;
    };
    // Reading and limiting are two steps. The word in bisFiltCut reads as 0 and the cutoff's lower
    // limit then raises it to 20, while an attack of 0 is allowed to stand. A value that is not
    // finite gives the absent value, so sustain becomes 0.7 and not the configured 0.375. The
    // macro name is trimmed before it is cut, so the leading space does not use up one of its 24
    // characters.
    const Case cases[] = {
        { "filter type 12 loads as 9", { { "bisFiltType", "12" } }, [] (const BuiltInSynth& s) { return s.settings().filterType.load() == 9; } },
        { "filter type -3 loads as 0", { { "bisFiltType", "-3" } }, [] (const BuiltInSynth& s) { return s.settings().filterType.load() == 0; } },
        { "LFO rate 100 loads as 40", { { "bisLfoHz", "100" } }, [] (const BuiltInSynth& s) { return s.settings().lfos[0].rate.load() == 40.0; } },
        { "LFO rate 0 loads as 0.01", { { "bisLfoHz", "0" } }, [] (const BuiltInSynth& s) { return s.settings().lfos[0].rate.load() == 0.01; } },
        { "LFO 3 mode 7 loads as 1", { { "bisL3Mode", "7" } }, [] (const BuiltInSynth& s) { return s.settings().lfos[2].mode.load() == 1; } },
        { "an empty number reads as 0", { { "bisAtk", "" } }, [] (const BuiltInSynth& s) { return s.settings().attack.load() == 0.0; } },
        { "a word reads as 0", { { "bisFiltCut", "loud" } }, [] (const BuiltInSynth& s) { return s.settings().cutoff.load() == 20.0; } },
        { "a number that is not finite reads as absent", { { "bisSus", "nan" }, { "bisDec", "inf" } },
          [] (const BuiltInSynth& s) { return s.settings().sustain.load() == 0.7 && s.settings().decay.load() == 0.1; } },
        { "a huge integer saturates, then clamps", { { "bisOct", "99999999999999999999" }, { "bisUnison", "-99999999999" } },
          [] (const BuiltInSynth& s) { return s.octave() == 3 && s.settings().layers[0].unisonVoices.load() == 1; } },
        { "a 30-character macro name is trimmed and cut to 24", { { "bisMacroName0", " 123456789012345678901234567890" } },
          [] (const BuiltInSynth& s) { return s.macroName (0) == "123456789012345678901234"; } },
        { "a flag follows the framework's rule", { { "bisFiltOn", "yes" }, { "bisSubOn", "0" }, { "bisAOn", "false" } },
          [] (const BuiltInSynth& s) { return s.settings().filterOn.load() && ! s.isSubOn() && ! s.isLayerOn (0); } },
        { "a factory choice is kept while a basic wave plays", { { "bisWtKind", "0" }, { "bisWtFactory", "5" } },
          [] (const BuiltInSynth& s) { return s.settings().layers[0].factoryKind.load() == 5 && s.waveName (0) == "Sine"; } },
        { "factory kind 40 clamps to 17", { { "bisBWtKind", "1" }, { "bisBWtFactory", "40" } },
          [] (const BuiltInSynth& s) { return s.waveName (1) == "Rectify"; } },
        { "a user table under 2048 samples keeps the basic wave",
          { { "bisWtKind", "2" }, { "bisWtData", stateText::encodeWavetableSamples (std::vector<float> (2047, 0.5f)) } },
          [] (const BuiltInSynth& s) { return s.waveName (0) == "Sine" && s.settings().layers[0].wavetableSource.load() == 0; } },
        { "a data text with a hostile byte count is ignored", { { "bisWtKind", "2" }, { "bisWtData", "2000000000.abcd" } },
          [] (const BuiltInSynth& s) { return s.waveName (0) == "Sine"; } },
        { "a data text with a negative byte count is ignored", { { "bisWtKind", "2" }, { "bisWtData", "-4.abcd" } },
          [] (const BuiltInSynth& s) { return s.waveName (0) == "Sine"; } },
        { "the slide curve absent clears its table", {}, [] (const BuiltInSynth& s) { return s.expressionCurve (2).empty(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BuiltInSynth synth;
        // The settings start away from the expected results, so each case has to overwrite
        // something to pass.
        configureEverything (synth);
        // bisWave is present in each case because the load refuses a state without it. Its value 0
        // is also why the rejected tables fall back to Sine.
        auto root = stateWith ({ { "bisWave", "0" } });
        for (const auto& [name, value] : c.attributes)
            root.setAttribute (name, value);
        ASSERT_TRUE (synth.loadState (root));
        EXPECT_TRUE (c.holds (synth));
    }
}

TEST (BuiltInSynthState, RoutesFromTheState)
{
    BuiltInSynth synth;
    // A route from before the load. If it survived, it would take index 0 and the checks by index
    // below would no longer fit.
    synth.setModRoute (1, 1, 1.0, false);
    auto root = stateWith ({ { "bisWave", "0" } });
    auto* routes = root.createNewChildElement ("BisModRoutes");
    // Sources wrap after 14 but each target is used once, so all 18 pairs differ. The route for i
    // = 14 goes from source 0 to target 14 and does not update the one from 0 to 0.
    for (int i = 0; i < 18; ++i)
    {
        auto* r = routes->createNewChildElement (i == 3 ? "Anything" : "R"); // any tag counts
        r->setAttribute ("s", i % 14);
        r->setAttribute ("t", i);
        r->setAttribute ("d", 0.5);
        if (i == 2)
            r->setAttribute ("c", "0.25,0.8"); // one point: stored, but no curve
        if (i == 4)
            r->setAttribute ("c", "0.0,0.0;0.25;1.0,1.0,0.5,0.5,0.0,0.0,1");
    }
    // A later child with the same source and target updates the earlier one.
    auto* again = routes->createNewChildElement ("R");
    // This repeats the first pair when the list is already full at 16. The update has to get
    // through even though no new route would.
    again->setAttribute ("s", 0);
    again->setAttribute ("t", 0);
    again->setAttribute ("d", -0.75);
    again->setAttribute ("b", 1);
    again->setAttribute ("e", 0);
    ASSERT_TRUE (synth.loadState (*std::make_unique<juce::XmlElement> (root)));

    const auto& list = synth.modRoutes();
    ASSERT_EQ (list.size(), 16u); // the 17th and 18th are refused with their flags and curves
    EXPECT_EQ (list[0].depth, -0.75);
    EXPECT_TRUE (list[0].bipolar);
    EXPECT_FALSE (list[0].enabled);
    EXPECT_FALSE (list[2].curveOn);
    EXPECT_EQ (synth.modRouteCurve (2).size(), 1u);
    // The lone point at 0.8 leaves no trace in the route's value table: entry 16 still reads 0.5.
    EXPECT_FLOAT_EQ (list[2].curve[16], 0.5f);
    EXPECT_TRUE (list[4].curveOn);
    ASSERT_EQ (synth.modRouteCurve (4).size(), 2u); // the piece "0.25" has too few fields
    EXPECT_TRUE (synth.modRouteCurve (4)[1].broken);
    // The third field is the incoming handle's x. The fourth to sixth are its y and then the
    // outgoing handle's x and y.
    EXPECT_EQ (synth.modRouteCurve (4)[1].handleInX, 0.5);

    // A routes element absent keeps the routes; an empty one clears them.
    synth.loadState (stateWith ({ { "bisWave", "0" } }));
    EXPECT_EQ (synth.modRoutes().size(), 16u);
    // The load tells a missing routes element from an empty one, which is why a save with no
    // routes still writes the element.
    auto empty = stateWith ({ { "bisWave", "0" } });
    empty.createNewChildElement ("BisModRoutes");
    synth.loadState (empty);
    EXPECT_TRUE (synth.modRoutes().empty());
}

TEST (BuiltInSynthState, CurveAndSampleTexts)
{
    // "0.25,0.8": time 0.25, value 0.8, zero handles, not broken; pieces of one field are skipped.
    const auto points = stateText::curveFromText ("0.25,0.8;0.5;0.75,0.1,1,2,3,4,1;;0.9,0.2,0,0,0,0,true");
    // Three of the five pieces survive: the lone 0.5 and the empty piece between the semicolons
    // are dropped. points[1] is therefore the third piece and points[2] the fifth.
    ASSERT_EQ (points.size(), 3u);
    EXPECT_EQ (points[0].time, 0.25);
    EXPECT_EQ (points[0].pitch, 0.8);
    EXPECT_EQ (points[0].handleInX, 0.0);
    EXPECT_FALSE (points[0].broken);
    EXPECT_TRUE (points[1].broken);
    EXPECT_EQ (points[1].handleOutY, 4.0);
    EXPECT_FALSE (points[2].broken); // only exactly "1" is broken
    // Writing always gives all seven fields, so a short piece comes back filled with zeros. The
    // word true was read as not broken and is written as 0.
    EXPECT_EQ (stateText::curveToText (points), "0.25000,0.80000,0.00000,0.00000,0.00000,0.00000,0;"
                                                "0.75000,0.10000,1.00000,2.00000,3.00000,4.00000,1;"
                                                "0.90000,0.20000,0.00000,0.00000,0.00000,0.00000,0");

    // Saved input is kept sane: points out of order are sorted, times clamped, non-finite dropped.
    const auto messy = stateText::curveFromText ("0.9,1;-2,0.5;nan,1;0.5,inf;3,0");
    // Five points go in and three remain. The NaN time and the infinite value are dropped, -2
    // becomes 0 and moves to the front, 3 becomes 1, and 0.9 ends up in the middle.
    ASSERT_EQ (messy.size(), 3u);
    EXPECT_EQ (messy[0].time, 0.0);
    EXPECT_EQ (messy[1].time, 0.9);
    EXPECT_EQ (messy[2].time, 1.0);

    // Samples: multiples of 1/32767, -1.5 stored as -32767, a 2048-sample user table round trip.
    auto samples = rampSamples (2048);
    // Two samples are replaced by edge values: one outside the range, to be limited, and one
    // exactly half a step above zero, to be rounded.
    samples[5] = -1.5f;
    samples[6] = 0.5f / 32767.0f; // a half rounds away from zero
    const auto text = stateText::encodeWavetableSamples (samples);
    // The second argument limits the decoded size. This value leaves ample room for 2048 samples,
    // while the 100 used further down does not.
    const auto back = stateText::decodeWavetableSamples (text, 1 << 20);
    ASSERT_EQ (back.size(), 2048u);
    EXPECT_EQ (back[5], -1.0f);
    EXPECT_EQ (back[6] * 32767.0f, 1.0f);
    for (size_t i = 0; i < back.size(); i += 13)
    {
        if (i != 5)
        {
            // One step is about 3e-5, far more than the 1e-7 allowed, so a sample rounded to the
            // wrong neighbour fails.
            EXPECT_NEAR (back[i], std::round (samples[i] * 32767.0f) / 32767.0f, 1e-7) << i;
        }
    }
    // Malformed text and text over the limit both give an empty result, not a partial table.
    EXPECT_TRUE (stateText::decodeWavetableSamples ("not base 64", 1 << 20).empty());
    EXPECT_TRUE (stateText::decodeWavetableSamples (text, 100).empty()); // more bytes than allowed

    BuiltInSynth synth;
    synth.setUserWavetable (samples, "Two thousand", 1);
    auto saved = save (synth);
    BuiltInSynth restored;
    restored.loadState (saved.root);
    const auto restoredSamples = restored.userWavetableSamples (1);
    // The reference is what the first synth holds and not the input vector, so the check measures
    // saving and loading alone and not what setting the table may do to the samples.
    const auto originalSamples = synth.userWavetableSamples (1);
    ASSERT_EQ (restoredSamples.size(), 2048u);
    // Rounding to the nearest step moves a sample by at most half a step. The allowed 0.6 leaves a
    // tenth of a step for float error.
    for (size_t i = 0; i < 2048; i += 7)
        EXPECT_NEAR (restoredSamples[i], originalSamples[i], 0.6f / 32767.0f) << i;
}
