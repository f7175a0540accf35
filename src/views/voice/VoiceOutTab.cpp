/*
 * Connects the controls of one voice panel tab to the live engine settings, the window's voice
 * state and the preferences, and lays them out. build() runs first: it stores the context, fills
 * each control from the stored values and installs the handlers that write changes back. The
 * static helpers translate between combo item ids and stored values, so their tables and the item
 * lists must keep the same order. The engine's bendPolicy decides whether the plain-note controls
 * are enabled and shown, and both neededHeight() and the layout callback from rows() read it again
 * on each call. Capture flags live in the window state, and the three cells only mirror them.
 */
#include "views/voice/VoiceOutTab.h"

#include "views/voice/VoicePanelLayout.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"

namespace glimmerkey::views
{
namespace
{
// Note lengths as fractions of a whole note. Both timingBeats() and the item list in build() walk
// this array, so adding an entry also means raising the upper id of 25 by three here and in
// timingId().
const int divisors[] = { 1, 2, 4, 8, 16, 32, 64, 128 };
// Milliseconds, indexed by print detail id minus one. The thresholds in spacingId() repeat these
// numbers and must change with them.
const int spacings[] = { 30, 15, 8, 4 };
} // namespace

double VoiceOutTab::timingBeats (int id)
{
    // Id 0, which a JUCE combo box reports when nothing is selected, counts as free just like id
    // 1.
    if (id <= 1 || id > 25)
        return 0.0;
    // From id 2 on, each divisor owns three consecutive ids: plain, dotted, triplet. Id 12 gives k
    // = 10, so divisor index 3 (1/8) and kind 1 (dotted): 0.5 * 1.5 = 0.75 beats.
    const int k = id - 2;
    // A beat is a quarter note, so a whole note is 4 beats.
    const double plain = 4.0 / divisors[k / 3];
    const int kind = k % 3;
    return kind == 0 ? plain : (kind == 1 ? plain * 1.5 : plain * 2.0 / 3.0);
}

int VoiceOutTab::timingId (double beats)
{
    // Searches by calling timingBeats() on each id, so the two directions cannot drift apart. The
    // tolerance absorbs rounding in the triplet values. Zero, a negative value or a length that is
    // not in the list ends at id 1, the free item.
    if (beats > 0.0)
        for (int id = 2; id <= 25; ++id)
            if (std::abs (timingBeats (id) - beats) < 0.000001)
                return id;
    return 1;
}

// An id outside 1..4 is clamped, so an empty selection (0) reads as the first item, 30 ms.
int VoiceOutTab::spacingMs (int id) { return spacings[juce::jlimit (1, 4, id) - 1]; }

int VoiceOutTab::spacingId (int ms)
{
    // A value between two table entries goes to the denser one: 20 ms selects id 2 (15 ms) and 10
    // ms selects id 3 (8 ms). Anything under 8 selects id 4, and 30 or more selects id 1.
    return ms < 8 ? 4 : (ms < 15 ? 3 : (ms < 30 ? 2 : 1));
}

std::pair<bool, bool> VoiceOutTab::nextCapture (bool record, bool monitor)
{
    if (! record && ! monitor)
        return { false, true }; // Monitor
    if (monitor && ! record)
        return { true, false }; // Record
    if (record && ! monitor)
        return { true, true }; // Both
    return { false, false };
}

juce::String VoiceOutTab::captureText (bool record, bool monitor)
{
    return record && monitor ? "Both" : (monitor ? "Monitor" : (record ? "Record" : "Off"));
}

// Needs build() to have run, since it uses ctx without a check. The cell's click handler, its
// usual way in, is installed there.
void VoiceOutTab::stepCapture (int stream)
{
    auto& st = ctx->state;
    // Each pair is ordered record, then monitor, matching the arguments and the result of
    // nextCapture(). The row order must match the titles in refreshCaptureCells() and the tips in
    // build().
    bool* flags[3][2] = { { &st.recNotes, &st.monNotes }, { &st.recExpr, &st.monExpr }, { &st.recTrigs, &st.monTrigs } };
    const int i = juce::jlimit (0, 2, stream);
    // Both new values are computed before either flag is written, so the step starts from one
    // consistent state.
    const auto [record, monitor] = nextCapture (*flags[i][0], *flags[i][1]);
    *flags[i][0] = record;
    *flags[i][1] = monitor;
    // The flags are already stored here, so the cells and whoever listens to onCaptureChange read
    // the new state.
    refreshCaptureCells();
    if (onCaptureChange)
        onCaptureChange();
}

void VoiceOutTab::refreshCaptureCells()
{
    // Other parts of the panel call this too, possibly before build() has set the context.
    if (ctx == nullptr)
        return;
    const auto& st = ctx->state;
    const bool flags[3][2] = { { st.recNotes, st.monNotes }, { st.recExpr, st.monExpr }, { st.recTrigs, st.monTrigs } };
    static const char* const titles[] = { "Notes", "Expression", "Trigger hits" };
    // A cell is lit when either flag is set, so only "Off" is dark.
    for (int i = 0; i < 3; ++i)
        captureCells[(size_t) i].show (titles[i], captureText (flags[i][0], flags[i][1]), flags[i][0] || flags[i][1]);
}

void CaptureCell::show (const juce::String& name, const juce::String& word, bool active)
{
    const auto text = name + ": " + word;
    // The live toggles are applied on every panel tick and end up here, so an unchanged cell must
    // return without a repaint.
    if (getButtonText() == text && getToggleState() == active)
        return;
    streamName = name;
    stateWord = word;
    setButtonText (text);
    // A notification would count as a click and run onClick, which steps the capture state again
    // from inside its own refresh.
    setToggleState (active, juce::dontSendNotification);
    repaint();
}

void CaptureCell::paintButton (juce::Graphics& g, bool, bool)
{
    const bool active = getToggleState();
    const auto accent = themes != nullptr ? themes->accent() : juce::Colour();
    const auto row = getLocalBounds().toFloat();
    g.setColour (active ? accent.withAlpha (0.16f) : juce::Colour (0x10ffffff));
    g.fillRoundedRectangle (row, 4.0f);
    g.setColour (active ? accent.withAlpha (0.55f) : juce::Colour (0xff2a3240));
    // Half a pixel in, so the one-pixel outline stays inside the cell instead of being clipped at
    // its edge.
    g.drawRoundedRectangle (row.reduced (0.5f), 4.0f, 1.0f);
    const auto inner = getLocalBounds().reduced (juce::roundToInt (6.0f * scale), juce::roundToInt (2.0f * scale));
    g.setFont (uikit::uiFont (9.0f));
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.drawText (streamName, inner.withHeight (juce::roundToInt (10.0f * scale)), juce::Justification::centredLeft, true);
    g.setFont (uikit::uiFontSemiBold (10.0f));
    g.setColour (active ? juce::Colours::white : juce::Colours::white.withAlpha (0.4f));
    g.drawText (stateWord, inner, juce::Justification::centredLeft, true);
}

// Runs when the user changes the output mode. The engine's policy is written first because the
// layout callback measures the tab through neededHeight(), which reads it.
void VoiceOutTab::outputModeChanged()
{
    auto& s = ctx->engine.liveSettings();
    const bool plain = outputMode.getSelectedId() == 2;
    // Item 2 is plain notes, stored as policy 1; item 1 is MPE, stored as 0. flatNotes keeps the
    // same choice in the window state, from where build() can restore it.
    s.bendPolicy.exchange (plain ? 1 : 0);
    ctx->state.flatNotes = plain;
    // Plain notes add the switch rows: the panel fits its height to the tab again.
    if (onLayoutChange)
        onLayoutChange();
    switchAt.setEnabled (plain);
    timing.setEnabled (plain);
    // Applies only when switching into plain mode with a free rate, so the user can still pick
    // Free afterwards. A rate chosen earlier is kept, and the threshold with it.
    if (plain && timing.getSelectedId() <= 1)
    {
        // A plain mode switching freely re-fires on every wobble: start on a fine grid instead.
        timing.setSelectedId (17, juce::sendNotificationSync);
        switchAt.setValue (60.0, juce::sendNotificationSync);
    }
}

void VoiceOutTab::build (VoiceTabBuild& b)
{
    // Kept as a pointer, and the handlers below hold references to the settings and the state, so
    // all three must outlive this tab's controls. It is set first because refreshCaptureCells()
    // further down does nothing without it.
    ctx = &b.ctx;
    auto& s = b.ctx.engine.liveSettings();
    auto& st = b.ctx.state;
    configureCaption (b.panel, octaveCaption, "Octave");
    configureCaption (b.panel, semitoneCaption, "Semitones");
    configureCaption (b.panel, switchCaption, "Switch at");
    configureCaption (b.panel, timingCaption, "Timing");
    configureCaption (b.panel, velocityCaption, "Velocity");
    configureCaption (b.panel, detailCaption, "Print detail");

    b.rangeKnob (octave, -2, 2, 1, s.octaveShift.load(), {},
            "Shifts every note by whole octaves.\nUse when your range sits below the synth patch you are playing.");
    b.rangeKnob (semitones, -12, 12, 1, s.semitoneShift.load(), " st",
            "Shifts every note by semitones, on top of the octave setting.\nTIP: the two add together - check the total "
            "before blaming the tracker.");
    octave.onValueChange = [this, &s] { s.octaveShift.exchange (juce::roundToInt (octave.getValue())); };
    semitones.onValueChange = [this, &s] { s.semitoneShift.exchange (juce::roundToInt (semitones.getValue())); };

    // The window state remembers plain notes while the engine may still be at policy 0. This must
    // come before the combo and the enabled states below, which read the policy back.
    if (st.flatNotes && s.bendPolicy.load() == 0)
        s.bendPolicy.exchange (1);
    b.combo (outputMode, { "MPE - bends and curves", "Plain notes - no bends" }, 1, s.bendPolicy.load() == 1 ? 2 : 1,
             "How pitch leaves as MIDI, live and recorded, after TUNE. MPE: notes bend with your voice and record "
             "as pitch curves. Plain notes: the wheel never moves, sliding into the next note re-fires it, and "
             "recording lays down standard notes with no points.");
    outputMode.onChange = [this] { outputModeChanged(); };
    b.knob (switchAt, 20, 95, 1, s.renoteCents.load(), " cents",
            "Plain notes only: how far the TUNED pitch must travel into the next note before it re-fires - TUNE "
             "runs first, so more correction means cleaner switches. Low = eager: fast runs and glides step "
             "quickly. High = steady: vibrato and scoops stay one note. With a TIMING rate this decides whether "
             "each tick jumps. A switch also needs the new note decisively closer (0.2 st past the midpoint), so "
             "boundary wobble never fires.");
    switchAt.onValueChange = [this, &s] { s.renoteCents.exchange ((float) switchAt.getValue()); };
    juce::StringArray timingItems { "Free - switch anytime" };
    // Adds three items per divisor in the order timingBeats() decodes: plain, dotted, triplet.
    // With "Free" as item 1, the last triplet lands on id 25.
    for (int d : divisors)
        timingItems.addArray ({ "1/" + juce::String (d), "1/" + juce::String (d) + " dotted", "1/" + juce::String (d) + " triplet" });
    b.combo (timing, timingItems, 1, timingId (s.renoteStepBeats.load()), "Plain notes only: WHEN a switch may happen. Free switches the moment you cross SWITCH AT. A rate "
             "lands switches on the beat grid: bent far enough at the tick it jumps, otherwise it holds to the "
             "next one. Follows the DAW or the roll's clock during playback; free-runs at the same BPM while "
             "monitoring.");
    timing.onChange = [this, &s] { s.renoteStepBeats.exchange (timingBeats (timing.getSelectedId())); };
    // outputModeChanged() sets these only on a mode change, so the starting state has to be set
    // here.
    switchAt.setEnabled (s.bendPolicy.load() == 1);
    timing.setEnabled (s.bendPolicy.load() == 1);

    // Sources 0..2 map to item ids 1..3, and the handler subtracts the one again. The clamp keeps
    // an out-of-range setting from selecting an item that does not exist.
    b.combo (velocity, { "Loudness", "Attack speed", "Blend of both" }, 1, juce::jlimit (0, 2, s.velSource.load()) + 1,
             "What velocity measures. Loudness reads the onset's level. Attack speed reads how FAST the level "
             "rose - the slope is measured from an always-running history, so it starts below the gate and loses "
             "nothing to it. ~12 ms to peak is full velocity, ~150 ms a swell.");
    velocity.onChange = [this, &s] { s.velSource.exchange (velocity.getSelectedId() - 1); };

    b.toggle (legato, "Legato switches (mono porta)", s.renoteLegato.load(),
              "Plain notes only: at a switch the NEW note starts before the old one ends. Mono/porta synths glide "
             "across the overlap instead of re-attacking - portamento never fires across a gap. Recorded notes "
             "overlap by one frame for the same reason.");
    legato.onClick = [this, &s] { s.renoteLegato.exchange (legato.getToggleState()); };
    {
        static const char* const tips[] = {
            "Notes - Monitor: hear notes live. Record: a take prints the sung notes with their curves.",
            "Expression - Monitor: send the route CCs live. Record: a take prints them as automation lanes.",
            "Trigger hits - Monitor: fire the trigger notes live. Record: a take prints the hits as notes.",
        };
        for (int i = 0; i < 3; ++i)
        {
            auto& cell = captureCells[(size_t) i];
            cell.scale = b.scale;
            cell.themes = &b.ctx.themes;
            cell.setTooltip (juce::String (tips[i]) + "\nTIP: click to step Off, Monitor, Record, Both.");
            b.panel.addAndMakeVisible (cell);
            // The index is captured by value because the loop variable is gone by the time of a
            // click. The click itself does not flip the cell's toggle state; show() sets it from
            // the flags.
            cell.onClick = [this, i] { stepCapture (i); };
        }
        refreshCaptureCells(); // their texts and lights from the window state
    }
    b.toggle (liveTrace, "Live trace", st.voiceTrace, "Draw the pitch and expression of the note you are singing RIGHT NOW, on the roll where it will "
             "land. It clears as each note commits, so it leads into the real note instead of covering it.");
    // The state is written before the window is told, and the callback may be empty when nobody
    // draws a trace.
    liveTrace.onClick = [this, &st] {
        st.voiceTrace = liveTrace.getToggleState();
        if (ctx->setVoiceTraceVisible)
            ctx->setVoiceTraceVisible (st.voiceTrace);
    };
    b.toggle (polish, "Polish printed notes", ctx->preferences.voicePolishPass,
              "Final pass over notes printed from a voice take - the same chain an MPE controller recording gets: "
             "LFO Capture (steady vibrato becomes a real LFO), then the Record modal's Simplify mode and strength "
             "sliders, and at 100% Musical the full polish (snapped levels, easy glides, light time quantize). "
             "OFF keeps the raw traced curve.");
    // This choice lives in the preferences rather than in the engine or window state, so it is
    // saved straight away.
    polish.onClick = [this] {
        auto& p = ctx->preferences;
        p.voicePolishPass = polish.getToggleState();
        p.save();
    };
    b.toggle (scanOverlay, "Record spectrogram overlay", st.scanOverlay,
              "After a take, analyze the recording into the piano-roll spectrogram overlay. Off by default - the "
             "notes are usually what you want; the WAV is kept either way (drag it out below).");
    scanOverlay.onClick = [this, &st] { st.scanOverlay = scanOverlay.getToggleState(); };
    liveTrace.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    polish.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    b.toggle (cc14, "14-bit CCs (MSB+LSB pairs)", s.cc14bit.load(),
              "Send CC1-31 targets as high-res pairs (CC + CC+32): 16384 steps instead of 128, erasing the staircase that "
              "rings resonant filters. Only helps if the synth reads 14-bit CC - try it and listen. CC74 and CCs above 31 "
              "have no standard LSB and stay 7-bit.");
    cc14.onClick = [this, &s] { s.cc14bit.exchange (cc14.getToggleState()); };
    // A stored spacing that is not in the table shows as the nearest denser item, but the stored
    // number stays as it is until the user picks one.
    b.combo (printDetail, { "Smooth - 33/s", "Normal - 67/s", "Hard attacks - 125/s", "Everything - 250/s" }, 1,
             spacingId (st.exprSpacingMs),
             "PRINT ONLY - it never changes what you hear; live monitoring always streams at the tracker's full rate. A "
             "route can override this for itself from its row menu (Print detail (this route)).\nClosest spacing between "
             "printed automation points, for the per-note MPE lanes, the timeline CC lanes and the pitch curve alike. "
             "Stated in TIME because what it has to keep up with is the voice, not the tempo. Articulator motion (vowels, "
             "formants) takes 30-80 ms, so Normal already resolves it; the fastest thing worth keeping is a 5-15 ms amplitude "
             "attack, which is what the faster settings are for. The tracker itself runs at 2.67 ms, so the fastest is close "
             "to everything there is.");
    detailCaption.setTooltip ("How densely automation is written when a take PRINTS. It does not affect what you hear - live "
                              "always streams at the tracker's full rate. Individual routes can override this from their row menu.");
    printDetail.onChange = [this, &st] { st.exprSpacingMs = spacingMs (printDetail.getSelectedId()); };
}

// The heights differ by 54 units, exactly what the NOTES band gains in plain mode (110 against
// 56). Change them together with the band sizes in rows(). Before build() the shorter height
// applies.
int VoiceOutTab::neededHeight() { return ctx != nullptr && ctx->engine.liveSettings().bendPolicy.load() == 1 ? 374 : 320; }

// Returns a single row whose place callback does the whole tab. VoicePanelLayout::compute() runs
// it in place of its usual caption and item handling and advances by the height it returns. The
// callback holds this and uses ctx, so it must run after build() and while the tab exists.
std::vector<VoicePanelRow> VoiceOutTab::rows()
{
    VoicePanelRow bands;
    bands.place = [this] (juce::Rectangle<int> area, float sc, VoicePanelLayout& l) {
        const auto S = [sc] (float n) { return VoicePanelLayout::s (sc, n); };
        const int top = area.getY();
        const auto place = [&l] (juce::Component& c, juce::Rectangle<int> r) { l.placed.push_back ({ &c, r }); };
        // A captioned band: the caption line, then its rows 7 in from the sides; 6 below it.
        const auto band = [&] (int content, const char* caption) {
            // The caption part and the content are scaled separately, so trimming S(15) again
            // leaves exactly S(content) and rounding takes nothing from the rows.
            auto b = area.removeFromTop (S (15) + S ((float) content));
            l.captions.push_back ({ b.withHeight (S (13)), caption }); // the caption line at the band's top
            area.removeFromTop (S (6));
            return b.reduced (S (7), 0).withTrimmedTop (S (15));
        };
        // Takes the band by reference and consumes 26 units of it, so consecutive calls stack
        // downwards.
        const auto labelledRow = [&] (juce::Rectangle<int>& r, juce::Component& label, juce::Component& control) {
            auto row = r.removeFromTop (S (26));
            place (label, row.removeFromLeft (std::min (row.getWidth(), S (70))));
            place (control, row);
        };

        const bool plain = ctx->engine.liveSettings().bendPolicy.load() == 1;
        // The sizes are the sums of the steps below: 26 + 4 + 26 = 56, and plain mode adds 4 + 26
        // + 2 + 22 = 54. A changed row height has to be changed here as well.
        auto notes = band (plain ? 110 : 56, "NOTES");
        place (outputMode, notes.removeFromTop (S (26)).withWidth (S ((float) comboWidthFor (outputMode, 190))));
        notes.removeFromTop (S (4));
        labelledRow (notes, velocityCaption, velocity);
        // In MPE mode the five plain-note controls get empty bounds instead of being left out, so
        // every entry of controls() has a placement in either mode.
        if (plain)
        {
            notes.removeFromTop (S (4));
            auto row = notes.removeFromTop (S (26));
            place (switchCaption, row.removeFromLeft (S (70)));
            // The timing combo and its caption are cut from the right first and the slider takes
            // what remains, so a narrow panel shrinks the slider.
            place (timing, row.removeFromRight (S ((float) comboWidthFor (timing, 120))));
            place (timingCaption, row.removeFromRight (S (54)));
            place (switchAt, row.withTrimmedRight (S (8)));
            notes.removeFromTop (S (2));
            place (legato, notes.removeFromTop (S (22)));
        }
        else
            for (juce::Component* c : { (juce::Component*) &switchCaption, (juce::Component*) &switchAt, (juce::Component*) &timingCaption,
                                        (juce::Component*) &timing, (juce::Component*) &legato })
                place (*c, {});

        auto capture = band (24 + 4 + 20 + 4 + 20, "CAPTURE");
        auto chips = capture.removeFromTop (S (24));
        // Three chips with two gaps of 4: a width of 308 at scale 1 gives (308 - 8) / 3 = 100
        // each. Below the minimum the last chip gives way: at 200, two take 70 and the third gets
        // the remaining 52.
        const int chip = std::max (S (70), (chips.getWidth() - S (8)) / 3);
        for (auto& cell : captureCells)
        {
            place (cell, chips.removeFromLeft (chip));
            chips.removeFromLeft (S (4));
        }
        capture.removeFromTop (S (4));
        auto toggles = capture.removeFromTop (S (20));
        // The second toggle takes the rest of the row, including the odd pixel from the division.
        place (liveTrace, toggles.removeFromLeft ((toggles.getWidth() - S (8)) / 2));
        toggles.removeFromLeft (S (8));
        place (scanOverlay, toggles);
        capture.removeFromTop (S (4));
        place (polish, capture.removeFromTop (S (20)));

        auto transpose = band (52, "TRANSPOSE");
        labelledRow (transpose, octaveCaption, octave);
        labelledRow (transpose, semitoneCaption, semitones);

        auto detail = band (26 + 4 + 22, "DETAIL");
        auto row = detail.removeFromTop (S (26));
        place (detailCaption, row.removeFromLeft (S (70)));
        place (printDetail, row.withWidth (S ((float) comboWidthFor (printDetail, 150))));
        detail.removeFromTop (S (4));
        place (cc14, detail.removeFromTop (S (22)));
        // The height used, including the 6 units under the last band. compute() adds it to its
        // running position.
        return area.getY() - top;
    };
    return { bands };
}

std::vector<juce::Component*> VoiceOutTab::controls()
{
    // Lists the plain-note controls in both modes; hiding them is left to the empty bounds from
    // rows(). A new control needs an entry here and a placement there.
    return { &octaveCaption, &semitoneCaption, &switchCaption, &timingCaption, &velocityCaption, &detailCaption, &octave,
             &semitones, &switchAt, &outputMode, &timing, &velocity, &printDetail, &legato, &liveTrace, &polish, &scanOverlay, &cc14,
             &captureCells[0], &captureCells[1], &captureCells[2] };
}
} // namespace glimmerkey::views
