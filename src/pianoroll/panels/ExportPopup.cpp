/*
 * Runs the Export popup's input and works out where its controls lie. Opening raises the modal
 * flag "export" and takes a snapshot of the sketch for the painter; a press or a move then lays
 * the card out afresh, tests the boxes and takes a new snapshot. Layout has two steps:
 * designLayout places the boxes at full size, and layOut moves them to where a shrunken card shows
 * them, which is what the mouse is tested against. The state sits in the roll's registries, so
 * input, painter and the window's export handlers share one object. registerModal connects all of
 * this to the roll.
 */
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/transfer/DragOutGesture.h"

#include "pianoroll/core/CardFit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/ExportMidiChoices.h"
#include "pianoroll/panels/ExportPopupBounds.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"

namespace glimmerkey::pianoroll::exportpopup
{
const char* const formatNames[5] = { "Notes only", "Note steps", "Bend lane", "MPE", "Multi-channel" };
const char* const formatDescriptions[5] = {
    "The note rows, no bends. Notation, sharing.",
    "Bends as runs of semitone notes on ch1. FL piano roll, any synth.",
    "Notes on ch1 + one pitch wheel. Non-MPE synths with a bend range.",
    "Per-note bends and expression on ch2-16. Ableton, Bitwig, Cubase, Reaper.",
    "Each note keeps its channel. Hardware, FL's per-channel import.",
};
const char* const rangeNames[4] = { "All", "Loop", "Selection", "Song" };
const char* const checkLabels[4] = { "Include Pressure (aftertouch)", "Include Slide (CC74)", "Include Pan (CC10)",
                                     "One track per channel (FL, Logic and Reaper split these)" };

namespace
{
ExportPopupState& popupOf (const RollContext& context)
{
    return context.registries.folderStates.get<ExportPopupState>();
}

/** Takes what the painter cannot ask of the sketch itself. */
void refresh (const RollContext& context)
{
    // The painter gets only the state and not the RollContext, so whatever it shows of the ranges
    // has to be copied here before a repaint.
    auto& st = popupOf (context);
    for (int k = 0; k < 4; ++k)
        st.rangeAvailable[(size_t) k] = exportchoices::isRangeAvailable (context, k);
    st.rangeInForce = exportchoices::effectiveRange (context);
}

ExportPopupLayout layoutFor (const RollContext& context)
{
    const int tab = popupOf (context).tab;
    // The format in force, not the stored one, decides which boxes exist, so automatic must be
    // resolved before laying out.
    const int format = exportchoices::effectiveFormat (context.services.preferences, context.services.processor);
    return layOut (context.surface.geometry(), tab, format, context.services.processor != nullptr);
}

// Gives the index of the first box under the point, or -1. Boxes left empty contain no point, so
// hidden controls are never hit.
template <typename Boxes>
int indexHit (const Boxes& boxes, juce::Point<float> at)
{
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].contains (at))
            return (int) i;
    return -1;
}

/** The four check rows' preferences, in their order on the card. */
void flipCheck (prefs::PreferenceAccessors& prefs, int row)
{
    switch (row)
    {
        case 0: prefs.setExportIncludePressure (! prefs.exportIncludePressure()); break;
        case 1: prefs.setExportIncludeSlide (! prefs.exportIncludeSlide()); break;
        case 2: prefs.setExportIncludePan (! prefs.exportIncludePan()); break;
        default: prefs.setExportOneTrackPerChannel (! prefs.exportOneTrackPerChannel()); break;
    }
}

/** A press on the MIDI tab's controls, in the order they are tried. */
void pressMidiTab (const RollContext& context, const ExportPopupLayout& l, juce::Point<float> at)
{
    auto& st = popupOf (context);
    auto* store = context.services.preferences;
    if (store == nullptr)
        return;
    prefs::PreferenceAccessors prefs (*store);
    // The preference is stored as the row index, which ends the automatic choice. The rows are 480
    // units wide, so a press on the description counts too.
    if (const int row = indexHit (l.formats, at); row >= 0)
        prefs.setExportMidiFormat (row);
    else if (const int chip = indexHit (l.ranges, at); chip >= 0)
    {
        // A range with nothing to export leaves the stored choice alone and only sets the hint.
        if (exportchoices::isRangeAvailable (context, chip))
            prefs.setExportMidiRange (chip);
        else
            st.hint = exportchoices::unavailableHint (chip);
    }
    else if (l.minus.contains (at))
        prefs.setExportBendRange (prefs.exportBendRange() - 1);
    else if (l.plus.contains (at))
        prefs.setExportBendRange (prefs.exportBendRange() + 1);
    else if (const int check = indexHit (l.checks, at); check >= 0)
        flipCheck (prefs, check);
    else if (l.strip.contains (at))
        st.pressInStrip = true; // the drag that follows may take the file out
    else if (l.cancel.contains (at))
        close (context);
    else if (l.action.contains (at))
    {
        // The options are built into a local before the popup closes, and the handler runs last,
        // when the modal flag is already down.
        const auto options = exportchoices::buildOptions (context);
        close (context);
        if (st.exportMidi)
            st.exportMidi (options);
    }
}

