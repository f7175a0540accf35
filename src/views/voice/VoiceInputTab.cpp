/*
 * Connects a set of knobs, toggles and a curve pad to the recorder's input chain, the engine's
 * live settings and the panel's editor state. build() takes the starting values from these three
 * and then attaches handlers that write changes straight back. The gate and loudness knobs depend
 * on each other: noteOnChanged() can pull NOTE OFF and QUIET along, and setQuiet() and setFull()
 * keep 6 dB between the loudness bounds. Those methods use the context pointer that build() sets,
 * so build() has to run first. rows() then places the controls from VoiceInputGeometry.
 */
#include "views/voice/VoiceInputTab.h"

#include "views/voice/VoiceInputGeometry.h"
#include "views/voice/VoicePanelLayout.h"

#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/recorder/VoiceInputControls.h"

namespace glimmerkey::views
{
namespace
{
// One curve of five points, input in xs and output in ys, both within 0 to 1 and with xs rising.
struct CurvePreset
{
    const char* name;
    std::array<float, 5> xs, ys;
};
// The position in this table plus one is the combo id that the editor state keeps, so reordering
// the entries changes which curve a kept id means. New entries also need the clamp in
// applyCurvePreset() widened.
const CurvePreset curvePresets[] = {
    { "Linear (off)", { 0, 0.25f, 0.5f, 0.75f, 1 }, { 0, 0.25f, 0.5f, 0.75f, 1 } },
    { "Voice - gate & punch", { 0, 0.125f, 0.5f, 0.75f, 1 }, { 0, 0, 0.58f, 0.88f, 0.97f } },
    { "S-Curve - punch", { 0, 0.25f, 0.5f, 0.75f, 1 }, { 0, 0.1f, 0.5f, 0.9f, 1 } },
    { "Soft Compress", { 0, 0.25f, 0.5f, 0.75f, 1 }, { 0, 0.38f, 0.6f, 0.78f, 0.92f } },
    { "Hard Compress", { 0, 0.25f, 0.5f, 0.75f, 1 }, { 0, 0.52f, 0.72f, 0.85f, 0.94f } },
    { "Expander / de-noise", { 0, 0.25f, 0.5f, 0.75f, 1 }, { 0, 0.04f, 0.3f, 0.72f, 1 } },
};

// Puts each part on its own line because the help bubble styles line by line: "Lowest:" and
// "Highest:" are recognised as labels and "TIP:" as a tip. A null tip leaves that line out.
juce::String rangeTip (const char* first, const char* lowest, const char* highest, const char* tip = nullptr)
{
    juce::String s = juce::String (first) + "\nLowest: " + lowest + "\nHighest: " + highest;
    if (tip != nullptr)
        s << "\nTIP: " << tip;
    return s;
}
} // namespace

// Shows 850 as "850" and 1200 as "1.2k". The "Off" limit of 19500 must match the one in the knob's
// change handler, which switches the filter off from the same value.
juce::String VoiceInputTab::highCutText (double hz)
{
    if (hz >= 19500.0)
        return "Off";
    if (hz >= 1000.0)
        return juce::String (hz / 1000.0, 1) + "k";
    return juce::String (juce::roundToInt (hz));
}

// Ids start at 1 and the table at 0. The clamp turns an id of 0, which a combo box reports when
// nothing is selected, into the first preset, and anything above 6 into the last.
void VoiceInputTab::applyCurvePreset (int id)
{
    const auto& p = curvePresets[juce::jlimit (0, 5, id - 1)];
    dynamicsPad.setPoints (p.xs, p.ys);
}

// Keeps the loudness floor at least 6 dB under the top by pushing the top up when needed. With the
// top at -12, a quiet of -10 lifts the top to -4 and is stored as it is. The top stops at 0, so a
// quiet of -3 gives a top of 0 and a floor of -6.
void VoiceInputTab::setQuiet (double q)
{
    auto& s = ctx->engine.liveSettings();
    if (q > s.loudTopDb.load() - 6.0)
    {
        s.loudTopDb.exchange ((float) std::min (q + 6.0, 0.0));
        // The knobs are updated without notification; otherwise FULL's handler would run setFull()
        // in the middle of this change.
        full.setValue (s.loudTopDb.load(), juce::dontSendNotification);
    }
    s.loudFloorDb.exchange ((float) std::min ((double) s.loudTopDb.load() - 6.0, q));
    quiet.setValue (s.loudFloorDb.load(), juce::dontSendNotification);
}

// The mirror of setQuiet(): here the floor gives way. With the floor at -20, a full of -30 moves
// the floor to -36 and is stored unchanged. The floor is pushed no lower than -72, the bottom of
// the QUIET knob, and the top then stays 6 dB above it.
void VoiceInputTab::setFull (double f)
{
    auto& s = ctx->engine.liveSettings();
    if (f < s.loudFloorDb.load() + 6.0)
    {
        s.loudFloorDb.exchange ((float) std::max (f - 6.0, -72.0));
        quiet.setValue (s.loudFloorDb.load(), juce::dontSendNotification);
    }
    s.loudTopDb.exchange ((float) std::max ((double) s.loudFloorDb.load() + 6.0, f));
    full.setValue (s.loudTopDb.load(), juce::dontSendNotification);
}

// The knob works in decibels, while the engine's gate is a linear level. Both links are applied
// from here, so a turned knob, a dragged marker and a freshly ticked anchor end up with the same
// result.
void VoiceInputTab::noteOnChanged()
{
    ctx->engine.liveSettings().gateOn.exchange (dbToLinear (noteOn.getValue()));
    // The synchronous notification runs NOTE OFF's own handler, and that handler is what stores
    // the closing gate in the engine.
    if (ctx->state.gateSame)
        noteOff.setValue (noteOn.getValue(), juce::sendNotificationSync);
    if (ctx->state.anchorQuiet)
        anchorQuietToGate (noteOn.getValue());
}

void VoiceInputTab::anchorQuietToGate (double db)
{
    setQuiet (db);
    // An empty std::function throws when called, so the callback is optional only because of this
    // check. build() calls setQuiet() directly and so does not trigger it.
    if (onLoudnessAnchored)
        onLoudnessAnchored();
}

// The recorder, settings and state are captured by reference in the handlers below, so they must
// outlive these controls. The knobs receive their starting values before the handlers are
// attached, which keeps the setting up from writing rounded values back.
void VoiceInputTab::build (VoiceTabBuild& b)
{
    ctx = &b.ctx;
    auto& rec = b.ctx.recorder;
    auto& eng = b.ctx.engine.liveSettings();
    auto& state = b.ctx.state;

    // The gain knob is the one thing setting the input gain while the panel is open.
    rec.inputChain().autoGain.store (false);

    b.rangeKnob (gain, -12, 48, 0.1, rec.inputChain().inputGainDb.load(), " dB",
            rangeTip ("Boosts the incoming mic signal before anything else sees it.",
                      "no boost, the raw input",
                      "very loud, easy to clip",
                      "Aim for the green band on the meter while singing your loudest."));
    b.rangeKnob (lowCut, 0, 200, 1, rec.inputChain().hpfHz.load(), " Hz",
            rangeTip ("Removes everything below this frequency.",
                      "off, nothing cut",
                      "cuts into the voice itself",
                      "80-120 Hz kills rumble and handling noise without thinning you out."));
    const float lpf = rec.inputChain().lpfHz.load();
    b.rangeKnob (highCut, 800, 20000, 50, lpf >= 1000.0f ? lpf : 20000.0, {},
            rangeTip ("Removes everything above this frequency.",
                      "cuts into the voice itself",
                      "off, nothing cut"));
    highCut.textFromValueFunction = [] (double v) { return highCutText (v); };
    // Converts the recorder's window from samples to milliseconds: 512 samples at 48000 Hz are
    // about 10.7 ms. If the window or the sample rate is still zero, the knob starts at 21, which
    // also avoids a division by zero.
    b.rangeKnob (averaging, 3, 21, 1, rec.levelWindowSamples() > 0 && rec.sampleRate() > 0
                                     ? rec.levelWindowSamples() * 1000.0 / rec.sampleRate() : 21.0, " ms",
            rangeTip ("How long a slice of audio each level reading covers - a TIME, not a threshold. Everything "
                      "level-driven waits on it, the note gate included.",
                      "reacts instantly, and to every twitch",
                      "smooth, but slow to respond",
                      "Leave it at the top for singing. Come down only for percussive work: a plosive is 5-15 "
                      "ms, so at 21 ms it arrives smeared into a plateau, and shortening this is the only thing "
                      "that recovers its shape."));
    b.rangeKnob (quiet, -72, -6, 0.5, eng.loudFloorDb.load(), " dB",
            rangeTip ("The quietest singing that counts as 'soft'. Everything level-driven starts here: the LOUD "
                      "route, note VELOCITY, channel PRESSURE and NOISE. It does NOT decide whether a note plays "
                      "- that is the Note Gate, in the row above.",
                      "-72 dB, so even breath registers",
                      "-6 dB, so only your loudest counts",
                      "Sing your softest and watch the meter: that level should sit just inside this range, not "
                      "below it."));
    b.rangeKnob (full, -30, 0, 1, eng.loudTopDb.load(), " dB",
            rangeTip ("The loudest you intend to sing - at this you read 127. Tops the same things Quiet floors: "
                      "the LOUD route, VELOCITY and PRESSURE. NOISE is the exception - it keys off Quiet alone. "
                      "Never starts or stops a note.",
                      "-30 dB, so a moderate voice already reaches full",
                      "0 dB, needing your loudest to hit the top",
                      "If routes peg at 127 too easily, raise this before touching Gain."));
    b.rangeKnob (noteOn, -72, -6, 0.5, gateKnobStartDb (eng.gateOn.load()), " dB",
            rangeTip ("How loud you must be before a note STARTS. A threshold - whether there is a note at all. "
                      "(Loudness Range on INPUT is a different job: how loud maps to expression once a note "
                      "exists.)",
                      "starts on almost anything, including breath",
                      "only starts on strong singing",
                      "Green marker on the meter. Raise this first if stray notes appear between phrases."));
    b.rangeKnob (noteOff, -72, -6, 0.5, gateKnobStartDb (eng.gateOff.load()), " dB",
            rangeTip ("How quiet you must get before the note STOPS. The other half of the same threshold, so "
                      "notes do not chatter at the edge.",
                      "notes hang on through quiet passages",
                      "notes cut off quickly",
                      "Amber marker on the meter. Keep it below Gate On, or notes stutter as you sustain."));

    // Changes made while the knob is disabled are not stored, so its value can be moved for
    // display without touching the input gain.
    gain.onValueChange = [this, &rec] {
        if (gain.isEnabled())
            rec.inputChain().inputGainDb.exchange ((float) gain.getValue());
    };
    lowCut.onValueChange = [this, &rec] { rec.inputChain().hpfHz.exchange ((float) lowCut.getValue()); };
    // From 19500 up the chain receives 0, its value for no high cut, rather than a frequency near
    // the top of the range.
    highCut.onValueChange = [this, &rec] {
        rec.inputChain().lpfHz.exchange (highCut.getValue() >= 19500.0 ? 0.0f : (float) highCut.getValue());
    };
    averaging.onValueChange = [this, &rec] { rec.setLevelWindowMs ((float) averaging.getValue()); };
    // QUIET and FULL go through the setters instead of writing to the engine, so turning either
    // one keeps the 6 dB distance.
    quiet.onValueChange = [this] { setQuiet (quiet.getValue()); };
    full.onValueChange = [this] { setFull (full.getValue()); };
    noteOn.onValueChange = [this] { noteOnChanged(); };
    noteOff.onValueChange = [this, &eng] { eng.gateOff.exchange (dbToLinear (noteOff.getValue())); };

    juce::StringArray names;
    // The names come from the table itself, so the combo's ids stay in line with the presets.
    for (const auto& p : curvePresets)
        names.add (p.name);
    b.combo (curvePreset, names, 1, state.curvePreset,
             "Envelope in -> out. S-Curve EXPANDS (sharper attacks/releases); Compress evens dynamics; Expander pushes "
             "the floor down. Drag the dots - X snaps to the grid.");
    // Picking a preset replaces the points on the pad, including any that were dragged by hand.
    curvePreset.onChange = [this, &state] {
        state.curvePreset = curvePreset.getSelectedId();
        applyCurvePreset (state.curvePreset);
    };

    dynamicsPad.showAxisLabels = true;
    dynamicsPad.onCurveChanged = [&rec] (const float* v, int n) { rec.storeInputCurve (v, n); };
    dynamicsPad.levelSource = [&rec] { return levelToMeter (rec.inputChain().inputLevel.load()); };
    // Marker 0 is the opening gate and any other the closing one; onMarkerMoved uses the same
    // numbering.
    dynamicsPad.markerLevel = [&eng] (int m) { return levelToMeter (m == 0 ? eng.gateOn.load() : eng.gateOff.load()); };
    // Turns the pad's 0 to 1 position into decibels: 0.5 becomes -30 and 0 becomes -60. A position
    // of 1 would be 0 dB, which the knob limits to its maximum of -6. The synchronous notification
    // runs the knob's handler, so dragging a marker stores the gate and applies the links as
    // turning the knob does.
    dynamicsPad.onMarkerMoved = [this] (int m, float v) {
        (m == 0 ? noteOn : noteOff).setValue (v * 60.0 - 60.0, juce::sendNotificationSync);
    };
    b.panel.addAndMakeVisible (dynamicsPad);

    b.toggle (gateLink, {}, state.gateSame,
              "Links Note Off to Note On - one gate level, zero hysteresis, the snappiest response. Untick to give "
              "sustains a lower release threshold that survives consonants.");
    b.toggle (anchorLink, {}, state.anchorQuiet,
              "Anchors the bottom of Loudness Range to the note gate: whatever is loud enough to START a note is where "
              "expression begins. While on, QUIET is read-only and rides Note On.");
    // A linked knob follows NOTE ON and is locked against the user, though code can still set its
    // value.
    noteOff.setEnabled (! state.gateSame);
    quiet.setEnabled (! state.anchorQuiet);
    // Ticking the link moves NOTE OFF to NOTE ON at once; unticking only unlocks the knob and
    // leaves its value as the new starting point.
    gateLink.onClick = [this, &state] {
        state.gateSame = gateLink.getToggleState();
        noteOff.setEnabled (! state.gateSame);
        if (state.gateSame)
            noteOff.setValue (noteOn.getValue(), juce::sendNotificationSync);
    };
    // Ticking runs the whole NOTE ON handler, so QUIET jumps to the gate and the anchor callback
    // is sent. Unticking leaves QUIET where it was.
    anchorLink.onClick = [this, &state] {
        state.anchorQuiet = anchorLink.getToggleState();
        quiet.setEnabled (! state.anchorQuiet);
        if (state.anchorQuiet)
            noteOnChanged();
    };
    // The links hold from the start, taken from the engine's own gate: running the knob's handler
    // here would store the knob's rounded (and range-limited) value over a gate set elsewhere,
    // just by opening the window.
    if (state.gateSame)
    {
        // Copies the linear level directly, so it is not rounded on its way through decibels and
        // the knob's half-decibel steps.
        eng.gateOff.exchange (eng.gateOn.load());
        noteOff.setValue (noteOn.getValue(), juce::dontSendNotification);
    }
    if (state.anchorQuiet)
        setQuiet (linearToDb (eng.gateOn.load()));

    juce::StringArray buses;
    for (char c = 'A'; c <= 'H'; ++c)
        buses.add (juce::String ("Bus ") + c);
    // Bus numbers run from 0 to 7 and combo ids from 1, so bus 2 is id 3, "Bus C". A bus number
    // outside the range is shown as the nearest end.
    b.combo (voiceBus, buses, 1, juce::jlimit (0, 7, b.ctx.busIndex()) + 1,
             "Which Glimmerkey Audio Send send this instance listens to.\nPut Glimmerkey FX on the track carrying your "
             "mic and set it to the same bus.\nSeveral instances can each take their own send, so two performers can drive separate "
             "instruments in one project.");
    voiceBus.onChange = [this] {
        const int index = voiceBus.getSelectedId() - 1;
        // No selection gives -1 and is ignored, and choosing the current bus again does not switch
        // anything.
        if (index >= 0 && index != ctx->busIndex() && ctx->setVoiceBus)
            ctx->setVoiceBus (index);
    };
    // The combo is hidden in the standalone program. Neither rows() nor controls() lists it, so
    // its place is not set by this tab's layout.
    voiceBus.setVisible (! b.ctx.standalone);

    // The preset sets the pad's start; a shape stored by an earlier panel wins over it.
    applyCurvePreset (state.curvePreset);
    dynamicsPad.bindStorage (state.padCurves[padDyn]);
}

std::vector<VoicePanelRow> VoiceInputTab::rows()
{
    VoicePanelRow block;
    // The geometry is computed afresh on each layout from the area and scale handed in, and its
    // used height is returned so that the panel knows how much the block took.
    block.place = [this] (juce::Rectangle<int> area, float scale, VoicePanelLayout& l) {
        const auto g = VoiceInputGeometry::compute (area, scale);
        const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
            { &dynamicsPad, g.pad },          { &curvePreset, g.preset },      { &gain, g.inputKnobs[0] },
            { &lowCut, g.inputKnobs[1] },     { &highCut, g.inputKnobs[2] },   { &noteOn, g.gateKnobs[0] },
            { &noteOff, g.gateKnobs[1] },     { &averaging, g.gateKnobs[2] },  { &quiet, g.rangeKnobs[0] },
            { &full, g.rangeKnobs[1] },       { &gateLink, g.gateLink },       { &anchorLink, g.anchorLink },
        };
        for (const auto& p : placed)
            l.placed.push_back (p);
        const char* titles[] = { "Input", "Note Gate", "Loudness Range" };
        // There must be a title for each caption rectangle, in the order in which the geometry
        // stacks the sections.
        for (size_t i = 0; i < g.captions.size(); ++i)
            l.sectionCaptions.push_back ({ g.captions[i], titles[i] });
        return g.usedHeight;
    };
    return { block };
}

std::vector<juce::Component*> VoiceInputTab::controls()
{
    return { &gain, &lowCut, &highCut, &averaging, &quiet, &full, &noteOn, &noteOff, &dynamicsPad, &curvePreset, &gateLink, &anchorLink };
}
} // namespace glimmerkey::views
