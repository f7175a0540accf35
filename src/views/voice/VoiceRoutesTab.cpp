/*
 * Builds, lays out and paints the list of voice routes and the detail of the selected one.
 * Controls for every route kind are created once in build; the ordered list routeSlots in the
 * panel state decides which kinds appear and in what order, so adding, swapping or removing a
 * route edits that list and never creates or destroys a control. Values go straight into the
 * engine's atomic settings from the control callbacks. After a change to the list, the selection
 * or the scroll, updateVisibility must run before the panel is laid out and repainted, since
 * placeBody only positions controls and does not show them.
 */
#include "views/voice/VoiceRoutesTab.h"

#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "views/voice/VoiceRouteTexts.h"

#include "voice/engine/RoutePanelMeters.h"
#include "voice/engine/VoiceEngineReadout.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/recorder/VoiceInputControls.h"
#include "uikit/MenuPlacement.h"

#include <algorithm>

namespace glimmerkey::views
{
namespace
{
// The index is the route kind used throughout: in routeRows, the engine's per-route arrays, the
// tooltip tables and the stored slots. Reordering would give stored lists another meaning.
const char* names[] = { "LOUD", "OPEN", "JAW", "TONGUE", "NOISE", "PITCH", "GROWL", "RESO", "BEND", "CLIP", "PUNCH" };
const juce::uint32 colours[] = { 0xff22c55e, 0xff38bdf8, 0xfff97316, 0xffa78bfa, 0xffeab308, 0xff06b6d4,
                                 0xffef4444, 0xffec4899, 0xff14b8a6, 0xfff43f5e, 0xfffbbf24 };
// The box's item id is the index plus 1, so id 4 is CC2. -1 is pressure. This table and the names
// below it must stay in step, and CC76 must stay last because both conversions fall back to it.
const int destinations[] = { -1, 74, 1, 2, 3, 11, 16, 10, 75, 76 };
const char* destinationNames[] = { "Pressure (Z)", "Slide CC74 (Y)", "CC1 Mod", "CC2 Breath", "CC3",
                                   "CC11 Expr",    "CC16",           "CC10 Pan", "CC75",      "CC76" };
// The editor's point lists in route order (LOUD, OPEN, JAW, TONGUE, NOISE, PITCH, ...).
const VoicePad padOfKind[] = { padLoud, padMouth, padJaw, padTongue, padNoise, padPitch, padGrowl, padReso, padBend, padClip, padPunch };
} // namespace

// An out-of-range kind is clamped to the nearest end, so a bad index gives LOUD or PUNCH and never
// reads outside the table.
const char* VoiceRoutesTab::routeName (int kind) { return names[juce::jlimit (0, kinds - 1, kind)]; }
juce::Colour VoiceRoutesTab::routeColour (int kind) { return juce::Colour (colours[juce::jlimit (0, kinds - 1, kind)]); }
// The inverse of idForDestination. Id 10 takes the fallback branch as well, and gets the 76 that
// the table's last entry holds.
int VoiceRoutesTab::destinationForId (int id)
{
    // An id the box does not hold (none chosen, or from elsewhere) means its last item, CC76.
    return id >= 1 && id <= 9 ? destinations[id - 1] : 76;
}

// Refills and reselects without notification, because the box's onChange would write the
// destination back into the engine.
void VoiceRoutesTab::fillDestinationBox (juce::ComboBox& box, int destination)
{
    box.clear (juce::dontSendNotification);
    box.addSectionHeading ("Per-note (MPE)");
    for (int i = 0; i < 10; ++i)
    {
        // The first two items, pressure and slide, are per note; the heading before the third
        // starts the plain controllers. Headings take no id, so the ids stay 1 to 10.
        if (i == 2)
            box.addSectionHeading ("Global CC");
        box.addItem (destinationNames[i], i + 1);
    }
    box.setSelectedId (idForDestination (destination), juce::dontSendNotification);
}

// Any negative destination counts as pressure and gives id 1. A controller the box does not list,
// such as 7, gives 10.
int VoiceRoutesTab::idForDestination (int destination)
{
    for (int i = 0; i < 10; ++i)
        if (destinations[i] == destination || (destination < 0 && destinations[i] < 0))
            return i + 1;
    return 10;
}

// Names any controller number, also those the box lacks: 7 gives "CC7". All negative values fold
// into the pressure case.
juce::String VoiceRoutesTab::destinationLabel (int destination)
{
    switch (destination < 0 ? -1 : destination)
    {
        case -1: return "Pressure (Z)";
        case 1: return "CC1 Mod";
        case 2: return "CC2 Breath";
        case 10: return "CC10 Pan";
        case 74: return "Slide CC74 (Y)";
        default: return "CC" + juce::String (destination);
    }
}

// Creates the controls of every kind, fills them from the current settings and wires their
// callbacks. The callbacks keep references to the row, the settings and the engine, so the rows
// must not move and the engine must outlive the controls. ctx and panel are set first because the
// other methods rely on them.
void VoiceRoutesTab::build (VoiceTabBuild& b)
{
    ctx = &b.ctx;
    panel = &b.panel;
    auto& s = b.ctx.engine.liveSettings();
    auto& engine = b.ctx.engine;
    for (int k = 0; k < kinds; ++k)
    {
        auto& row = routeRows[(size_t) k];
        b.toggle (row.on, {}, s.routeOn[(size_t) k].load(), routetexts::switchTips[k]);
        // Selecting swaps the whole detail area, hence new visibility and a new layout. A press on
        // the row already selected stops here and costs no layout.
        row.press.onPress = [this, k] {
            if (selected == k)
                return;
            selectRoute (k);
            updateVisibility (true);
            if (panel != nullptr)
            {
                panel->resized();
                panel->repaint();
            }
        };
        // The setting is written first, then the click also selects the row through the same press
        // handler.
        row.on.onClick = [&row, &s, k] {
            s.routeOn[(size_t) k].exchange (row.on.getToggleState());
            row.press.onPress();
        };
        juce::StringArray kindNames;
        for (auto* n : names)
            kindNames.add (n);
        b.combo (row.kind, kindNames, 1, k + 1,
                 juce::String (routetexts::rowDescriptions[k]) + "\n\nThe dropdown swaps which signal drives this row.");
        row.kind.setColour (juce::ComboBox::textColourId, routeColour (k));
        // Ids are kind + 1, so taking 1 off gives the new kind. With nothing selected the result
        // is -1, which changeRowKind rejects.
        row.kind.onChange = [this, k] { changeRowKind (k, routeRows[(size_t) k].kind.getSelectedId() - 1); };
        // Opening the dropdown selects its row too. The `true` includes events from the box's
        // child components, which would otherwise swallow the press.
        row.kind.addMouseListener (&row.press, true);
        // Hovering any of the row's controls lifts its card.
        row.hover.onHover = [this, k] (bool over) {
            // Leaving clears the highlight only while this row still owns it. If row 3 has already
            // reported the pointer when row 2 reports leaving, hoverKind stays 3.
            const int next = over ? k : (hoverKind == k ? -1 : hoverKind);
            if (next == hoverKind)
                return;
            hoverKind = next;
            if (panel != nullptr)
                panel->repaint();
        };
        for (juce::Component* c : { (juce::Component*) &row.on, (juce::Component*) &row.kind, (juce::Component*) &row.destination,
                                    (juce::Component*) &row.meter, (juce::Component*) &row.learn, (juce::Component*) &row.smooth,
                                    (juce::Component*) &row.menu })
            c->addMouseListener (&row.hover, true);
        // Created without items, because fillDestinationBox adds them with their headings.
        b.combo (row.destination, {}, 1, 0, "Where this route's value goes - mix and match freely (noise to Slide, mouth to Pressure, anything).");
        fillDestinationBox (row.destination, s.routeTarget[(size_t) k].load());
        b.button (row.menu, juce::String::fromUTF8 ("\xe2\x8b\xae"), "Route options: MIDI learn sweep, print detail, what happens when the note ends, "
                                                                  "CC channel, direction, remove.");
        row.menu.onClick = [this, k] { showRowMenu (k); };
        // Id 0 means nothing is chosen and must not be stored, as destinationForId would turn it
        // into CC76. The Learn buttons follow, since not every destination can be learnt.
        row.destination.onChange = [this, &row, &s, k] {
            if (row.destination.getSelectedId() > 0)
                s.routeTarget[(size_t) k].exchange (destinationForId (row.destination.getSelectedId()));
            updateLearnButtons();
        };
        b.button (row.learn, "Learn", "Sends a slow up-and-down sweep on this CC so a synth's MIDI learn can catch it. Click again to stop.");
        row.learn.onClick = [this, k] {
            // The row's own button leaves the selection where it is.
            if (sweepKind == k)
                sweepKind = -1;
            else
            {
                sweepKind = k;
                sweepPhase = 0.0f;
            }
            updateLearnButtons();
        };
        row.meter.attach (b.ctx.engine, k, routeColour (k));
        row.meter.onSelect = [&row] { row.press.onPress(); };
        b.panel.addAndMakeVisible (row.meter);
        // Knobs show percent while the settings hold 0 to 1: 35 on the knob is stored as 0.35.
        b.knob (row.smooth, 0, 100, 1, s.routeSmooth[(size_t) k].load() * 100.0, " %", routetexts::knobTips[k]);
        row.smooth.onValueChange = [&row, &s, k] { s.routeSmooth[(size_t) k].exchange ((float) row.smooth.getValue() / 100.0f); };
        // Set before the stored shapes are bound at the end of build, so that they have a way to
        // the engine.
        row.pad.onCurveChanged = [&engine, k] (const float* v, int n) { engine.storeRouteCurve (k, v, n); };
        // The pad shows where the live signal sits on its curve and, between voice notes, the value
        // the route holds; the momentary routes (BEND, CLIP, PUNCH) show only the live signal.
        const auto* meters = &engine.routeMeters();
        // Relaxed order is enough: the pad draws this one number, and nothing else is read on the
        // strength of it.
        row.pad.levelSource = [meters, k] { return meters->panelSource[(size_t) k].load (std::memory_order_relaxed); };
        if (k != voice::routeBend && k != voice::routeClip && k != voice::routePunch)
        {
            const voice::VoiceEngineReadout* readout = &engine;
            row.pad.holdActive = [readout] { return readout->currentNote() < 0; };
            row.pad.holdLevel = [meters, k] { return meters->panelOutput[(size_t) k].load (std::memory_order_relaxed); };
        }
        b.panel.addAndMakeVisible (row.pad);
    }
    b.toggle (invert, "Invert CC", s.noiseInvert.load(),
              "Send 127-value instead, to drive a synth parameter DOWN as the voice gets noisier.");
    invert.onClick = [this, &s] { s.noiseInvert.exchange (invert.getToggleState()); };
    vowelMap = std::make_unique<VowelMap> (b.ctx.engine);
    // Added hidden; updateVisibility shows the map only while JAW or TONGUE is selected.
    b.panel.addChildComponent (*vowelMap);
    b.knob (vowel, 0, 100, 1, s.vowelTune.load() * 100.0, " %",
            "Autotune for vowels: pulls the measured jaw/tongue point toward the nearest vowel (oo/ee/eh/ah/oh). Full strength "
            "near a vowel, fades between them - glides survive, landings get pronounced. Watch the map: ghost = sung, bright = sent.");
    vowel.onValueChange = [this, &s] { s.vowelTune.exchange ((float) vowel.getValue() / 100.0f); };
    auto& tracker = b.ctx.recorder.pendingTrackerSettings();
    b.knob (lock, 0, 100, 1, tracker.templateLock.load() * 100.0, " %",
            "How far to lean on your CALIBRATED vowel shapes rather than the measured formant peaks. 0 = peaks only. High does "
            "not mean frozen: the shape only takes over on a confidently identified, well-lit, HELD vowel, and hands straight back "
            "to the peaks the moment you move - peaks track glides, shapes hold sustains. Raise it if a sustained ee or oo sounds "
            "scratchy; lower it if vowels feel snapped to their calibrated positions.");
    // Goes through the recorder, not the engine settings, because the template lock belongs to the
    // pitch tracker's settings.
    lock.onValueChange = [this] { ctx->recorder.setTemplateLock ((float) lock.getValue() / 100.0f); };
    b.rangeKnob (dynamics, 0, 100, 1, s.loudPeakMix.load() * 100.0, " % peak",
            "How the LOUD source reads level - this route only.\nLowest: average - steady, ignores spikes\nHighest: peaks - "
            "snappy, catches accents\nTIP: This is the level itself; SMOOTH beside it is a separate lag applied AFTER it.");
    dynamics.onValueChange = [this, &s] { s.loudPeakMix.exchange ((float) dynamics.getValue() / 100.0f); };
    configureCaption (b.panel, emptyMessage,
                      "No routes yet. Add one to send part of your voice - loudness, pitch, vowel - to a synth parameter.");
    emptyMessage.setFont (uikit::uiFont (11.0f));
    emptyMessage.setColour (juce::Label::textColourId, juce::Colour (0xff64748b));
    emptyMessage.setMinimumHorizontalScale (1.0f);
    b.button (addButton, "+ ADD ROUTE", "Add a row and choose which voice signal drives it.");
    // Once every kind is listed the menu has no items and none is opened. A choice of 0 is a
    // dismissal; otherwise the id less 1 is the kind to add.
    addButton.onClick = [this] {
        auto menu = addMenu();
        if (menu.getNumItems() == 0)
            return;
        menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, addButton),
                            [safe = juce::Component::SafePointer<juce::Component> (panel), this] (int result) {
                                if (safe != nullptr && result > 0 && addKind (result - 1))
                                {
                                    updateVisibility (true);
                                    safe->resized();
                                    safe->repaint();
                                }
                            });
    };

    // Stored shapes win over the pads' diagonal start and reach the engine again.
    for (int k = 0; k < kinds; ++k)
        routeRows[(size_t) k].pad.bindStorage (b.ctx.state.padCurves[padOfKind[k]]);
    // The stored list may hold kinds outside the range. They are dropped here because placeBody
    // and others index routeRows with the entries unchecked.
    auto& slots = b.ctx.state.routeSlots;
    slots.erase (std::remove_if (slots.begin(), slots.end(), [] (int k) { return k < 0 || k >= kinds; }), slots.end());
    if (! slots.empty())
        selected = slots.front();
    // Needed even for an empty list: it sets the Invert switch and the outline of every kind box.
    selectRoute (selected);
}

