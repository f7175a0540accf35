/*
 * Runs pitch correction: key and scale, presets, the five correction knobs, the trusted pitch
 * range, the key that switches tuning, and key detection. Controls edit values in display units,
 * and their callbacks convert them and write to the engine's live settings, with the key choice
 * and the bind also kept in the editor state. Presets and detected keys work by moving the visible
 * controls, so they take the same path as a user's edit. build() must come first, since the other
 * steps use the context it stores; after that tick() keeps the learn button and preset name
 * truthful, and listenStep() feeds the detector.
 */
#include "views/voice/VoiceTuneTab.h"

#include "views/voice/VoicePanelLayout.h"

#include "voice/engine/VoiceEngineReadings.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/profile/VoiceProfile.h"

namespace glimmerkey::views
{
namespace
{
// Values are in knob units, not engine units: an autoTune of 55 reaches the engine as 0.55 through
// the knob's callback. Smooth must be odd, since its knob goes from 1 in steps of 2; an even value
// would come to rest on a neighbour and tick() would then clear the preset's name.
struct TunePreset
{
    const char* name;
    int autoTune, retune, flex, humanize, smooth;
};
// Position plus one is the preset's id. build() takes the names from this table, but applyPreset()
// and tick() have the limit of 6 written out, so a seventh row needs both changed.
const TunePreset tunePresets[] = { { "Natural", 55, 40, 50, 40, 5 },      { "Flat holds", 100, 5, 0, 0, 7 },
                                   { "Hard tune", 100, 5, 0, 0, 3 },      { "Expressive", 40, 90, 70, 70, 5 },
                                   { "Smooth glides", 70, 140, 90, 30, 9 }, { "No correction", 0, 40, 50, 40, 5 } };
// Semitone steps above the root, in the order of the Scale box: id 1 is Chromatic and id 8 is Pent
// Minor. Stored scale ids refer to these positions, so reordering the rows would change what a
// saved choice means.
const std::vector<int> scaleSteps[] = { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
                                        { 0, 2, 4, 5, 7, 9, 11 },
                                        { 0, 2, 3, 5, 7, 8, 10 },
                                        { 0, 2, 3, 5, 7, 8, 11 },
                                        { 0, 2, 3, 5, 7, 9, 10 },
                                        { 0, 2, 4, 5, 7, 9, 10 },
                                        { 0, 2, 4, 7, 9 },
                                        { 0, 3, 5, 7, 10 } };
} // namespace

// Turns a scale into twelve bits, one per pitch class, with C as bit 0. G major is scaleId 2 with
// root 7: the steps land on 7, 9, 11, 0, 2, 4 and 6, which gives 0xAD5. A scaleId outside 1..8 is
// clamped to the nearest end.
int VoiceTuneTab::scaleMask (int scaleId, int root)
{
    int mask = 0;
    // The second modulo keeps the shift in 0..11 even for a negative root, because % keeps the
    // sign in C++: -1 % 12 is -1, and adding 12 makes it 11. A negative shift would be undefined.
    for (int step : scaleSteps[juce::jlimit (1, 8, scaleId) - 1])
        mask |= 1 << ((((root + step) % 12) + 12) % 12);
    return mask;
}

// Rounds to the nearest semitone and counts middle C as octave 5, so 60.4 reads C5. The range
// knobs and the learn button both use it, which keeps their octave numbers the same.
juce::String VoiceTuneTab::noteName (double note)
{
    return juce::MidiMessage::getMidiNoteName (juce::roundToInt (note), true, true, 5);
}

// Reads both boxes on each call, so it doesn't matter which of them changed. The editor state is
// updated in either mode, but the engine's mask only when a root note is chosen.
void VoiceTuneTab::applyKeyAndScale()
{
    auto& st = ctx->state;
    st.keyChoice = key.getSelectedId();
    st.scale = scale.getSelectedId();
    // 100 is the id of the Roll item. This branch leaves the stored root and the engine's mask as
    // they were, so the last values written stay in place.
    if (st.keyChoice == 100)
    {
        st.scaleSel = 1; // the roll's key decides
        return;
    }
    // Ids 1..12 are the root plus one: F# is id 7 and root 6. An empty box, id 0, falls back to C.
    st.scaleRoot = juce::jlimit (1, 12, st.keyChoice) - 1;
    // scaleSel packs two choices into one number: 0 is Chromatic, 1 is Roll, and 2..8 are the
    // scale ids themselves. Chromatic can't keep its own id of 1, since that would read back as
    // Roll.
    st.scaleSel = st.scale <= 1 ? 0 : st.scale;
    ctx->engine.liveSettings().tuneScaleMask.exchange (scaleMask (st.scale, st.scaleRoot));
}

// The reverse of applyKeyAndScale(): works out keyChoice and scale from the stored scaleSel,
// scaleRoot and mask. It changes only the state it is given; the boxes take their selection from
// that state in build().
void VoiceTuneTab::showStoredKey (VoiceEditorState& st, int mask)
{
    if (st.scaleSel == 1)
    {
        st.keyChoice = 100;
        return;
    }
    // "Chromatic" is stored as 0.
    st.scale = st.scaleSel <= 0 ? 1 : juce::jlimit (2, 8, st.scaleSel);
    int root = juce::jlimit (0, 11, st.scaleRoot);
    // When the stored root and the mask disagree, the mask wins. With scale 2, root 0 and mask
    // 0xAD5, C major gives 0xAB5, so the search goes on to root 7 and shows G. Apart from
    // Chromatic, no scale here has the same mask for two roots, so the first match is the only
    // one. If none matches, the stored root stays.
    if (scaleMask (st.scale, root) != (mask & 0xfff))
        for (int r = 0; r < 12; ++r)
            if (scaleMask (st.scale, r) == (mask & 0xfff))
            {
                root = r;
                break;
            }
    st.scaleRoot = root;
    st.keyChoice = root + 1;
}

// Sends each value through its knob with a synchronous notification, so the knob's own callback
// does the conversion and the write to the engine. Setting the knobs silently would change the
// display but not the sound.
void VoiceTuneTab::applyPreset (int id)
{
    const auto& p = tunePresets[juce::jlimit (1, 6, id) - 1];
    autoTune.setValue (p.autoTune, juce::sendNotificationSync);
    retune.setValue (p.retune, juce::sendNotificationSync);
    flex.setValue (p.flex, juce::sendNotificationSync);
    humanize.setValue (p.humanize, juce::sendNotificationSync);
    smooth.setValue (p.smooth, juce::sendNotificationSync);
    ctx->warn (juce::String (p.name) + " loaded", "Five correction knobs set. Adjust freely.");
}

// Meant to be called repeatedly: text and colour are compared before they are set, so an unchanged
// button is not repainted each time.
void VoiceTuneTab::tick()
{
    // The learn button says what the bind listens to, and lights while correction is on.
    juce::String learnText;
    // The order matters: waiting for a key press hides everything else, then a bind that isn't a
    // MIDI key shows a dash, and only then is the bound key named. A negative key, or no tuneKey
    // function at all, means nothing is bound.
    if (ctx->tuneKeyLearnArmed && ctx->tuneKeyLearnArmed())
        learnText = "press a key...";
    else if (ctx->state.tuneBindSource != 0)
        learnText = "-";
    else if (const int k = ctx->tuneKey ? ctx->tuneKey() : -1; k >= 0)
        learnText = noteName (k);
    else
        learnText = "Learn";
    if (learn.getButtonText() != learnText)
        learn.setButtonText (learnText);
    // Lit only when the gate is open and the amount is above zero. With the amount at 0 an open
    // gate changes nothing, so the button stays dark.
    const bool correcting = ctx->engine.liveSettings().tuneGate.load() && ctx->engine.liveSettings().autoTuneAmount.load() > 0.001f;
    const juce::Colour learnColour (correcting ? 0xff166534 : 0xff1a2235);
    if (learn.findColour (juce::TextButton::buttonColourId) != learnColour)
    {
        learn.setColour (juce::TextButton::buttonColourId, learnColour);
        learn.repaint();
    }

    // The preset's name stays only while its five knobs still read its values.
    const int id = preset.getSelectedId();
    if (id < 1 || id > 6)
        return;
    const auto& p = tunePresets[id - 1];
    const double values[] = { autoTune.getValue(), retune.getValue(), flex.getValue(), humanize.getValue(), smooth.getValue() };
    const double wanted[] = { (double) p.autoTune, (double) p.retune, (double) p.flex, (double) p.humanize, (double) p.smooth };
    // A tolerance of 0.5 is at most half a step of these knobs, so rounding noise doesn't count as
    // an edit but a single step does. One knob out of place is enough to clear the name.
    for (int i = 0; i < 5; ++i)
        if (std::abs (values[i] - wanted[i]) >= 0.5)
        {
            // Id 0 makes the box show its placeholder text again. The knobs keep the edited
            // values; only the claim that they match a preset is dropped.
            preset.setSelectedId (0, juce::dontSendNotification);
            return;
        }
}

// Writes one end of the range to the engine, and to the voice profile when there is one, after
// holding it at least 3 semitones from the other end. With high at 60, dragging low to 59 gives a
// limit of 57, so the knob goes back to 57 and 57 is stored. The knob is moved silently, because a
// notification would call this method again.
void VoiceTuneTab::setRange (bool isLow, double note)
{
    // The knob that moved is the one pushed back: the range never closes below 3 semitones.
    auto& s = ctx->engine.liveSettings();
    // Both the function and the profile it returns may be null; the range then lives only in the
    // engine's settings.
    auto* profile = ctx->voiceProfile ? ctx->voiceProfile() : nullptr;
    if (isLow)
    {
        const double limit = s.pitchRangeHigh.load() - 3.0;
        if (note > limit)
        {
            note = limit;
            low.setValue (limit, juce::dontSendNotification);
        }
        s.pitchRangeLow.exchange ((float) note);
        if (profile != nullptr)
            profile->pitchLoNote = (float) note;
    }
    else
    {
        const double limit = s.pitchRangeLow.load() + 3.0;
        if (note < limit)
        {
            note = limit;
            high.setValue (limit, juce::dontSendNotification);
        }
        s.pitchRangeHigh.exchange ((float) note);
        if (profile != nullptr)
            profile->pitchHiNote = (float) note;
    }
}

void VoiceTuneTab::build (VoiceTabBuild& b)
{
    ctx = &b.ctx;
    auto& s = b.ctx.engine.liveSettings();
    auto& st = b.ctx.state;
    configureCaption (b.panel, keyCaption, "Key");
    configureCaption (b.panel, bindCaption, "Bind");
    configureCaption (b.panel, presetCaption, "Preset");

    b.combo (key, {}, 1, 0,
             "Auto-tune targets. 'Roll' follows the piano roll's scale highlight (one source of truth). With a key set, "
             "targets are ~2 semitones apart, so off-pitch singing still catches the RIGHT note.");
    // Filled by hand so that Roll can stand first with an id well away from the notes. The notes
    // take ids 1..12, which applyKeyAndScale() and applyKeyCandidate() rely on as root plus one.
    key.addItem ("Roll", 100);
    key.addItemList ({ "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }, 1);
    key.setSelectedId (st.keyChoice, juce::dontSendNotification);
    b.combo (scale, { "Chromatic", "Major", "Minor", "Harm Minor", "Dorian", "Mixolydian", "Pent Major", "Pent Minor" }, 1,
             juce::jlimit (1, 8, st.scale), "Scale used when a root note is chosen (ignored in Roll mode).");
    key.onChange = scale.onChange = [this] { applyKeyAndScale(); };

    juce::StringArray names;
    for (const auto& p : tunePresets)
        names.add (p.name);
    b.combo (preset, names, 1, 0,
             "Starting points for the five correction knobs below. Natural keeps vibrato; Flat holds locks sustains dead "
             "steady; Hard tune snaps; Expressive and Smooth glides protect scoops and slides. Tweak anything afterwards - "
             "the name clears when you do.");
    preset.setTextWhenNothingSelected ("Presets...");
    // The test matters because applyPreset() clamps its id: an emptied box with id 0 would
    // otherwise load Natural over the user's settings.
    preset.onChange = [this] {
        if (preset.getSelectedId() > 0)
            applyPreset (preset.getSelectedId());
    };

    b.rangeKnob (smooth, 1, 13, 2, s.pitchSmoothWin.load(), {},
            "Removes single-frame dropouts and octave blips without moving the pitch. Not the same as Auto-Tune, which pulls "
            "toward a scale.\nLowest: off - every wobble and glitch kept\nHighest: heaviest - adds about 16 ms of delay\nTIP: 5 "
            "removes ~99% of the junk for 5 ms and leaves vibrato untouched.");
    b.rangeKnob (autoTune, 0, 100, 1, s.autoTuneAmount.load() * 100.0, " %",
            "How far notes are pulled toward the nearest scale note.\nLowest: no correction, exactly as sung\nHighest: "
            "fully snapped to the scale\nTIP: Around halfway keeps the performance but tidies the pitch.");
    b.rangeKnob (retune, 5, 400, 5, s.retuneMs.load(), " ms",
            "How quickly a note slides to its corrected pitch.\nLowest: instant, the hard-tuned effect\nHighest: slow and "
            "gradual, natural\nTIP: Fast sounds deliberate; slow sounds like good singing.");
    b.rangeKnob (flex, 0, 100, 1, s.flexAmount.load() * 100.0, " %",
            "How much expressive pitch movement survives correction.\nLowest: vibrato and scoops flattened out\nHighest: "
            "vibrato and scoops kept intact");
    b.rangeKnob (humanize, 0, 100, 1, s.humanizeAmt.load() * 100.0, " %",
            "Adds small natural pitch drift back after correction.\nLowest: perfectly still\nHighest: loose and human\nTIP: A "
            "little goes a long way - past halfway starts sounding unsure.");
    // Setting the lowest bit forces an odd window: 5 stays 5, while 6 would become 7.
    smooth.onValueChange = [this, &s] { s.pitchSmoothWin.exchange (juce::roundToInt (smooth.getValue()) | 1); };
    autoTune.onValueChange = [this, &s] { s.autoTuneAmount.exchange ((float) autoTune.getValue() / 100.0f); };
    retune.onValueChange = [this, &s] { s.retuneMs.exchange ((float) retune.getValue()); };
    flex.onValueChange = [this, &s] { s.flexAmount.exchange ((float) flex.getValue() / 100.0f); };
    humanize.onValueChange = [this, &s] { s.humanizeAmt.exchange ((float) humanize.getValue() / 100.0f); };

    b.knob (low, 24, 96, 1, s.pitchRangeLow.load(), {},
            "Bottom of the range the tracker trusts. Set by calibration, a profile, or a dropped file - or drag it yourself. "
            "Notes an octave outside get folded back in as octave errors.");
    b.knob (high, 24, 96, 1, s.pitchRangeHigh.load(), {},
            "Top of the trusted range. The pitch lane dims outside it and flags RANGE when you sing past either end.");
    low.textFromValueFunction = high.textFromValueFunction = [] (double v) { return noteName (v); };
    // Both range knobs go through setRange() instead of writing their setting directly, so neither
    // can skip the minimum gap or leave the profile behind.
    low.onValueChange = [this] { setRange (true, low.getValue()); };
    high.onValueChange = [this] { setRange (false, high.getValue()); };

    b.combo (bind, { "Always on", "MIDI key - hold", "MIDI key - toggle", "Middle mouse - hold", "Middle mouse - toggle",
                     "Ctrl - hold", "Alt - hold" },
             1, 1, "Live auto-tune control: hold = tuned only while pressed (glide free, land in tune); toggle flips on/off. "
                   "Green = tuning active.");
    b.button (learn, "Learn", "Click, then press a key on your MIDI controller to bind it.");
    bind.onChange = [this, &st] {
        // Maps the seven items to a source: -1 is always on, 0 a MIDI key, 1 the middle mouse
        // button, 2 Ctrl and 3 Alt. Hold and toggle share a source and differ only in the hold
        // flag, which is false for ids 3 and 5 alone.
        static constexpr int sources[] = { -1, 0, 0, 1, 1, 2, 3 };
        const int id = juce::jlimit (1, 7, bind.getSelectedId());
        st.tuneBindSource = sources[id - 1];
        st.tuneBindHold = ! (id == 3 || id == 5);
        // Choosing Always on also drops the learned key, where the context offers that. Moving to
        // a mouse or modifier bind does not clear it here.
        if (id == 1 && ctx->clearTuneKey)
            ctx->clearTuneKey();
        if ((id == 2 || id == 3) && ctx->setTuneKeyToggle)
            ctx->setTuneKeyToggle (id == 3);
        // Learning only makes sense for a MIDI key, so the button is enabled for that source
        // alone.
        learn.setEnabled (st.tuneBindSource == 0);
    };
    learn.onClick = [this] {
        if (ctx->armTuneKeyLearn)
            ctx->armTuneKeyLearn();
        else
            ctx->warn ("MIDI key learning unavailable", "This window cannot listen for a tune key.");
    };
    {
        // Show the stored bind rather than a default that would misstate it.
        int id = 1;
        // The reverse of the table above: source 1 with hold false gives id 5, Middle mouse -
        // toggle. A source outside 0..3 leaves id at 1, Always on.
        if (st.tuneBindSource == 0)
            id = st.tuneBindHold ? 2 : 3;
        else if (st.tuneBindSource == 1)
            id = st.tuneBindHold ? 4 : 5;
        else if (st.tuneBindSource == 2)
            id = 6;
        else if (st.tuneBindSource == 3)
            id = 7;
        // Silent because bind.onChange is already installed: a notification with id 1 would run
        // its Always on branch and clear the tune key merely by building the tab. The learn
        // button's enabled state therefore has to be set separately on the next line.
        bind.setSelectedId (id, juce::dontSendNotification);
        learn.setEnabled (st.tuneBindSource == 0);
    }

    b.button (detect, "DETECT",
              "Sing a melody and Glimmerkey names the three most likely keys. It listens to your RAW pitch, never the "
              "corrected one - detecting key from already-tuned pitch would only report the key it was correcting to. "
              "Click a result to use it.");
    detect.onClick = [this] { toggleKeyDetection(); };
    keyResults.scale = b.scale;
    keyResults.themes = &b.ctx.themes;
    // The chip's index is used directly as the candidate's index, so the strip and the detector
    // must keep the same order.
    keyResults.onChipClicked = [this] (int i) { applyKeyCandidate (i); };
    b.panel.addAndMakeVisible (keyResults);
    b.panel.addAndMakeVisible (rollBox);

    b.toggle (keepInKey, "Keep notes in key", s.noteSnapKey.load(), "Notes commit to the nearest note of the locked key - the roll's key lock or the key picked in mic setup. "
              "With no key lock this does nothing. TUNE pulls the PITCH; this decides the NOTE.");
    keepInKey.onClick = [this, &s] { s.noteSnapKey.exchange (keepInKey.getToggleState()); };
}

// The first click starts listening and the second ends it. The detector's own state decides which
// branch runs, so there is no separate flag to keep in step with it.
void VoiceTuneTab::toggleKeyDetection()
{
    if (! keyDetector.isListening())
    {
        // Opens the voice input only when it is off, and remembers having done so. An input the
        // user had already switched on is left on when detection ends.
        if (! ctx->state.voiceInputEnabled && ctx->setVoiceInputEnabled)
        {
            ctx->setVoiceInputEnabled (true);
            keyDetectTurnedInputOn = true;
        }
        keyDetector.start();
        if (detect.getButtonText() != "LISTENING")
            detect.setButtonText ("LISTENING");
        ctx->warn ("Key detect", "Sing a melody - a phrase or two is plenty.");
    }
    else
    {
        detect.setButtonText ("DETECT");
        if (keyDetectTurnedInputOn)
        {
            // Reset before the input is closed, so the next run starts afresh and can't close an
            // input it did not open.
            keyDetectTurnedInputOn = false;
            if (ctx->setVoiceInputEnabled)
                ctx->setVoiceInputEnabled (false);
        }
        keyDetector.stop();
        // Three notes or fewer count as too little to judge a key, and zero gets its own message
        // because it points to the microphone rather than to a short phrase. From four notes on,
        // stopping is silent.
        if (const int heard = keyDetector.notesHeard(); heard <= 3)
            ctx->warn ("Not enough to go on",
                       heard > 0 ? "Only " + juce::String (heard) + " notes heard. Sing a phrase or two so the key has something to stand on."
                                 : juce::String ("No sung notes were heard - check the mic and try again."));
    }
    keyResults.repaint();
}

// Feeds the detector one reading per call and does nothing while it isn't listening. The strip is
// repainted only when step() returns true. The raw pitch is passed on purpose: corrected pitch
// would lean towards the key already set.
void VoiceTuneTab::listenStep()
{
    if (keyDetector.isListening() && keyDetector.step (ctx->engine.readings().rawPitch.load(), ctx->engine.currentNote()))
        keyResults.repaint();
}

// Sets the two boxes as if the user had picked the key by hand, so state and engine follow through
// applyKeyAndScale(). An index out of range or a candidate with a negative root is ignored, which
// covers a click on a chip with no result.
void VoiceTuneTab::applyKeyCandidate (int index)
{
    if (index < 0 || index >= keyDetector.candidateCount())
        return;
    const auto& c = keyDetector.candidate (index);
    if (c.root < 0)
        return;
    // Each box that changes runs applyKeyAndScale() at once. Going from C major to root 9, mode 3,
    // the mask is first A major and then A minor; the second call settles it.
    key.setSelectedId (c.root + 1, juce::sendNotificationSync);
    scale.setSelectedId (c.mode, juce::sendNotificationSync);
    ctx->warn ("Key set", keyDetector.candidateName (index) + " - auto-tune targets follow it now.");
}

std::vector<VoicePanelRow> VoiceTuneTab::rows()
{
    VoicePanelRow presetRow { {}, 24, { { &presetCaption, 44 }, { &preset, comboWidthFor (preset, 150), 2 } } };
    VoicePanelRow keyRow { {}, 24, { { &keyCaption, 30 }, { &key, comboWidthFor (key, 50), 2 },
                                     { &scale, comboWidthFor (scale, 84), 2, 4 }, { &detect, 76, 2, 8 } } };
    VoicePanelRow bindRow { {}, 24, { { &bindCaption, 32 }, { &bind, comboWidthFor (bind, 100), 2 }, { &learn, 58, 2, 4 },
                                      { &keepInKey, 0, 0, 12 } } };
    // The strip spans the row; its chips start 44 in, under the captions' column.
    VoicePanelRow results { {}, 20, { { &keyResults, 0 } } };
    for (auto* row : { &presetRow, &keyRow, &bindRow, &results })
        row->itemGap = 0;
    presetRow.gapAfter = keyRow.gapAfter = 6;
    results.gapAfter = 8;

    // Correction and range knobs in one strip centred in the tab, captioned over each part; the
    // pitch roll takes what is left below it.
    VoicePanelRow knobs;
    // The lambda captures the tab and points at its controls, so the returned row must not be used
    // after the tab is gone. It adds captions and bounds to the layout and returns the height it
    // needs.
    knobs.place = [this] (juce::Rectangle<int> area, float sc, VoicePanelLayout& l) {
        const auto S = [sc] (float n) { return VoicePanelLayout::s (sc, n); };
        // Seven knobs, a wider gap between the two groups, and five small gaps: four among the
        // correction knobs and one between low and high. At a scale where S(n) is n, that is 364 +
        // 20 + 30 = 414.
        const int strip = 7 * S (52) + S (20) + 5 * S (6);
        // Centres the strip. In an area narrower than the strip the offset stops at 0, so it
        // starts at the left edge and runs over on the right only.
        const int x = area.getX() + std::max (0, (area.getWidth() - strip) / 2);
        const int correction = 5 * S (52) + 4 * S (6);
        l.sectionCaptions.push_back ({ { x, area.getY(), correction, S (11) }, "Correction" });
        l.sectionCaptions.push_back ({ { x + correction + S (20), area.getY(), strip - correction - S (20), S (11) }, "Range" });
        const int y = area.getY() + S (11) + S (3);
        int kx = x;
        for (auto* knob : { &smooth, &autoTune, &retune, &flex, &humanize })
        {
            l.placed.push_back ({ knob, { kx, y, S (52), S (50) } });
            kx += S (52) + S (6);
        }
        // The loop has already added a small gap after its last knob, so 14 more makes up the
        // group gap of 20. Unscaled, kx goes from 290 to 304, the same offset as the Range
        // caption: 284 + 20.
        kx += S (14);
        l.placed.push_back ({ &low, { kx, y, S (52), S (50) } });
        l.placed.push_back ({ &high, { kx + S (52) + S (6), y, S (52), S (50) } });
        // Caption, gap, knob and bottom gap: 11 + 3 + 50 + 8 = 72 unscaled. The roll starts right
        // below, and the returned height is 72 + 150 = 222.
        const int used = S (11) + S (3) + S (50) + S (8);
        const auto below = area.withTrimmedTop (used);
        l.placed.push_back ({ &rollBox, below });
        return used + S (150); // the roll's least height counts towards the tab's
    };
    return { presetRow, keyRow, bindRow, results, knobs };
}

// Lists the same components that rows() places, including the seven knobs and the roll that are
// positioned by the place function. Keep both in step when a control is added.
std::vector<juce::Component*> VoiceTuneTab::controls()
{
    return { &keyCaption, &bindCaption, &presetCaption, &key, &scale, &preset, &bind, &smooth, &autoTune, &retune, &flex,
             &humanize, &low, &high, &learn, &keepInKey, &detect, &keyResults, &rollBox };
}
} // namespace glimmerkey::views
