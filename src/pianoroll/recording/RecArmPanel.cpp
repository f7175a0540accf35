/*
 * Builds, draws and hit-tests the panel that hangs under the armed pill. layOut turns a plain
 * Inputs value into rectangles, rows and chips and touches no roll state; paint and press each
 * gather Inputs and run it afresh, so what is drawn and what is pressed agree only while both
 * gather the same values. An empty pill rectangle stands for "not armed" and switches off layout,
 * drawing and presses alike. A changed record flag travels from press through toggleFlag and
 * storeFlags into the processor, while the arming of a CC lane is written to the map in
 * LanesState.
 */
#include "pianoroll/recording/RecArmPanel.h"

#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "processor/recording/RecordedNoteHandoff.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::recarmpanel
{
namespace
{
// Both sizes are unscaled and get multiplied by the UI scale where they are used. The fixed
// offsets in layOut add up to this width: 12 of margin, 226 of row and 12 of margin make 250, so a
// new width means changing those too.
constexpr float panelWidth = 250.0f, rowHeight = 20.0f;

// Decides whether the four expression rows exist at all. Without a processor it answers true, the
// same default as Inputs::mpeOutput; otherwise output mode 0 and no multi-channel output are both
// required.
bool outputIsMpe (processor::WindowFacingProcessor* processor)
{
    if (processor == nullptr)
        return true;
    auto& settings = processor::settingsFacet (processor)->processorSettings();
    return settings.midiOutputMode.load() == 0 && ! settings.multiChannelOut.load();
}

bool laneArmed (const std::map<int, bool>* armed, int laneId)
{
    if (armed == nullptr)
        return false;
    // The lookup uses find because the map is const and must not grow while painting. A lane
    // without an entry counts as disarmed, just like one stored as false.
    const auto it = armed->find (laneId);
    return it != armed->end() && it->second;
}

// Negative controllers are the two pseudo-controllers of the quick-add chips and have no MIDI
// controller name, so they are answered before the general lookup.
juce::String laneNameFor (int controller)
{
    if (controller == -1)
        return "Pitch Bend";
    if (controller == -2)
        return "Aftertouch";
    return model::NoteSequence::midiControllerName (controller);
}
} // namespace

juce::Rectangle<float> pillBounds (const RollState& state, const RollGeometry& geometry, processor::WindowFacingProcessor* processor)
{
    // The empty rectangle is the signal the callers test with isEmpty, so no separate armed flag
    // has to travel with the Inputs.
    if (processor == nullptr || ! processor::settingsFacet (processor)->processorSettings().recordingArmed.load())
        return {};
    return recArmedStripBounds (state, geometry);
}

Layout layOut (const Inputs& in)
{
    Layout out;
    // The early return leaves shown false and every rectangle and list empty, so a hit test
    // against this layout finds nothing.
    if (! in.panelOpen || in.pill.isEmpty())
        return out;
    out.shown = true;
    const float s = in.scale;
    const auto& f = in.flags;

    const auto addRow = [&out] (juce::String label, juce::String sub, int kind, int id, bool on, bool enabled, bool indented) {
        Row r;
        r.label = std::move (label);
        r.sub = std::move (sub);
        r.kind = kind;
        r.id = id;
        r.on = on;
        r.enabled = enabled;
        r.indented = indented;
        out.rows.push_back (std::move (r));
    };
    // The row's right-hand text follows the flag: "MPE" or "Pitch wheel" while notes are recorded,
    // and the overdub text once they are off.
    addRow ("Notes", ! f.notes ? "overdub - no notes" : (in.mpeOutput ? "MPE" : "Pitch wheel"), notesRow, 0, f.notes, true, false);
    // With notes off or a non-MPE output these rows vanish, but their flags keep their values and
    // come back unchanged. The ids 0 to 3 must match the branches of toggleFlag.
    if (in.mpeOutput && f.notes)
    {
        addRow ("Pitch bend", {}, expressionRow, 0, f.pitchBend, true, true);
        addRow ("Pressure", {}, expressionRow, 1, f.pressure, true, true);
        addRow ("Slide (CC74)", {}, expressionRow, 2, f.slide, true, true);
        addRow ("Pan (CC10)", {}, expressionRow, 3, f.pan, true, true);
    }
    addRow ("CC LANES", {}, headingRow, -2, false, false, false);
    const bool anyLane = in.lanes != nullptr && ! in.lanes->empty();
    if (anyLane)
        for (const auto& lane : *in.lanes)
        {
            // The cut-off lies far below -1 and -2, so pitch bend and aftertouch lanes still
            // become normal rows. Anything lower is listed as disabled, which leaves its hit box
            // empty and so makes it unpressable.
            if (lane.controller < -999)
                addRow (lane.name.isNotEmpty() ? lane.name : juce::String ("Parameter"), "not recordable - map it to a CC",
                        parameterRow, lane.laneId, false, false, false);
            else
                addRow (lane.name.isNotEmpty() ? lane.name : "CC " + juce::String (lane.controller), {}, ccLaneRow,
                        lane.laneId, laneArmed (in.armedLanes, lane.laneId), true, false);
        }
    else
        addRow ("No CC lanes yet", {}, plainRow, -1, false, false, false);

    // A chip is offered only while no lane uses its controller. With a Mod Wheel lane (controller
    // 1) present, five of the six chips remain; a null lane list leaves all six.
    for (const auto& q : quickAdds)
    {
        bool used = false;
        if (in.lanes != nullptr)
            for (const auto& lane : *in.lanes)
                used = used || lane.controller == q.controller;
        if (! used)
            out.chips.push_back ({ q.label, q.controller, {} });
    }

    const int rows = (int) out.rows.size();
    // Two chips share a line and an odd one takes a line of its own: 5 chips give (5 + 1) / 2 = 3
    // lines, 6 also give 3, and none gives 0.
    const int chipRows = ((int) out.chips.size() + 1) / 2;
    // Worked at scale 1 with MPE, notes on and no lanes: 7 rows and 6 chips give 140 + 34 + (60 +
    // 15) + 27 = 276. The running positions below must stay within this sum, or the footer leaves
    // the panel; here the footer line ends at 29 + 140 + 15 + 60 + 15 = 259.
    const float height = (rowHeight * (float) rows + 22.0f + 12.0f + (out.chips.empty() ? 0.0f : rowHeight * (float) chipRows + 15.0f)
                          + 15.0f + 12.0f) * s;
    const float W = panelWidth * s;
    const float L = in.gridLeft + 4.0f;
    const float A = in.pill.getRight() - W;
    // The panel's right edge lines up with the pill's unless that would push it left of the note
    // grid. With scale 1, gridLeft 60 and rollWidth 800, a pill ending at 600 gives L = 64, A =
    // 350 and x = 350; a pill ending at 200 gives A = -50, so x becomes 64. The inner limit also
    // holds the panel 4 px inside the roll's right edge where there is room.
    const float x = L > A ? L : juce::jmin (juce::jmax (in.rollWidth - W - 4.0f, L), A);
    const float y = in.pill.getBottom() + 6.0f;
    out.panel = { x, y, W, height };
    out.closeButton = { x + 224.0f * s, y + 11.0f * s, 14.0f * s, 14.0f * s };

    float rowY = y + 29.0f * s;
    for (auto& r : out.rows)
    {
        r.box = { x + 12.0f * s, rowY, 226.0f * s, rowHeight * s };
        // The pressable strip reaches 6 units beyond the row on both sides and touches the strips
        // above and below, so there are no dead gaps between rows. Disabled rows keep an empty
        // hit, which press checks.
        if (r.enabled)
            r.hit = { x + 6.0f * s, rowY, 238.0f * s, rowHeight * s };
        rowY += rowHeight * s;
    }
    float cursor = rowY;
    if (! out.chips.empty())
    {
        out.chipsTop = cursor;
        cursor += 15.0f * s;
        // Even indices go left and odd ones right. Index 3 lands in the second column and second
        // line, at x + 128 * s and cursor + 20 * s + 1. The added 1 and subtracted 3 are unscaled
        // and keep a small gap between lines.
        for (size_t i = 0; i < out.chips.size(); ++i)
            out.chips[i].box = { x + (12.0f + ((i % 2) != 0 ? 116.0f : 0.0f)) * s, cursor + rowHeight * s * (float) (i / 2) + 1.0f,
                                 110.0f * s, rowHeight * s - 3.0f };
        cursor += rowHeight * s * (float) chipRows;
    }
    out.footerTop = cursor;
    return out;
}

Inputs inputsOf (const RollContext& context)
{
    // The lanes are synced before their list is read. The Inputs then hold pointers into that list
    // and into the arming map, so they are meant for immediate use and not for keeping across a
    // lane edit.
    context.model.syncLanes();
    const auto geo = context.surface.geometry();
    Inputs in;
    in.pill = pillBounds (context.state, geo, context.services.processor);
    in.panelOpen = context.state.panels.recArmPanelOpen;
    in.gridLeft = (float) geo.noteGridArea().getX();
    in.rollWidth = (float) geo.width();
    in.scale = geo.uiScale();
    in.mpeOutput = outputIsMpe (context.services.processor);
    in.flags = context.registries.folderStates.get<RecordingState>().flags;
    in.lanes = &context.model.lanes();
    in.armedLanes = &context.registries.folderStates.get<LanesState>().ccLaneRecArm;
    return in;
}

// Fills the Inputs by hand from the paint context, because no RollContext is at hand here. Any
// field added to inputsOf has to be added here as well, or the panel is drawn in one place and
// pressed in another. The result is the painted area, empty when nothing was drawn.
juce::Rectangle<int> paint (const RollPaintContext& c, const RecordingState& recording, const std::map<int, bool>& armed)
{
    Inputs in;
    in.pill = pillBounds (c.state, c.geometry, c.processor);
    in.panelOpen = c.state.panels.recArmPanelOpen;
    in.gridLeft = (float) c.geometry.noteGridArea().getX();
    in.rollWidth = (float) c.geometry.width();
    in.scale = c.geometry.uiScale();
    in.mpeOutput = outputIsMpe (c.processor);
    in.flags = recording.flags;
    in.lanes = c.lanes;
    in.armedLanes = &armed;
    const auto layout = layOut (in);
    if (! layout.shown)
        return {};

    auto& g = c.g;
    const float s = in.scale;
    const auto accent = c.themes.currentTheme().accentColour();
    const auto mouse = c.state.hover.mouse;
    const auto box = layout.panel;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, box.getY(), juce::Colour (0xf2060a12), 0.0f, box.getBottom(), false));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (12.0f));
    drawTextIn (g, "Armed for recording", { box.getX() + 12.0f * s, box.getY() + 7.0f * s, (panelWidth - 24.0f - 20.0f) * s, 22.0f * s },
                juce::Justification::centredLeft);
    const auto close = layout.closeButton.reduced (3.5f);
    // The cross lights on the whole close button, the same rectangle press tests, although its
    // lines are drawn 3.5 px further in.
    g.setColour (juce::Colour (layout.closeButton.contains (mouse) ? 0xffef4444u : 0xff64748bu));
    g.drawLine (close.getX(), close.getY(), close.getRight(), close.getBottom(), 1.4f);
    g.drawLine (close.getRight(), close.getY(), close.getX(), close.getBottom(), 1.4f);

    for (const auto& r : layout.rows)
    {
        if (r.kind == headingRow)
        {
            g.setColour (juce::Colour (0xff64748b));
            g.setFont (uikit::uiFontSemiBold (9.0f).withExtraKerningFactor (0.01f));
            drawTextIn (g, r.label, r.box, juce::Justification::centredLeft);
            continue;
        }
        // Indentation moves only the check box and label; the row's box and hit strip keep their
        // full width.
        const float bx = box.getX() + (r.indented ? 26.0f : 12.0f) * s;
        const juce::Rectangle<float> check (bx, r.box.getCentreY() - 6.0f * s, 12.0f * s, 12.0f * s);
        // Disabled rows other than headings still get a check box, but a dim one that can never
        // take the accent colour.
        const bool lit = r.enabled && r.on;
        g.setColour (lit ? accent.withAlpha (0.25f) : juce::Colour (0x14ffffff));
        g.fillRoundedRectangle (check, 2.5f);
        g.setColour (lit ? accent : juce::Colour (r.enabled ? 0xff64748bu : 0xff3d4757u));
        g.drawRoundedRectangle (check, 2.5f, 1.1f);
        if (r.on)
        {
            juce::Path tick;
            // The tick's points are fractions of the check box, so it scales along. In a 12 px box
            // it runs from about (2.9, 6.2) over (5.3, 8.6) to (9.4, 3.4).
            tick.startNewSubPath (check.getX() + check.getWidth() * 0.24f, check.getY() + check.getHeight() * 0.52f);
            tick.lineTo (check.getX() + check.getWidth() * 0.44f, check.getY() + check.getHeight() * 0.72f);
            tick.lineTo (check.getX() + check.getWidth() * 0.78f, check.getY() + check.getHeight() * 0.28f);
            g.setColour (r.enabled ? accent : juce::Colour (0xff64748b));
            g.strokePath (tick, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        g.setColour (juce::Colour (lit ? 0xffffffffu : (r.enabled ? 0xff94a3b8u : 0xff6b7686u)));
        g.setFont (uikit::uiFont (11.0f).withExtraKerningFactor (0.01f));
        const float lx = check.getRight() + 7.0f * s;
        // The label gets what is left of the row after the check box; the limit at zero keeps a
        // very small scale from producing a negative width.
        drawTextIn (g, r.label, { lx, r.box.getY(), juce::jmax (0.0f, r.box.getRight() - lx), r.box.getHeight() },
                    juce::Justification::centredLeft);
        if (r.sub.isNotEmpty())
        {
            g.setColour (juce::Colour (0xff64748b));
            g.setFont (uikit::uiFont (9.0f).withExtraKerningFactor (0.01f));
            drawTextIn (g, r.sub, r.box, juce::Justification::centredRight);
        }
    }

    if (! layout.chips.empty())
    {
        g.setColour (juce::Colour (0xff64748b));
        g.setFont (uikit::uiFontSemiBold (9.0f));
        drawTextIn (g, "ADD + ARM A LANE", { box.getX() + 12.0f * s, layout.chipsTop, 226.0f * s, 15.0f * s },
                    juce::Justification::centredLeft);
        for (const auto& chip : layout.chips)
        {
            g.setColour (juce::Colour (0x14ffffff));
            g.fillRoundedRectangle (chip.box, 3.0f);
            g.setColour (juce::Colour (0xff475569));
            g.drawRoundedRectangle (chip.box, 3.0f, 0.9f);
            // The cast selects JUCE's 0 to 255 overload of withAlpha instead of the 0 to 1 float
            // one; 0xe6 is 230, or about 90 % opaque.
            g.setColour (accent.withAlpha ((juce::uint8) 0xe6));
            g.setFont (uikit::uiFontSemiBold (10.0f).withExtraKerningFactor (0.01f));
            drawTextIn (g, "+ " + chip.label, chip.box, juce::Justification::centred);
        }
    }
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (9.0f));
    drawTextIn (g, "Right-click the chip: capture + reduction settings",
                { box.getX() + 12.0f * s, layout.footerTop, 226.0f * s, 15.0f * s }, juce::Justification::centredLeft);
    // Rounded outwards to whole pixels and widened by one, so that the anti-aliased border lies
    // inside the reported area.
    return box.getSmallestIntegerContainer().expanded (1);
}