bool press (const RollContext& context, const RollPress& p)
{
    auto& st = popupOf (context);
    // Cleared at every press, so that a strip press from an earlier gesture cannot be taken for
    // this one.
    st.pressInStrip = false;
    const auto l = layoutFor (context);
    const auto at = p.point();
    // The cross and everything outside the card both dismiss the popup; this test precedes the
    // controls, so those only see points on the card.
    if (! l.card.contains (at) || l.close.contains (at))
        close (context);
    else if (const int tab = indexHit (l.tabs, at); tab >= 0)
        st.tab = tab;
    else if (st.tab == 0)
    {
        pressMidiTab (context, l, at);
        // Here the drag code takes over the gesture and its answer is returned, without the
        // refresh and repaint below.
        if (st.pressInStrip)
            return dragout::pressOnDragTile (context, p, l.strip); // the drag that follows may take the file out
    }
    else if (l.cancel.contains (at))
        close (context);
    else if (l.action.contains (at))
    {
        const bool audio = st.tab == 1;
        // With no instrument to render, the press is swallowed and the popup stays open, matching
        // the greyed button.
        if (audio && ! canRenderAudio (context.services.processor))
        {
            context.host.repaintRoll();
            return true;
        }
        close (context);
        // Both handlers have the same type, so this binds a reference without copying; an empty
        // one tests false and is skipped.
        if (const auto& handler = audio ? st.exportAudio : st.saveSketchAs)
            handler();
    }
    refresh (context);
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& move)
{
    // This handler is bound to the roll's moves on its own, outside the modal record, so it has to
    // check the open flag itself.
    if (! isModalOpen (context.state, "export"))
        return false;
    auto& st = popupOf (context);
    refresh (context);
    if (st.tab != 0)
        return true;
    const auto l = layoutFor (context);
    const auto at = move.point();
    const bool overStrip = l.strip.contains (at);
    // Repaints only when the pointer enters or leaves the strip; moves within it change nothing on
    // the card.
    if (overStrip != st.stripHovered)
    {
        st.stripHovered = overStrip;
        context.host.repaintRoll();
    }
    bool overControl = l.close.contains (at) || indexHit (l.tabs, at) >= 0 || indexHit (l.formats, at) >= 0
                       || indexHit (l.ranges, at) >= 0 || indexHit (l.checks, at) >= 0 || l.minus.contains (at)
                       || l.plus.contains (at) || l.cancel.contains (at) || l.action.contains (at);
    // The strip is asked first, so it shows the dragging hand and not the pointing one.
    context.host.setRollCursor (overStrip     ? juce::MouseCursor::DraggingHandCursor
                                : overControl ? juce::MouseCursor::PointingHandCursor
                                              : juce::MouseCursor::NormalCursor);
    return true;
}

bool key (const RollContext& context, const juce::KeyPress& k)
{
    // Escape closes it; every other key goes on to the roll.
    if (k != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;
    close (context);
    return true;
}
} // namespace

// Every caller that tests the mouse needs this version; the painter applies the same transform to
// its drawing instead.
ExportPopupLayout layOut (const RollGeometry& geometry, int tab, int format, bool withProcessor)
{
    auto l = designLayout (geometry, tab, format, withProcessor);
    if (l.fit.isIdentity())
        return l;
    const auto shown = [&fit = l.fit] (ExportPopupLayout::R& r) {
        if (! r.isEmpty())
            r = r.transformedBy (fit);
    };
    // A rectangle added to ExportPopupLayout must also be added here or to the loops below, or on
    // a shrunken card it would be tested at its full-size place.
    for (auto* r : { &l.card, &l.close, &l.rangeHeading, &l.separator, &l.bendLabel, &l.bendValue, &l.minus, &l.plus, &l.bendHint,
                     &l.rotationNote, &l.strip, &l.cancel, &l.action })
        shown (*r);
    for (auto& r : l.tabs)
        shown (r);
    for (auto& r : l.formats)
        shown (r);
    for (auto& r : l.ranges)
        shown (r);
    for (auto& r : l.checks)
        shown (r);
    return l;
}