// Puts another kind in a row's place; a kind already listed trades places with it. With slots 0,
// 3, 5, changing 3 to 5 gives 0, 5, 3, and changing 3 to 7 gives 0, 7, 5. Each kind keeps its own
// switch, destination and curve, so only the order moves.
void VoiceRoutesTab::changeRowKind (int oldKind, int newKind)
{
    auto& slots = ctx->state.routeSlots;
    const auto row = std::find (slots.begin(), slots.end(), oldKind);
    // Each kind's dropdown names its own kind again: the row it sits in now follows the list.
    routeRows[(size_t) juce::jlimit (0, kinds - 1, oldKind)].kind.setSelectedId (oldKind + 1, juce::dontSendNotification);
    if (row == slots.end() || newKind < 0 || newKind >= kinds || newKind == oldKind)
        return;
    // The other row is looked up before this one is overwritten; afterwards the search could find
    // this row itself and undo the change.
    if (const auto other = std::find (slots.begin(), slots.end(), newKind); other != slots.end())
        *other = oldKind;
    *row = newKind;
    selectRoute (newKind);
    if (ctx->storeVoiceRouteSlots)
        ctx->storeVoiceRouteSlots();
    updateVisibility (true);
    if (panel != nullptr)
    {
        panel->resized();
        panel->repaint();
    }
}

