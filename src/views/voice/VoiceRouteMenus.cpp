// The ROUTES tab's menus and its MIDI-learn sweep: what a row offers beyond its switch,
// destination and smoothing, and the slow controller sweep a synth's own MIDI learn can catch.
#include "views/voice/VoiceRoutesTab.h"

#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "uikit/MenuPlacement.h"

#include <algorithm>

namespace glimmerkey::views
{
namespace
{
// Milliseconds between prints, in the order of the detail names: 1000 / 30 gives the 33 x/sec
// shown, 1000 / 4 the 250. 0 means "Same as all". Item ids 10 to 14 are this index plus 10, so the
// order must match both the names and the handler.
const int printRates[] = { 0, 30, 15, 8, 4 };
// Item ids 30 to 35 are this index plus 30. 0 holds the last value and 1 drops at once; the larger
// entries are the hold times in milliseconds that the item names give.
const int releaseValues[] = { 0, 1, 250, 500, 1000, 2000 };
} // namespace

// Builds the menu afresh from the live settings on each opening, so its ticks show the current
// state. The item ids are a contract with applyRowMenuResult: 1 to 3 are actions, 10 to 14 print
// detail, 21 to 23 channel, 30 to 35 release, 40 and 41 noise reading.
juce::PopupMenu VoiceRoutesTab::rowMenu (int kind) const
{
    auto& s = ctx->engine.liveSettings();
    const auto k = (size_t) juce::jlimit (0, kinds - 1, kind);
    const int destination = s.routeTarget[k].load();
    const bool sweeping = sweepKind == (int) k;
    juce::PopupMenu m;
    // A synth learns a plain controller from the sweep; pressure, the slide and pan are not learnt that way.
    const bool learnable = isLearnableDestination (destination);
    // A running sweep keeps the item enabled even if the destination has since become one that
    // cannot be learnt; otherwise the menu could not stop it.
    m.addItem (1, sweeping ? "Stop sweeping (MIDI Learn)" : "MIDI Learn - sweep this CC", learnable || sweeping, sweeping);

    juce::PopupMenu detail;
    const char* detailNames[] = { "Same as all", "Smooth shapes  33 x/sec", "Normal singing  67 x/sec", "Hard attacks  125 x/sec",
                                  "Everything  250 x/sec" };
    const int rate = ctx->state.routeSpacingMs[k];
    for (int i = 0; i < 5; ++i)
        detail.addItem (10 + i, detailNames[i], true, rate == printRates[i]);
    m.addSubMenu ("Print detail (this route)", detail);

    // The noise reading is one setting for the engine, not one per route, so only the NOISE row
    // offers it.
    if ((int) k == voice::routeNoise)
    {
        juce::PopupMenu noise;
        noise.addItem (40, "Balance - proportion of turbulence (default)", true, s.noiseMode.load() == 0);
        noise.addItem (41, "Amount - scaled by how loud it is", true, s.noiseMode.load() == 1);
        m.addSubMenu ("Noise reading", noise);
    }

    juce::PopupMenu release;
    const char* releaseNames[] = { "Hold last value", "Drop now", "Hold 250 ms, then drop", "Hold 500 ms, then drop",
                                   "Hold 1 s, then drop", "Hold 2 s, then drop" };
    for (int i = 0; i < 6; ++i)
        release.addItem (30 + i, releaseNames[i], true, s.routeReleaseMs[k].load() == releaseValues[i]);
    m.addSubMenu ("When the note ends", release);

    // Pressure (negative) and the slide (74) get no channel choice: learnSweepMessages ignores the
    // scope for both.
    if (destination >= 0 && destination != 74)
    {
        juce::PopupMenu scope;
        // The stored scope runs 1 to 3 and the tick 0 to 2. A stored 0 also shows as "Both
        // channels", since max (0 - 1, 0) is 0.
        const int current = std::max (s.routeCcScope[k].load() - 1, 0);
        const char* scopeNames[] = { "Both channels", "Global (ch1)", "Per-note channel" };
        for (int j = 0; j < 3; ++j)
            scope.addItem (21 + j, scopeNames[j], true, current == j);
        m.addSubMenu ("CC channel (this route)", scope);
    }
    m.addSeparator();
    m.addItem (2, "Flip direction", true, s.routeInvert[k].load());
    m.addSeparator();
    m.addItem (3, "Remove this route");
    return m;
}

// Carries out a choice from rowMenu. Result 0 is a menu dismissed without a choice and changes
// nothing. The engine settings are atomics and are written straight away, while print detail lives
// in the panel state and has to be stored through the callback.
void VoiceRoutesTab::applyRowMenuResult (int kind, int result)
{
    if (result <= 0 || kind < 0 || kind >= kinds)
        return;
    auto& s = ctx->engine.liveSettings();
    const auto k = (size_t) kind;
    if (result == 1)
        toggleLearnSweep (kind);
    else if (result == 2)
        s.routeInvert[k].exchange (! s.routeInvert[k].load());
    else if (result == 3)
    {
        // removeRoute edits the list and stores it, but leaves row visibility alone, so
        // updateVisibility must follow.
        removeRoute (kind);
        updateVisibility (true);
    }
    else if (result >= 10 && result <= 14)
    {
        ctx->state.routeSpacingMs[k] = printRates[result - 10];
        if (ctx->storeVoiceRouteSlots)
            ctx->storeVoiceRouteSlots();
    }
    else if (result >= 21 && result <= 23)
        s.routeCcScope[k].exchange (result - 20);
    else if (result >= 30 && result <= 35)
        s.routeReleaseMs[k].exchange (releaseValues[result - 30]);
    else if (result == 40 || result == 41)
        s.noiseMode.exchange (result - 40);
    // Runs after any choice, because removing a route moves the rows below it and flipping or
    // sweeping changes what a row paints.
    if (panel != nullptr)
    {
        panel->resized();
        panel->repaint();
    }
}

// Opens the menu without blocking; the choice arrives later in the callback, which tests the safe
// pointer before it touches `this`.
void VoiceRoutesTab::showRowMenu (int kind)
{
    auto& target = routeRows[(size_t) juce::jlimit (0, kinds - 1, kind)].menu;
    // The panel can go (the window closed, a preset rebuilt it) while the menu is open.
    auto menu = rowMenu (kind);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, target),
                                  [safe = juce::Component::SafePointer<juce::Component> (panel), this, kind] (int result) {
                                      if (safe != nullptr)
                                          applyRowMenuResult (kind, result);
                                  });
}

