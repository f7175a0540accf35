// The synthesiser's part of the saved plug-in state: the "bis" attributes of the state's root and
// the "BisModRoutes" element. Every value goes back in through the setters, in a fixed order.
#include "instruments/BuiltInSynth.h"

#include "instruments/synth/SynthStateText.h"
#include "model/XmlLookup.h"
#include "model/XmlValues.h"

#include <cmath>
#include <limits>

using namespace glimmerkey::instruments;

namespace
{
// Limit passed to the decoder when a user table is loaded. The cast on the first factor makes the
// whole product a size_t calculation instead of an int one.
constexpr size_t maxWavetableBytes = (size_t) Wavetable::maxFrames * Wavetable::frameSize * 2;

// Readers: an absent attribute gives the caller's value; one that is present but unreadable
// reads as 0 (false for a flag), as JUCE reads it, and a number that is not finite as absent.

int readInt (const juce::XmlElement& e, const char* name, int absent)
{
    // Only a missing attribute gives the caller's value. One that is there but holds no leading
    // number, such as "abc", falls through the loops below and reads as 0.
    if (! e.hasAttribute (name))
        return absent;
    // The leading decimal number, saturated at the 32-bit limits instead of overflowing.
    auto text = e.getStringAttribute (name).getCharPointer();
    while (text.isWhitespace())
        ++text;
    bool negative = false;
    // One sign at most is taken, and getAndAdvance steps past it whichever it is. Reading stops at
    // the first character that is not a digit, so "-12.7" gives -12.
    if (*text == '-' || *text == '+')
        negative = text.getAndAdvance() == '-';
    long long value = 0;
    while (text.isDigit())
    {
        // Capping after each digit keeps the next value * 10 far inside long long, however long
        // the text is. The cap is one above the int maximum, 2147483648, so that the lowest int
        // can still be reached after negation; a positive number at the cap is brought down by the
        // jlimit below. "99999999999" gives 2147483647 and "-99999999999" gives -2147483648.
        value = std::min<long long> (value * 10 + (text.getAndAdvance() - '0'), (long long) std::numeric_limits<int>::max() + 1);
    }
    value = negative ? -value : value;
    return (int) juce::jlimit<long long> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

double readReal (const juce::XmlElement& e, const char* name, double absent)
{
    return glimmerkey::model::xml::readReal (e, name, absent);
}

bool readFlag (const juce::XmlElement& e, const char* name, bool absent)
{
    return e.hasAttribute (name) ? e.getBoolAttribute (name) : absent;
}

juce::String layerKey (int layer, const char* suffix)
{
    // Layer 0 with "On" gives "bisAOn"; any other layer number gives the "bisB" form.
    // saveStateAttributes and loadState both build their names here, so the two stay matched.
    return juce::String (layer == 0 ? "bisA" : "bisB") + suffix;
}

juce::String lfoKey (int lfo, const char* suffix)
{
    // The first LFO has a prefix of its own and the others count from two: LFO 0 gives
    // "bisLfoShape", LFO 1 "bisL2Shape" and LFO 3 "bisL4Shape". Saved states depend on this
    // spelling.
    return (lfo == 0 ? juce::String ("bisLfo") : "bisL" + juce::String (lfo + 1)) + suffix;
}

void setInt (juce::XmlElement& e, const juce::String& name, int value) { e.setAttribute (name, value); }
void setFlag (juce::XmlElement& e, const juce::String& name, bool value) { e.setAttribute (name, value ? 1 : 0); }
void setReal (juce::XmlElement& e, const juce::String& name, double value) { e.setAttribute (name, value); }
} // namespace

//==============================================================================
void BuiltInSynth::saveStateAttributes (juce::XmlElement& r) const
{
    // Names, curve points and routes are plain members edited under this lock, so it is held for
    // the whole method. macroName takes it again further down.
    const std::scoped_lock lock (editLock);
    const auto& p = params;
    // Layer 0 is spread over two styles of name: bare ones such as "bisWave" and "bisUnison", and
    // the "bisA" ones from layerKey. Layer 1 uses "bisB" throughout. A new layer setting needs a
    // name that clashes with neither.
    const auto& A = p.layers[0];
    const auto& B = p.layers[1];

    // This attribute also marks the state as holding a synthesiser: loadState refuses a root
    // without it, so it has to be written unconditionally.
    setInt (r, "bisWave", A.waveType.load());
    setInt (r, "bisOct", p.octave.load());
    setInt (r, "bisSemi", p.semitone.load());
    setInt (r, "bisUnison", A.unisonVoices.load());
    setReal (r, "bisDetune", A.unisonDetune.load());
    setReal (r, "bisLevel", (double) p.levelDb.load());
    setReal (r, "bisAtk", p.attack.load());
    setReal (r, "bisHold", p.hold.load());
    setReal (r, "bisDec", p.decay.load());
    setReal (r, "bisSus", p.sustain.load());
    setReal (r, "bisRel", p.release.load());
    setFlag (r, "bisFiltOn", p.filterOn.load());
    setInt (r, "bisFiltType", p.filterType.load());
    setReal (r, "bisFiltCut", p.cutoff.load());
    setReal (r, "bisFiltRes", p.resonance.load());
    setReal (r, "bisFiltDrv", p.drive.load());
    setReal (r, "bisPhase", p.phase.load());
    setReal (r, "bisPhaseRand", p.phaseRandom.load());
    setReal (r, "bisTune", p.tuning.load());
    setReal (r, "bisWidth", A.unisonWidth.load());
    setReal (r, "bisBlend", A.unisonBlend.load());
    setReal (r, "bisPressCut", p.pressureToCutoff.load());
    setReal (r, "bisSlideCut", p.slideToCutoff.load());
    setReal (r, "bisFiltMix", p.filterMix.load());
    setReal (r, "bisGlide", p.glide.load());
    setReal (r, "bisPan", p.pan.load());
    setReal (r, "bisFEnvAmt", p.filterEnvAmount.load());
    setReal (r, "bisFEnvAtk", p.filterEnvAttack.load());
    setReal (r, "bisFEnvDec", p.filterEnvDecay.load());
    setReal (r, "bisFEnvSus", p.filterEnvSustain.load());
    setReal (r, "bisFEnvRel", p.filterEnvRelease.load());
    setReal (r, "bisVelAmt", p.velocityAmount.load());
    setReal (r, "bisVelCut", p.velocityToCutoff.load());
    setReal (r, "bisPressCrv", p.pressureCurve.load());
    setReal (r, "bisSlideCrv", p.slideCurve.load());
    setReal (r, "bisVelCrv", p.velocityCurve.load());
    setReal (r, "bisRelCrv", p.releaseCurve.load());

    for (int i = 0; i < 4; ++i)
        setReal (r, "bisMacro" + juce::String (i), p.macros[(size_t) i].load());
    // Only names that were set are written. The test looks at the stored name, because macroName
    // would answer with "Macro 1" and the like for an empty one, and that default would then come
    // back as a chosen name.
    for (int i = 0; i < 4; ++i)
        if (macroNames[(size_t) i].isNotEmpty())
            r.setAttribute ("bisMacroName" + juce::String (i), macroName (i));

    setInt (r, "bisWtKind", A.wavetableSource.load());
    setInt (r, "bisWtFactory", A.factoryKind.load());
    setReal (r, "bisWtPos", A.position.load());
    setInt (r, "bisUniMode", A.unisonMode.load());
    setInt (r, "bisUniStack", A.unisonStack.load());

    const auto writeLfoHead = [&] (int n) {
        const auto& lfo = p.lfos[(size_t) n];
        setInt (r, lfoKey (n, "Shape"), lfo.shape.load());
        setFlag (r, lfoKey (n, "Sync"), lfo.sync.load());
        setReal (r, lfoKey (n, "Hz"), lfo.rate.load());
        setInt (r, lfoKey (n, "Div"), lfo.division.load());
        setFlag (r, lfoKey (n, "Retrig"), lfo.retrigger.load());
        setReal (r, lfoKey (n, "Phase"), lfo.phase.load());
    };
    const auto writeLfoTail = [&] (int n) {
        const auto& lfo = p.lfos[(size_t) n];
        setInt (r, lfoKey (n, "Mode"), lfo.mode.load());
        // Zero smoothing is left out, and loadLfos reads the missing attribute as 0.0, so the
        // value survives the round trip either way.
        if (lfo.smoothing.load() > 0.0)
            setReal (r, lfoKey (n, "Smooth"), lfo.smoothing.load());
        r.setAttribute (lfoKey (n, "Pts"), stateText::curveToText (lfoPoints[(size_t) n]));
    };
    writeLfoHead (0);
    writeLfoTail (0);
    for (int n = 1; n < 4; ++n)
    {
        writeLfoHead (n);
        writeLfoTail (n);
    }

    for (int j = 0; j < 4; ++j)
        r.setAttribute ("bisExpr" + juce::String (j), stateText::curveToText (expressionPoints[(size_t) j]));

    for (int l = 0; l < 2; ++l)
    {
        const auto& L = p.layers[(size_t) l];
        setFlag (r, layerKey (l, "On"), L.on.load());
        setReal (r, layerKey (l, "Lvl"), L.level.load());
        setReal (r, layerKey (l, "Pan"), L.pan.load());
        setInt (r, layerKey (l, "Oct"), L.octave.load());
        setInt (r, layerKey (l, "Semi"), L.semitone.load());
        setReal (r, layerKey (l, "Fine"), L.fine.load());
    }

    setInt (r, "bisBWave", B.waveType.load());
    setInt (r, "bisBWtKind", B.wavetableSource.load());
    setInt (r, "bisBWtFactory", B.factoryKind.load());
    setReal (r, "bisBWtPos", B.position.load());
    setInt (r, "bisBUnison", B.unisonVoices.load());
    setReal (r, "bisBDetune", B.unisonDetune.load());
    setReal (r, "bisBBlend", B.unisonBlend.load());
    setReal (r, "bisBWidth", B.unisonWidth.load());
    for (int l = 0; l < 2; ++l)
    {
        const auto& L = p.layers[(size_t) l];
        setReal (r, layerKey (l, "Falloff"), L.falloff.load());
        setReal (r, layerKey (l, "Phase"), L.phase.load());
        setReal (r, layerKey (l, "PhaseRand"), L.phaseRandom.load());
    }
    setInt (r, "bisBUniMode", B.unisonMode.load());
    setInt (r, "bisBUniStack", B.unisonStack.load());

    // The samples are written only while the layer plays a user table, source 2. A factory table
    // needs no data, since loadLayerWavetable builds it again from the saved factory number.
    const auto writeUserTable = [&] (int layer, const char* nameKey, const char* dataKey) {
        if (layerParams (layer).wavetableSource.load() != 2)
            return;
        r.setAttribute (nameKey, waveName (layer));
        r.setAttribute (dataKey, stateText::encodeWavetableSamples (userWavetableSamples (layer)));
    };
    writeUserTable (1, "bisBWtName", "bisBWtData");

    setFlag (r, "bisSubOn", p.subOn.load());
    setInt (r, "bisSubShape", p.subShape.load());
    setInt (r, "bisSubOct", p.subOctave.load());
    setReal (r, "bisSubLvl", p.subLevel.load());
    setFlag (r, "bisNoiseOn", p.noiseOn.load());
    setInt (r, "bisNoiseColour", p.noiseColour.load());
    setInt (r, "bisFRoute", p.filterRouting.load());
    setReal (r, "bisSubPan", p.subPan.load());
    setReal (r, "bisNoisePan", p.noisePan.load());
    setReal (r, "bisNoiseLvl", p.noiseLevel.load());
    setReal (r, "bisWtSpread", A.spread.load());
    setReal (r, "bisBWtSpread", B.spread.load());
    setReal (r, "bisFiltKey", p.keyTracking.load());

    // loadState looks attributes up by name, so the place of this data at the end has no effect on
    // loading.
    writeUserTable (0, "bisWtName", "bisWtData");
}

std::unique_ptr<juce::XmlElement> BuiltInSynth::saveModRoutes() const
{
    const std::scoped_lock lock (editLock);
    auto element = std::make_unique<juce::XmlElement> ("BisModRoutes");
    const int count = std::min ((int) routes.size(), maxRoutes);
    // The order of the children carries the route indexes: loadModRoutes adds them one by one to
    // an empty list, so child 0 becomes route 0 again. Source and target identify a route there,
    // which works because setModRoute keeps a single entry for each pair.
    for (int i = 0; i < count; ++i)
    {
        const auto& route = routes[(size_t) i];
        auto* child = element->createNewChildElement ("R");
        setInt (*child, "s", route.source);
        setInt (*child, "t", route.target);
        setReal (*child, "d", route.depth);
        setFlag (*child, "b", route.bipolar);
        setFlag (*child, "e", route.enabled);
        // Two points is the same threshold at which setModRouteCurve switches a curve on. A route
        // without "c" keeps the empty curve that setModRoute gives it on loading.
        if (const auto& curve = modRouteCurve (i); curve.size() >= 2)
            child->setAttribute ("c", stateText::curveToText (curve));
    }
    return element;
}

void BuiltInSynth::saveState (juce::XmlElement& root) const
{
    saveStateAttributes (root);
    // addChildElement takes ownership of the raw pointer, so the unique_ptr has to let go of it
    // here; otherwise the element would be deleted twice.
    root.addChildElement (saveModRoutes().release());
}

//==============================================================================
bool BuiltInSynth::loadState (const juce::XmlElement& r)
{
    // This test comes before anything is changed, so a refused state leaves the synthesiser as it
    // was.
    if (! r.hasAttribute ("bisWave"))
        return false;
    // A save on another thread sees the synthesiser before the load or after it, never half-way.
    const std::scoped_lock lock (editLock);
    // The tables playing now stay alive until the load ends, so reloading the same factory table
    // (the usual case) finds it built instead of building it again.
    const auto keepA = layerTable (0), keepB = layerTable (1);

    // From here to the release curve, a missing attribute sets the default given beside it instead
    // of leaving the current value, so nothing of the previous sound stays in these settings.
    setWave (readInt (r, "bisWave", 0), 0);

    setOctave (readInt (r, "bisOct", 0));
    setSemitone (readInt (r, "bisSemi", 0));
    setUnisonVoices (0, readInt (r, "bisUnison", 1));
    setUnisonDetune (0, readReal (r, "bisDetune", 25.0));
    setLevelDb ((float) readReal (r, "bisLevel", -8.0));
    setAttack (readReal (r, "bisAtk", 0.005));
    setHold (readReal (r, "bisHold", 0.0));
    setDecay (readReal (r, "bisDec", 0.1));
    setSustain (readReal (r, "bisSus", 0.7));
    setRelease (readReal (r, "bisRel", 0.05));
    setFilterEnabled (readFlag (r, "bisFiltOn", false));
    // The type is limited before the setter sees it: 12 becomes 9 and -1 becomes 0, while a
    // missing attribute gives 1.
    setFilterType (juce::jlimit (0, 9, readInt (r, "bisFiltType", 1)));
    setFilterCutoff (readReal (r, "bisFiltCut", 20000.0));
    setFilterResonance (readReal (r, "bisFiltRes", 0.0));
    setFilterDrive (readReal (r, "bisFiltDrv", 0.0));
    setPhase (readReal (r, "bisPhase", 0.0));
    setPhaseRandom (readReal (r, "bisPhaseRand", 1.0));
    setFineTune (readReal (r, "bisTune", 440.0));
    setStereoWidth (0, readReal (r, "bisWidth", 1.0));
    setLayerBlend (0, readReal (r, "bisBlend", 0.75));
    setPressureToCutoff (readReal (r, "bisPressCut", 1.0));
    setSlideToCutoff (readReal (r, "bisSlideCut", 1.0));
    setFilterMix (readReal (r, "bisFiltMix", 1.0));
    setGlide (readReal (r, "bisGlide", 0.0));
    setPan (readReal (r, "bisPan", 0.0));
    setFilterEnvAmount (readReal (r, "bisFEnvAmt", 0.0));
    setFilterEnvAttack (readReal (r, "bisFEnvAtk", 0.005));
    setFilterEnvDecay (readReal (r, "bisFEnvDec", 0.2));
    setFilterEnvSustain (readReal (r, "bisFEnvSus", 0.0));
    setFilterEnvRelease (readReal (r, "bisFEnvRel", 0.1));
    setVelocityAmount (readReal (r, "bisVelAmt", 1.0));
    setVelocityToCutoff (readReal (r, "bisVelCut", 0.0));
    setPressureCurve (readReal (r, "bisPressCrv", 1.0));
    setSlideCurve (readReal (r, "bisSlideCrv", 1.0));
    setVelocityCurve (readReal (r, "bisVelCrv", 1.0));
    setReleaseCurve (readReal (r, "bisRelCrv", 5.0));

    // An element without children still counts: loadModRoutes clears the current routes before it
    // reads any.
    if (auto* routesElement = glimmerkey::model::xml::findChildIgnoringCase (r, "BisModRoutes"))
        loadModRoutes (*routesElement);

    // The temporary string lives until the end of the full statement, so the pointer from
    // toRawUTF8 stays valid during the read. Storing that pointer in a variable first would leave
    // it dangling.
    for (int i = 0; i < 4; ++i)
        setMacroValue (i, readReal (r, ("bisMacro" + juce::String (i)).toRawUTF8(), 0.0));
    // Stored directly, with the same trim and cut as setMacroName, since the lock is already held.
    // A missing attribute reads as an empty name, which puts the default name back.
    for (int i = 0; i < 4; ++i)
        macroNames[(size_t) i] = r.getStringAttribute ("bisMacroName" + juce::String (i)).trim().substring (0, maxMacroNameLength);

    loadLayerWavetable (r, 0);
    setWavetablePosition (0, readReal (r, "bisWtPos", 0.0));
    setUnisonMode (0, readInt (r, "bisUniMode", 0));
    setUnisonStack (0, readInt (r, "bisUniStack", 0));

    loadLfos (r);

    // The setter is called whatever the text held: a result of fewer than two points lowers the
    // flag, so a curve from before the load does not stay in force.
    for (int j = 0; j < 4; ++j)
        setExpressionCurve (j, stateText::curveFromText (r.getStringAttribute ("bisExpr" + juce::String (j))));

    for (int l = 0; l < 2; ++l)
    {
        // Only layer 0 is on by default, so a state without these attributes plays a single layer.
        setLayerOn (l, readFlag (r, layerKey (l, "On").toRawUTF8(), l == 0));
        setLayerLevel (l, readReal (r, layerKey (l, "Lvl").toRawUTF8(), 1.0));
        setLayerPan (l, readReal (r, layerKey (l, "Pan").toRawUTF8(), 0.0));
        // Octave, semitone and fine tuning go in through one call, so all three are read before it
        // is made.
        const double fine = readReal (r, layerKey (l, "Fine").toRawUTF8(), 0.0);
        const int semi = readInt (r, layerKey (l, "Semi").toRawUTF8(), 0);
        const int oct = readInt (r, layerKey (l, "Oct").toRawUTF8(), 0);
        setLayerPitch (l, oct, semi, fine);
    }

    setWave (readInt (r, "bisBWave", 1), 1);
    loadLayerWavetable (r, 1);
    setWavetablePosition (1, readReal (r, "bisBWtPos", 0.0));
    setUnisonVoices (1, readInt (r, "bisBUnison", 1));
    setUnisonDetune (1, readReal (r, "bisBDetune", 25.0));
    setLayerBlend (1, readReal (r, "bisBBlend", 0.75));
    setStereoWidth (1, readReal (r, "bisBWidth", 1.0));

    for (int l = 0; l < 2; ++l)
    {
        setLayerFalloff (l, readReal (r, layerKey (l, "Falloff").toRawUTF8(), 0.0));
        setLayerPhase (l, readReal (r, layerKey (l, "Phase").toRawUTF8(), 0.0));
        setLayerPhaseRandom (l, readReal (r, layerKey (l, "PhaseRand").toRawUTF8(), 0.0));
    }
    setUnisonMode (1, readInt (r, "bisBUniMode", 0));
    setUnisonStack (1, readInt (r, "bisBUniStack", 0));

    {
        const double level = readReal (r, "bisSubLvl", 0.5);
        const int octaves = readInt (r, "bisSubOct", -1);
        const int shape = readInt (r, "bisSubShape", 0);
        setSubOscillator (readFlag (r, "bisSubOn", false), shape, octaves, level);
    }
    {
        const double level = readReal (r, "bisNoiseLvl", 0.3);
        const int colour = readInt (r, "bisNoiseColour", 0);
        setNoise (readFlag (r, "bisNoiseOn", false), colour, level);
    }
    setFilterRouting (readInt (r, "bisFRoute", 15));
    setSubPan (readReal (r, "bisSubPan", 0.0));
    setNoisePan (readReal (r, "bisNoisePan", 0.0));
    setWavetableSpread (0, readReal (r, "bisWtSpread", 0.0));
    setWavetableSpread (1, readReal (r, "bisBWtSpread", 0.0));
    setFilterKeyTracking (readReal (r, "bisFiltKey", 0.0));
    return true;
}

void BuiltInSynth::loadModRoutes (const juce::XmlElement& element)
{
    // The list is emptied first so that the indexes below start at 0 and no earlier route takes up
    // space. Every setter that follows publishes a full record: ten routes with curves make 31
    // publishes, one for the clear and three for each route.
    clearModRoutes();
    for (auto* child : element.getChildIterator())
    {
        const bool bipolar = readFlag (*child, "b", false);
        const double depth = readReal (*child, "d", 0.0);
        const int target = readInt (*child, "t", 0);
        const int source = readInt (*child, "s", 0);
        // A second child with the same source and target does not add a route; it overwrites depth
        // and polarity of the first and returns that index.
        const int index = setModRoute (source, target, depth, bipolar);
        // The loop goes on when the list is full, because a later child may repeat a pair that is
        // already there, and that update still succeeds.
        if (index < 0)
            continue;
        // The flag and the curve can only be set once setModRoute has returned the index they
        // belong to.
        setModRouteFlag (index, readFlag (*child, "e", true));
        if (child->hasAttribute ("c"))
            setModRouteCurve (index, stateText::curveFromText (child->getStringAttribute ("c")));
    }
}

void BuiltInSynth::loadLayerWavetable (const juce::XmlElement& r, int layer)
{
    const char* kindKey = layer == 0 ? "bisWtKind" : "bisBWtKind";
    // Without a kind the layer keeps its table and its remembered factory number.
    if (! r.hasAttribute (kindKey))
        return;
    const int factory = readInt (r, layer == 0 ? "bisWtFactory" : "bisBWtFactory", 0);
    switch (readInt (r, kindKey, 0))
    {
        case 1: buildFactoryWavetable (factory, layer); break;
        case 2:
        {
            const auto samples = stateText::decodeWavetableSamples (
                r.getStringAttribute (layer == 0 ? "bisWtData" : "bisBWtData"), maxWavetableBytes);
            // At least one whole frame is needed. Shorter data, or data that decodes to nothing,
            // installs no table, and the layer goes on with the one it has.
            if (samples.size() >= (size_t) Wavetable::frameSize)
                installUserWavetable (samples.data(), samples.size(),
                                      r.getStringAttribute (layer == 0 ? "bisWtName" : "bisBWtName"), layer, true);
            break;
        }
        // Kind 0 and unknown kinds install nothing, but the factory number below is still stored.
        default: break;
    }
    // The factory choice is remembered while another source plays, so it saves as it was read.
    if (layerParams (layer).wavetableSource.load() != 1)
        layerParams (layer).factoryKind.store (juce::jlimit (0, 17, factory));
}

void BuiltInSynth::loadLfos (const juce::XmlElement& r)
{
    // Loads the settings that writeLfoHead saved. Each step refreshes the derived values, which
    // for a moment combine new settings with old ones, such as the new sync flag with the old
    // division. The refresh inside setLfoPhase comes last and sees all of them.
    const auto loadHead = [&] (int n) {
        auto& lfo = params.lfos[(size_t) n];
        lfo.shape.store (juce::jlimit (0, 7, readInt (r, lfoKey (n, "Shape").toRawUTF8(), 0)));
        updateLfos();
        lfo.sync.store (readFlag (r, lfoKey (n, "Sync").toRawUTF8(), true));
        updateLfos();
        setLfoRate (readReal (r, lfoKey (n, "Hz").toRawUTF8(), 2.0), n);
        // The default division 4 is one beat per cycle, which at 120 BPM is 2 Hz, the same as the
        // default free rate above.
        lfo.division.store (juce::jlimit (0, 10, readInt (r, lfoKey (n, "Div").toRawUTF8(), 4)));
        updateLfos();
        lfo.retrigger.store (readFlag (r, lfoKey (n, "Retrig").toRawUTF8(), true));
        updateLfos();
        setLfoPhase (readReal (r, lfoKey (n, "Phase").toRawUTF8(), 0.0), n);
    };
    loadHead (0);
    for (int n = 0; n < 4; ++n)
    {
        // The head of LFO 0 was loaded before the loop, so only its mode, smoothing and points
        // remain for the first pass.
        if (n > 0)
            loadHead (n);
        setLfoMode (readInt (r, lfoKey (n, "Mode").toRawUTF8(), 0), n);
        setLfoSmoothing (readReal (r, lfoKey (n, "Smooth").toRawUTF8(), 0.0), n);
        auto points = stateText::curveFromText (r.getStringAttribute (lfoKey (n, "Pts")));
        // setLfoShapeCurve raises hasLfoShape without counting the points, so the count is checked
        // here before the call.
        if (points.size() >= 2)
        {
            // Limits the values in the local copy before the table is computed, so 1.4 is stored
            // and drawn as 1.0.
            for (auto& p : points)
                p.pitch = juce::jlimit (-1.0, 1.0, p.pitch);
            setLfoShapeCurve (points, n);
        }
    }
}