// Records the selection and refreshes the box outlines, nothing more. Callers that need the detail
// area to follow must run updateVisibility and lay the panel out.
void VoiceRoutesTab::selectRoute (int kind)
{
    selected = juce::jlimit (0, kinds - 1, kind);
    // "Invert CC" is NOISE's own setting, apart from the row menu's "Flip direction".
    invert.setToggleState (ctx->engine.liveSettings().noiseInvert.load(), juce::dontSendNotification);
    for (int k = 0; k < kinds; ++k)
        routeRows[(size_t) k].kind.setColour (juce::ComboBox::outlineColourId, juce::Colour (k == selected ? 0xff3a3a48 : 0xff252530));
}

// Appends the lowest kind not yet listed and selects it; false when every kind is listed.
bool VoiceRoutesTab::addRoute()
{
    auto& slots = ctx->state.routeSlots;
    for (int k = 0; k < kinds; ++k)
        if (std::find (slots.begin(), slots.end(), k) == slots.end())
        {
            slots.push_back (k);
            selectRoute (k);
            return true;
        }
    return false;
}

// Takes the kind off the list and switches its route off in the engine, since a route without a
// row could not be turned off. Destination, smoothing and curve are kept and come back if the kind
// is added again.
void VoiceRoutesTab::removeRoute (int kind)
{
    auto& slots = ctx->state.routeSlots;
    slots.erase (std::remove (slots.begin(), slots.end(), kind), slots.end());
    if (kind >= 0 && kind < kinds)
    {
        ctx->engine.liveSettings().routeOn[(size_t) kind].exchange (false);
        routeRows[(size_t) kind].on.setToggleState (false, juce::dontSendNotification);
    }
    // A removed route has no row left to stop its sweep from.
    if (sweepKind == kind)
        sweepKind = -1;
    updateLearnButtons();
    // The detail must belong to a listed route, so the first one takes over. With the list empty
    // the old selection stays, and updateVisibility hides the detail.
    if (selected == kind && ! slots.empty())
        selectRoute (slots.front());
    if (ctx->storeVoiceRouteSlots)
        ctx->storeVoiceRouteSlots();
}