// Sends all five flags together, since the processor takes them in one call; a single changed flag
// therefore cannot be sent alone. Without a processor the roll's flags still hold the change, but
// nothing is passed on.
void storeFlags (const RollContext& context)
{
    auto* processor = context.services.processor;
    if (processor == nullptr)
        return;
    const auto& f = context.registries.folderStates.get<RecordingState>().flags;
    processor::RecordedCurveFlags curves;
    curves.pitch = f.pitchBend;
    curves.pressure = f.pressure;
    curves.slide = f.slide;
    curves.pan = f.pan;
    processor::midiFacet (processor)->setRecordedParts (f.notes, curves);
}

// An unknown kind or id returns before storeFlags, so it changes nothing and sends nothing to the
// processor.
void toggleFlag (const RollContext& context, int kind, int id)
{
    auto& f = context.registries.folderStates.get<RecordingState>().flags;
    if (kind == notesRow)
        f.notes = ! f.notes;
    else if (kind == expressionRow && id == 0)
        f.pitchBend = ! f.pitchBend;
    else if (kind == expressionRow && id == 1)
        f.pressure = ! f.pressure;
    else if (kind == expressionRow && id == 2)
        f.slide = ! f.slide;
    else if (kind == expressionRow && id == 3)
        f.pan = ! f.pan;
    else
        return;
    storeFlags (context);
}