ExportPopupLayout designLayout (const RollGeometry& geometry, int tab, int format, bool withProcessor)
{
    ExportPopupLayout l;
    const float s = geometry.uiScale();
    // These bounds are whole pixels, and their height depends on the tab: only tab 0 gets the
    // taller card.
    const auto bounds = exportPopupBounds (geometry.width(), geometry.height(), tab == 0, s).toFloat();
    l.card = bounds;
    l.scale = s;
    l.format = format;
    // At a small window or a large UI scale the card is shown smaller, whole, with every button.
    l.fit = cardFit (bounds, cardRoom ((float) geometry.width(), (float) geometry.height()));
    // Lengths below are the card's own units (520 across), placed from its top-left corner.
    const float h = bounds.getHeight() / s;
    // Turns card units into roll pixels: at scale 2 the close box, 490 across and 8 down, starts
    // 980 and 16 pixels from the corner and is 40 pixels wide.
    const auto at = [&] (float x, float y, float w, float height) {
        return juce::Rectangle<float> (bounds.getX() + x * s, bounds.getY() + y * s, w * s, height * s);
    };
    l.close = at (490.0f, 8.0f, 20.0f, 20.0f);
    // Tabs are 100 wide with gaps of 6, so they start at 16, 122 and 228.
    for (size_t i = 0; i < 3; ++i)
        l.tabs[i] = at (16.0f + 106.0f * (float) i, 44.0f, 100.0f, 28.0f);
    const float left = 20.0f, buttons = h - 40.0f;
    l.cancel = at (20.0f, buttons, 130.0f, 32.0f);
    l.action = at (370.0f, buttons, 130.0f, 32.0f);
    // The other tabs have no more controls; the remaining boxes keep their empty default.
    if (tab != 0)
        return l;

    // g is the running height down the card. The format rows start at 106 and end at 226, the
    // range heading follows at 234, the chips at 254 and the next section at 286.
    float g = 84.0f + 22.0f;
    for (size_t j = 0; j < 5; ++j)
        l.formats[j] = at (left, g + 24.0f * (float) j, 480.0f, 24.0f);
    g += 5.0f * 24.0f + 8.0f;
    l.rangeHeading = at (left, g, 200.0f, 18.0f);
    g += 20.0f;
    for (size_t k = 0; k < 4; ++k)
        l.ranges[k] = at (left + 6.0f + 96.0f * (float) k, g, 92.0f, 22.0f);
    g += 32.0f;
    if (format >= 2)
    {
        // Dividing by the scale cancels the multiplication in at, so the separator is one pixel
        // thick at full size.
        l.separator = at (left, g, 480.0f, 1.0f / s);
        g += 8.0f;
        l.bendLabel = at (left + 6.0f, g, 140.0f, 18.0f);
        l.bendValue = at (left + 150.0f, g, 48.0f, 18.0f);
        l.minus = at (left + 202.0f, g, 20.0f, 18.0f);
        l.plus = at (left + 225.0f, g, 20.0f, 18.0f);
        l.bendHint = at (left + 254.0f, g, 226.0f, 18.0f);
        g += 24.0f;
    }
    if (format >= 3)
    {
        // The hit box takes in the 14 unit square and 220 units of its label, so a press on the
        // words flips the option as well.
        for (size_t i = 0; i < 4; ++i)
            l.checks[i] = at (left + 6.0f, g + 20.0f * (float) i, 14.0f + 220.0f, 16.0f);
        g += 80.0f;
    }
    if (format == 4 && withProcessor)
        l.rotationNote = at (left + 6.0f, g, 468.0f, 16.0f);
    // Measured from the bottom, so the strip stays put when the format adds or removes the
    // sections above it.
    l.strip = at (left, h - 98.0f, 480.0f, 38.0f);
    return l;
}

void open (const RollContext& context, int tab)
{
    auto& st = popupOf (context);
    // Any other number, such as the default -1, keeps the tab last shown.
    if (tab >= 0 && tab <= 2)
        st.tab = tab;
    st.hint.clear();
    st.stripHovered = st.pressInStrip = false;
    setModalOpen (context.state, "export", true);
    refresh (context);
    context.host.repaintRoll();
}

void close (const RollContext& context)
{
    auto& st = popupOf (context);
    setModalOpen (context.state, "export", false);
    st.stripHovered = false;
    // Once the flag is down hover returns early, so the cursor has to be put back here.
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
    context.host.repaintRoll();
}

bool canRenderAudio (processor::WindowFacingProcessor* p)
{
    // The null test must stay first, because the facet is dereferenced at once.
    return p != nullptr && (processor::instrumentsFacet (p)->hostedSynthLoaded() || processor::instrumentsFacet (p)->instrumentMode() != 0);
}

void registerModal (RollRegistries& r)
{
    auto& st = r.folderStates.get<ExportPopupState>();
    RollModalRecord record;
    record.press = press;
    record.key = key;
    record.close = close;
    record.paintPass = "drawExportModal";
    // The painter holds a reference to the state, so the state must outlive this record. The name
    // "export" below has to match the flag that open, close and hover use.
    record.paint = [&st] (const RollPaintContext& c) { return paint (c, st); };
    r.addModal ("export", std::move (record));
    r.hover.bindMove ("exportPopup", hover);
}
} // namespace glimmerkey::pianoroll::exportpopup