// Decides what is shown from the tab, the list, the scroll and the selection. The scroll is
// clamped first, because shownKinds depends on it.
void VoiceRoutesTab::updateVisibility (bool tabShown)
{
    const auto& slots = ctx->state.routeSlots;
    scrollList (0); // the list may have shrunk under the scroll
    const auto shown = shownKinds();
    for (int k = 0; k < kinds; ++k)
    {
        auto& row = routeRows[(size_t) k];
        const bool listed = tabShown && std::find (shown.begin(), shown.end(), k) != shown.end();
        for (juce::Component* c : { (juce::Component*) &row.on, (juce::Component*) &row.kind, (juce::Component*) &row.destination,
                                    (juce::Component*) &row.menu, (juce::Component*) &row.meter })
            c->setVisible (listed);
        // Depends on the selection, not on the rows in view, so the detail stays while the
        // selected row is scrolled out of sight.
        row.pad.setVisible (tabShown && k == selected && ! slots.empty());
        row.smooth.setVisible (row.pad.isVisible());
    }
    if (! tabShown)
        sweepKind = -1; // leaving the tab stops the sweep
    const bool details = tabShown && ! slots.empty();
    invert.setVisible (details && selected == voice::routeNoise);
    dynamics.setVisible (details && selected == voice::routeLoud);
    vowel.setVisible (details && (selected == voice::routeJaw || selected == voice::routeTongue));
    lock.setVisible (vowel.isVisible());
    if (vowelMap != nullptr)
        vowelMap->setVisible (vowel.isVisible());
    addButton.setVisible (tabShown && (int) slots.size() < kinds);
    emptyMessage.setVisible (tabShown && slots.empty());
    // Last, because it reads the visibility of the row switches set above and a sweepKind that may
    // just have been cleared.
    updateLearnButtons();
}