int addArmedLane (const RollContext& context, int controller)
{
    int laneId = -1;
    // The edit writes laneId through a reference to a local, so it has to run before asOneStep
    // returns. Its result tells asOneStep whether the sequence gained a lane; a negative id means
    // it did not, and the function then leaves without arming or opening anything.
    keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
        laneId = seq.addCCLane (controller, laneNameFor (controller), -1);
        return laneId >= 0;
    });
    if (laneId < 0)
        return -1;
    // The sequence has just changed, so the lanes are synced again before the new lane is armed
    // and selected.
    context.model.syncLanes();
    context.registries.folderStates.get<LanesState>().ccLaneRecArm[laneId] = true;
    // The selection is set even when the expression panel is already open, which switches it to
    // the new lane. Only opening it needs the fresh time stamp, the stale layout mark and a
    // running timer; a timer that already runs is left at its own rate.
    auto& panel = context.state.panels.expression;
    panel.laneKind = 4;
    panel.laneId = laneId;
    if (! panel.open)
    {
        panel.open = true;
        panel.lastStepMs = context.nowMs();
        context.state.layoutStale = true;
        if (! context.host.isRollTimerRunning())
            context.host.startRollTimer (idleTickMs);
    }
    return laneId;
}

bool watchArmed (const RollContext& context)
{
    auto* processor = context.services.processor;
    const bool armed = processor != nullptr && processor::settingsFacet (processor)->processorSettings().recordingArmed.load();
    auto& recording = context.registries.folderStates.get<RecordingState>();
    // Remembering the new state first makes each change cost one full repaint. A tick without a
    // change repaints just the pill, and only while armed and on screen; the 2 px margin covers
    // its edges.
    if (armed != recording.lastArmed)
    {
        recording.lastArmed = armed;
        context.host.repaintRoll();
    }
    else if (armed && context.host.isRollShowing())
        context.host.repaintRollArea (recArmedStripBounds (context.state, context.surface.geometry()).getSmallestIntegerContainer().expanded (2));
    return armed;
}