// Offers the kinds not yet in the list. Ids are kind + 1 because a menu reports 0 when dismissed;
// the ADD ROUTE handler takes the 1 off again. The menu is empty once every kind is listed.
juce::PopupMenu VoiceRoutesTab::addMenu() const
{
    juce::PopupMenu m;
    const auto& slots = ctx->state.routeSlots;
    for (int k = 0; k < kinds; ++k)
        if (std::find (slots.begin(), slots.end(), k) == slots.end())
            m.addItem (k + 1, routeName (k));
    return m;
}

// Appends a kind, switches its route on, selects it and stores the list. Returns false and changes
// nothing for a kind out of range or already listed. Visibility and layout are left to the caller.
bool VoiceRoutesTab::addKind (int kind)
{
    auto& slots = ctx->state.routeSlots;
    if (kind < 0 || kind >= kinds || (int) slots.size() >= kinds || std::find (slots.begin(), slots.end(), kind) != slots.end())
        return false;
    slots.push_back (kind);
    ctx->engine.liveSettings().routeOn[(size_t) kind].exchange (true);
    // Sent without notification: the switch's onClick would write the setting a second time and
    // select the row.
    routeRows[(size_t) kind].on.setToggleState (true, juce::dontSendNotification);
    selectRoute (kind);
    if (ctx->storeVoiceRouteSlots)
        ctx->storeVoiceRouteSlots();
    return true;
}