std::vector<VoicePanelRow> VoiceRoutesTab::rows()
{
    VoicePanelRow body;
    body.place = [this] (juce::Rectangle<int> area, float sc, VoicePanelLayout& l) { return placeBody (area, sc, l); };
    return { body };
}

// Unscaled height for the panel. Three routes need 3 + 40 + 16 + 78 + 126 = 263; from visibleRows
// on it stops growing, as the list scrolls instead. An empty list needs 95.
int VoiceRoutesTab::neededHeight()
{
    const int count = ctx != nullptr ? (int) ctx->state.routeSlots.size() : 0;
    if (count == 0)
        return 8 + 44 + 3 + 2 * 20;
    return 3 + 2 * 20 + 2 * 8 + std::min (count, visibleRows) * 26 + 126;
}

// Places the detail, then the rows in view, then the add button, and returns the height used. In
// unscaled units three routes take 126 + 8 + 78 + 20 = 232. Hidden controls are placed as well,
// since visibility is decided elsewhere.
int VoiceRoutesTab::placeBody (juce::Rectangle<int> area, float sc, VoicePanelLayout& l)
{
    const auto S = [sc] (float n) { return VoicePanelLayout::s (sc, n); };
    // Skips null, which vowelMap is until build has created it.
    const auto place = [&l] (juce::Component* c, juce::Rectangle<int> r) {
        if (c != nullptr)
            l.placed.push_back ({ c, r });
    };
    const int top = area.getY();
    const auto& slots = ctx->state.routeSlots;
    if (slots.empty())
        place (&emptyMessage, area.removeFromTop (S (44)));
    else
    {
        // The selected route's detail: its curve at the left, a column of its knobs at the right.
        // Every route's pad and SMOOTH share one place; only the selected route's show.
        auto detail = area.removeFromTop (S (126));
        // Room for two 52-wide knobs with 8 between them, 112 in all, or the whole width when
        // there is less.
        auto side = detail.removeFromRight (std::min (2 * S (52) + S (8), detail.getWidth()));
        detail.removeFromRight (S (10));
        l.sectionCaptions.push_back ({ side.removeFromTop (S (11)), routeName (selected) });
        side.removeFromTop (S (3));
        auto knobs = side.removeFromTop (S (50));
        const auto smooth = knobs.removeFromLeft (S (52));
        knobs.removeFromLeft (S (8));
        const auto second = knobs.removeFromLeft (S (52));
        for (auto& row : routeRows)
        {
            place (&row.pad, detail);
            place (&row.smooth, smooth);
        }
        // These two can share a place: dynamics shows only for LOUD, vowel only for JAW and
        // TONGUE.
        place (&dynamics, second);
        place (&vowel, second);
        // This second knob row uses up the column: 11 + 3 + 50 + 6 + 50 + 6 is the full 126.
        // Nothing is left for the Invert switch, which shows only for NOISE.
        if (selected == voice::routeJaw || selected == voice::routeTongue)
        {
            side.removeFromTop (S (6));
            auto lockRow = side.removeFromTop (S (50));
            place (&lock, lockRow.removeFromLeft (S (52)));
            lockRow.removeFromLeft (S (8));
            // The pull VOWEL and LOCK set, on a map of its own under VOWEL.
            place (vowelMap.get(), lockRow.removeFromLeft (S (52)));
        }
        side.removeFromTop (S (6));
        place (&invert, side.removeFromTop (S (20)));
        area.removeFromTop (S (8));
    }

    // The list: a 24-high card a row, 2 apart, at most six in view.
    auto& s = ctx->engine.liveSettings();
    for (int k : shownKinds())
    {
        auto rowArea = area.removeFromTop (S (26));
        const auto card = rowArea.withHeight (S (24));
        // The card is stored with its kind, so painting uses exactly the rows laid out here.
        l.routeRows.push_back ({ k, card });
        auto r = card.reduced (S (4), S (1));
        auto& row = routeRows[(size_t) k];
        // The right-hand buttons are cut off first and limited to the width left, so a narrow
        // panel squeezes the meter before the menu.
        place (&row.menu, r.removeFromRight (std::min (S (16), r.getWidth())));
        r.removeFromRight (S (4));
        // Without a Learn button its width goes to the destination box and the meter.
        if (isLearnableDestination (s.routeTarget[(size_t) k].load()))
        {
            place (&row.learn, r.removeFromRight (std::min (S (54), r.getWidth())));
            r.removeFromRight (S (4));
        }
        r.removeFromLeft (S (3));
        place (&row.on, r.removeFromLeft (S (22)));
        place (&row.kind, r.removeFromLeft (S (96)).reduced (0, S (1)));
        r.removeFromLeft (S (4));
        // Keeps 40 for the meter: with 150 left the box gets 110, with 200 its full 126, and with
        // less than 40 nothing.
        place (&row.destination, r.removeFromLeft (juce::jlimit (0, S (126), r.getWidth() - S (40))).reduced (0, S (1)));
        r.removeFromLeft (S (4));
        row.meter.scale = sc;
        place (&row.meter, r); // the direction arrow, then the meter
    }
    // Taken before the button is cut off, so the returned height counts the whole button even when
    // the area has run out.
    const int addRowY = area.getY();
    place (&addButton, area.removeFromTop (S (20)).withWidth (std::min (S (120), area.getWidth())));
    return addRowY + S (20) - top;
}