bool press (const RollContext& context, const RollPress& press)
{
    const auto p = press.point();
    const auto in = inputsOf (context);
    // Disarming hides the panel without clearing recArmPanelOpen here, so a panel left open
    // reappears with the pill.
    if (in.pill.isEmpty())
        return false;
    const auto layout = layOut (in);
    // The panel is tested before the pill and swallows each press inside it, including those that
    // hit no row or chip. That keeps a click between controls from reaching the notes underneath.
    if (layout.shown && layout.panel.contains (p))
    {
        if (layout.closeButton.contains (p))
            context.state.panels.recArmPanelOpen = false;
        else
        {
            for (const auto& r : layout.rows)
                if (! r.hit.isEmpty() && r.hit.contains (p))
                {
                    if (r.kind == ccLaneRow)
                    {
                        auto& armed = context.registries.folderStates.get<LanesState>().ccLaneRecArm;
                        // A lane without an entry is first inserted as false by operator[] and
                        // then flipped, so the first press on it arms it.
                        armed[r.id] = ! armed[r.id];
                    }
                    else
                        toggleFlag (context, r.kind, r.id);
                    break;
                }
            for (const auto& chip : layout.chips)
                if (chip.box.contains (p))
                {
                    // Adding a lane changes the very list in.lanes points to. The loop is
                    // unaffected because the layout owns its chips, and it ends right after the
                    // hit.
                    addArmedLane (context, chip.controller);
                    break;
                }
        }
        context.host.repaintRoll();
        return true;
    }
    if (in.pill.contains (p))
    {
        // The right button opens the settings modal and leaves the panel as it was. The name
        // "recording" must match the one the modal is registered under.
        if (press.mods.isPopupMenu())
            setModalOpen (context.state, "recording", true);
        else
            context.state.panels.recArmPanelOpen = ! context.state.panels.recArmPanelOpen;
        context.state.layoutStale = true;
        context.host.repaintRoll();
        return true;
    }
    return false;
}
} // namespace glimmerkey::pianoroll::recarmpanel