// One sweepKind serves the whole tab, so starting a sweep on one route ends that of another. Phase
// 0 makes each sweep start from the bottom.
void VoiceRoutesTab::toggleLearnSweep (int kind)
{
    if (sweepKind == kind)
        sweepKind = -1;
    else
    {
        selectRoute (kind);
        sweepKind = kind;
        sweepPhase = 0.0f;
    }
    updateLearnButtons();
    if (panel != nullptr)
        panel->repaint();
}

// Brings every row's Learn button and meter into line with sweepKind. Call it after a change to
// the sweep, the list or a destination; before build has set ctx it does nothing.
void VoiceRoutesTab::updateLearnButtons()
{
    if (ctx == nullptr)
        return;
    const auto& slots = ctx->state.routeSlots;
    for (int k = 0; k < kinds; ++k)
    {
        auto& button = routeRows[(size_t) k].learn;
        const bool listed = std::find (slots.begin(), slots.end(), k) != slots.end();
        // The switch's visibility stands for "this row is in view", so updateVisibility has to set
        // it before calling here. A row scrolled out of sight loses its Learn button too.
        button.setVisible (listed && routeRows[(size_t) k].on.isVisible()
                           && isLearnableDestination (ctx->engine.liveSettings().routeTarget[(size_t) k].load()));
        const bool sweeping = sweepKind == k;
        const juce::String text = sweeping ? "Sweeping" : "Learn";
        if (button.getButtonText() != text)
            button.setButtonText (text);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (sweeping ? 0xff15803d : 0xff1a2235));
        if (routeRows[(size_t) k].meter.sweeping != sweeping)
        {
            routeRows[(size_t) k].meter.sweeping = sweeping;
            routeRows[(size_t) k].meter.repaint();
        }
    }
    if (panel != nullptr)
        panel->repaint(); // the row cards outline the sweeping route
}

// Turns a sweep value of 0 to 1 into MIDI for one destination. Negative means channel pressure and
// 74 the slide, both on channel 16; any other controller goes to channel 1, channel 16 or both by
// scope.
std::vector<juce::MidiMessage> VoiceRoutesTab::learnSweepMessages (int destination, int scope, float value)
{
    const int v = juce::jlimit (0, 127, juce::roundToInt (value * 127.0f));
    if (destination < 0)
        return { juce::MidiMessage (0xDF, std::max (v, 10)) }; // the pressure never drops to silence
    if (destination == 74)
        return { juce::MidiMessage (0xBF, 0x4A, v) };
    std::vector<juce::MidiMessage> out;
    // Scope 2 is channel 1 only and 3 is channel 16 only; 0 and 1 pass both tests and send two
    // messages.
    if (scope != 3)
        out.push_back (juce::MidiMessage (0xB0, destination & 0x7f, v));
    if (scope != 2)
        out.push_back (juce::MidiMessage (0xBF, destination & 0x7f, v));
    return out;
}

// One sweep step. Destination and scope are read anew each time, so a change made during the sweep
// counts from the next step.
void VoiceRoutesTab::advanceLearnSweep()
{
    if (sweepKind < 0 || ctx == nullptr)
        return;
    // The phase runs from 0 to 2, up in 36 calls and down in 36. At 1.25 the value is 2 - 1.25 =
    // 0.75, sent as 95.
    sweepPhase += 1.0f / 36.0f;
    if (sweepPhase >= 2.0f)
        sweepPhase -= 2.0f;
    const float value = sweepPhase <= 1.0f ? sweepPhase : 2.0f - sweepPhase;
    auto& s = ctx->engine.liveSettings();
    if (ctx->postTimedMidi)
        for (const auto& m : learnSweepMessages (s.routeTarget[(size_t) sweepKind].load(), s.routeCcScope[(size_t) sweepKind].load(), value))
            ctx->postTimedMidi (m);
}
} // namespace glimmerkey::views