// Lists the controls of every kind, whether in the list or not. The vowelMap entry is null until
// build has run.
std::vector<juce::Component*> VoiceRoutesTab::controls()
{
    std::vector<juce::Component*> out { &invert, &dynamics, &vowel, &lock, vowelMap.get(), &addButton, &emptyMessage };
    for (auto& row : routeRows)
        out.insert (out.end(), { &row.on, &row.kind, &row.destination, &row.learn, &row.smooth, &row.pad, &row.menu, &row.meter });
    return out;
}

// Moves the list by `rows` and returns whether it moved. With nine routes and six in view the
// scroll stays within 0 to 3. Passing 0 only pulls it back into range after the list has shrunk.
bool VoiceRoutesTab::scrollList (int rows)
{
    const int count = ctx != nullptr ? (int) ctx->state.routeSlots.size() : 0;
    const int next = juce::jlimit (0, std::max (count - visibleRows, 0), scroll + rows);
    if (next == scroll)
        return false;
    scroll = next;
    return true;
}

// The slice of the list in view, in list order. Both ends are limited to the list's size, so a
// scroll left too large gives an empty result.
std::vector<int> VoiceRoutesTab::shownKinds() const
{
    const auto& slots = ctx->state.routeSlots;
    const int first = std::min (scroll, (int) slots.size());
    const int last = std::min (first + visibleRows, (int) slots.size());
    return { slots.begin() + first, slots.begin() + last };
}

std::vector<std::pair<int, juce::Rectangle<int>>> VoiceRoutesTab::rowCards (const VoicePanelLayout& layout) const
{
    return layout.routeRows;
}

// Paints behind the row controls, in order: card, tint for the selected row, stripe, and last the
// outline of a sweeping route, so that nothing covers it.
void VoiceRoutesTab::paintRowCards (juce::Graphics& g, const VoicePanelLayout& layout, float scale) const
{
    for (const auto& [k, r] : rowCards (layout))
    {
        const auto c = routeColour (k);
        const bool chosen = k == selected;
        auto card = r.toFloat();
        uikit::drawCard (g, card, chosen, k == hoverKind, c);
        if (chosen)
        {
            g.setColour (c.withAlpha (0.1f));
            g.fillRoundedRectangle (r.toFloat().reduced (1.0f), 2.0f);
        }
        g.setColour (c.withAlpha (chosen ? 0.95f : 0.35f));
        // The kind's stripe grows with the panel, like the row it marks.
        g.fillRoundedRectangle ((float) r.getX() + 2.0f, (float) r.getY() + 2.0f, (float) VoicePanelLayout::s (scale, 3),
                                std::max ((float) r.getHeight() - 4.0f, 0.0f), 1.0f);
        if (k == sweepKind)
        {
            g.setColour (juce::Colour (0xffeab308));
            g.drawRoundedRectangle (r.toFloat().reduced (0.5f), 2.0f, 1.5f);
        }
    }
}

// Shades the edge of the list where more rows are hidden. With nine routes, six in view and scroll
// 3, only the top is shaded; at scroll 1 both ends are.
void VoiceRoutesTab::paintListFades (juce::Graphics& g, const VoicePanelLayout& layout, float scale) const
{
    const auto cards = rowCards (layout);
    if (cards.empty() || (int) ctx->state.routeSlots.size() <= visibleRows)
        return;
    const auto list = cards.front().second.getUnion (cards.back().second).toFloat();
    // At most half the list's height, so the top and bottom shades cannot overlap.
    const float fade = std::min ((float) juce::roundToInt (14.0f * scale), list.getHeight() * 0.5f);
    const juce::Colour shade (0xf207070c);
    if (scroll > 0)
    {
        g.setGradientFill (juce::ColourGradient::vertical (shade, list.getY(), shade.withAlpha (0.0f), list.getY() + fade));
        g.fillRect (list.withHeight (fade));
    }
    if (scroll < (int) ctx->state.routeSlots.size() - visibleRows)
    {
        g.setGradientFill (juce::ColourGradient::vertical (shade.withAlpha (0.0f), list.getBottom() - fade, shade, list.getBottom()));
        g.fillRect (list.withTop (list.getBottom() - fade));
    }
}
} // namespace glimmerkey::views
