/*
 * Turns presses on the scan panel into changes of layers, preferences and the extraction session.
 * A press lays the panel out afresh and tests its rectangles in a fixed order, where the first
 * match wins. Sliders and the header's move become gestures, while the other controls act at once.
 * Settings that affect only the picture refresh the colour snapshot, and those that affect the
 * analysis start it again. Activating or removing a layer here also discards an extraction that
 * depended on it.
 */
#include "pianoroll/scan/ScanPanel.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/scan/ScanLayerBookkeeping.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/panels/ScanOffsetPrompt.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanCurveBox.h"
#include "pianoroll/scan/ScanDisplayRange.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanPanelMenus.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "prefs/Preferences.h"
#include "pianoroll/core/RollTicker.h"
#include "spectral/ColourCurves.h"
#include "spectral/ScanLayerControls.h"

namespace glimmerkey::pianoroll::scanPanel
{
namespace
{
// The position 150 on a track that starts at 100 and is 200 wide gives 0.25. Positions beyond the
// ends give 0 or 1, and the minimum width of 1 prevents a division by zero.
float fractionAcross (juce::Rectangle<float> r, float x)
{
    return juce::jlimit (0.0f, 1.0f, (x - r.getX()) / juce::jmax (1.0f, r.getWidth()));
}

/** The header's drag: the panel follows the pointer; the offset is kept as the user left it, so
    the panel comes back to the same place when the grid grows again. */
class PanelMove final : public RollGesture
{
public:
    explicit PanelMove (juce::Point<float> grabbed) : grab (grabbed) {}
    const RollGestureKind& kind() const noexcept override { return scanPanelMoveKind; }
    void drag (const RollContext& context, const RollPress& press) override
    {
        // `grab` is the press point minus the offset at that time, so the panel does not jump.
        // Pressed at (300, 50) with offset (20, 0), it is (280, 50); a pointer at (310, 60) then
        // gives (30, 10).
        stateOf (context).offset = press.point() - grab;
        context.host.repaintRoll();
    }
    void end (const RollContext&, const RollPress&) override {}
    // The move is applied as it happens and the starting offset is not kept, so cancelling leaves
    // the panel where the last drag put it.
    void cancel (const RollContext&) override {}

private:
    juce::Point<float> grab;
};

/** A horizontal slider of the panel: `set` takes the pointer's fraction across its track. */
class PanelSlider final : public RollGesture
{
public:
    using Setter = std::function<void (const RollContext&, float)>;
    PanelSlider (juce::Rectangle<float> r, Setter s) : area (r), set (std::move (s)) {}
    const RollGestureKind& kind() const noexcept override { return scanPanelSliderKind; }
    void drag (const RollContext& context, const RollPress& press) override { apply (context, press.x); }
    void end (const RollContext&, const RollPress&) override {}
    void cancel (const RollContext&) override {}

    // Public because beginSlider calls it once for the press itself, before any drag arrives.
    void apply (const RollContext& context, float x) const
    {
        set (context, fractionAcross (area, x));
        context.host.repaintRoll();
    }

private:
    juce::Rectangle<float> area;
    Setter set;
};

/** The setter acts on the layer of that id while it exists. */
PanelSlider::Setter onLayer (int layerId, std::function<void (spectral::ScanLayer&, float)> change)
{
    // Captures the id and a copy of `change`, because the gesture outlives the call that built it
    // and the layer may be removed meanwhile.
    return [layerId, change] (const RollContext& context, float f) {
        auto* set = context.services.scanLayers;
        if (auto* layer = set != nullptr ? set->find (layerId) : nullptr)
            change (*layer, f);
    };
}

void beginSlider (const RollContext& context, juce::Rectangle<float> area, PanelSlider::Setter setter, float x)
{
    auto slider = std::make_unique<PanelSlider> (area, std::move (setter));
    // Applied before the gesture begins, so a click without movement already sets the value. It
    // must also precede the move below, which empties `slider`.
    slider->apply (context, x);
    context.gestures.begin (context, std::move (slider));
}

/** Another layer becoming active takes the extraction of the previous one with it. */
void makeActive (const RollContext& context, int layerId)
{
    // Read before the switch and compared with the set's own answer afterwards, not with
    // `layerId`. If the active layer did not really change, the extraction stays.
    const int before = context.services.scanLayers->activeLayerId();
    context.services.scanLayers->setActiveLayer (layerId);
    scanLayers::syncActiveScanLayer (context);
    const auto& x = scanExtraction::sessionOf (context).shown;
    if (context.services.scanLayers->activeLayerId() != before && (x.previewShown || x.running))
        scanExtraction::discard (context);
}

void dropPreviewOf (const RollContext& context, int layerId)
{
    // The shown state has no layer id for a running job, so the active layer stands in for it. A
    // finished preview does carry its own id.
    const auto& x = scanExtraction::sessionOf (context).shown;
    if ((x.previewShown && x.previewLayerId == layerId) || (x.running && context.services.scanLayers->activeLayerId() == layerId))
        scanExtraction::discard (context);
}

/** A press on a row of LOOK, NOTES or ALIGN. */
bool pressOnBodyRow (const RollContext& context, const ScanBodyRow& row, const RollPress& press)
{
    using Id = ScanBodyRow::Id;
    const auto p = press.point();
    // Used without null checks: press has already returned when there is no set or no active
    // layer.
    auto* set = context.services.scanLayers;
    auto& layer = *set->activeLayer();
    auto& a = *layer.analyzer;
    auto* prefs = context.services.preferences;
    auto& panel = stateOf (context);
    const int id = layer.id;
    // Index of the option under the pointer, or -1. Rows with options therefore use `option >= 0`
    // to say that the press was theirs.
    const auto option = [&row, p] {
        for (size_t i = 0; i < row.optionRects.size(); ++i)
            if (row.optionRects[i].contains (p))
                return (int) i;
        return -1;
    }();
    const bool onHit = row.hit.contains (p);
    const auto look = [] (spectral::ScanLayer& l) { l.analyzer->refreshColourSnapshot(); };
    // Returns true in every case so that it can follow `onHit &&` in one expression: the slider
    // starts only on a hit, and the press then counts as taken. The picture is refreshed after
    // each change.
    const auto slide = [&] (std::function<void (spectral::SpectralAnalyzer&, float)> change) {
        beginSlider (context, row.hit, onLayer (id, [change, look] (spectral::ScanLayer& l, float f) {
                         change (*l.analyzer, f);
                         look (l);
                     }),
                     press.x);
        return true;
    };
    // For settings that new colours alone cannot show. The timer is started again along with the
    // analysis.
    const auto restart = [&context, &a] {
        a.reanalyse();
        context.host.startRollTimer (idleTickMs);
    };
    switch (row.id)
    {
        case Id::levelReference:
            // Two cases end here: no option was hit, which gives false, or the chosen one was hit
            // again, which takes the press without a refresh.
            if (option < 0 || (option == 1) == a.wholeLayerLevelReference)
                return option >= 0;
            a.wholeLayerLevelReference = option == 1;
            a.refreshColourSnapshot();
            return true;
        case Id::threshold:
            // Moving this slider leaves the custom curve, as brightness does too. The track runs
            // from -90 dB to 0 dB, with -45 dB in the middle.
            return onHit && slide ([] (spectral::SpectralAnalyzer& x, float f) {
                       x.customCurve = false;
                       x.thresholdDb = -90.0f + 90.0f * f;
                   });
        case Id::brightness:
            // The track covers 0 to 4, so a quarter of the way gives 1.
            return onHit && slide ([] (spectral::SpectralAnalyzer& x, float f) {
                       x.customCurve = false;
                       x.brightness = 4.0f * f;
                   });
        case Id::lineWidth: return onHit && slide ([] (spectral::SpectralAnalyzer& x, float f) { x.lineWidth = 2.0f * f; });
        case Id::noise: return onHit && slide ([] (spectral::SpectralAnalyzer& x, float f) { x.noiseSuppression = f; });
        // The continuous fraction becomes one of four steps: 0.1 gives 0 and 0.6 gives 2.
        case Id::ridge: return onHit && slide ([] (spectral::SpectralAnalyzer& x, float f) { x.ridgeSmoothing = juce::jlimit (0, 3, juce::roundToInt (3.0f * f)); });
        case Id::curve:
            if (option == 0 && a.customCurve)
                a.customCurve = false;
            else if (option == 1 && ! a.customCurve)
            {
                // The custom curve starts from the current threshold, knee and brightness. Points
                // drawn earlier are replaced on each switch from simple to custom.
                a.curvePoints = spectral::buildSimpleCurvePoints (a.thresholdDb, a.knee, a.brightness);
                a.customCurve = true;
            }
            else
                return option >= 0;
            a.refreshColourSnapshot();
            return true;
        case Id::fineView:
            if (! onHit)
                return false;
            // The switch works only with peak records. Without them the flag keeps its value and
            // the warning is shown instead.
            if (a.hasPeakData())
                a.fineViewEnabled = ! a.fineViewEnabled;
            else
                context.state.panels.warning.show ("No fine view for this scan", "This scan has no peak records - rescan the layer");
            return true;
        case Id::visibleRange:
            if (onHit)
                scanDisplayRange::openDialog (context);
            return onHit;
        case Id::advanced:
            // Tested before the row's own hit area, so that a press on reset does not also fold or
            // unfold the section.
            if (row.reset.contains (p))
            {
                a.lineWidth = 0.0f;
                a.noiseSuppression = 0.2f;
                a.knee = 0.5f;
                a.ridgeSmoothing = 1;
                a.refreshColourSnapshot();
                return true;
            }
            if (onHit)
                panel.advancedOpen = ! panel.advancedOpen;
            return onHit;
        case Id::curveBox: return scanCurveBox::press (context, row.hit, context.surface.geometry().uiScale(), press);
        case Id::scanPlace:
            // Without preferences a press on an option is still taken, but nothing changes.
            if (option < 0 || prefs == nullptr)
                return option >= 0;
            prefs->scanOverlayOnTop = option == 1;
            prefs->save();
            return true;
        case Id::dimNotes:
            if (! onHit || prefs == nullptr)
                return onHit;
            prefs->scanGhostNotes = ! prefs->scanGhostNotes;
            prefs->save();
            return true;
        case Id::traceSmoothing:
            // beginSlider returns nothing, so the comma expression supplies the true. The value
            // belongs to the panel and not to a layer, hence no onLayer here.
            return onHit && (beginSlider (context, row.hit, [] (const RollContext& c, float f) { stateOf (c).traceSmoothing = f; }, press.x), true);
        case Id::traceQuantize:
            return onHit && (beginSlider (context, row.hit, [] (const RollContext& c, float f) { stateOf (c).traceQuantize = f; }, press.x), true);
        case Id::bpm:
            if (onHit)
                scanDisplayRange::openBpmField (context, row.hit);
            return onHit;
        case Id::stretch:
            if (! onHit)
                return false;
            // Written as a negation so that -1 for an unknown tempo, 0 and a non-number all lead
            // to the warning.
            if (! (a.fileTempo.load() > 0.0))
                context.state.panels.warning.show ("No source BPM", "Type the file's BPM in the BPM pill first");
            else
            {
                a.fileTempoEnabled = ! a.fileTempoEnabled.load();
                restart();
            }
            return true;
        case Id::offset:
            if (onHit)
                scanOffsetPrompt::open (context);
            return onHit;
        case Id::snapAnchor:
            if (! onHit)
                return false;
            // The roll's state is flipped first and is what counts; the preference is a copy,
            // written only when preferences exist.
            context.state.panels.scanAnchorSnap = ! context.state.panels.scanAnchorSnap;
            if (prefs != nullptr)
            {
                prefs->scanAnchorSnap = context.state.panels.scanAnchorSnap;
                prefs->save();
            }
            return true;
        case Id::octave:
        case Id::tune:
        {
            // A press between the two buttons gives 0 and is not taken by this row.
            const int step = row.minus.contains (p) ? -1 : row.plus.contains (p) ? 1 : 0;
            if (step == 0)
                return false;
            // The octave needs only new colours and stays within -4 to 4. The reference pitch
            // needs a new analysis; it moves in steps of 1, so 440 goes to 441, and stops at 420
            // and 460.
            if (row.id == Id::octave)
            {
                a.octaveShift = juce::jlimit (-4, 4, a.octaveShift + step);
                a.refreshColourSnapshot();
            }
            else
            {
                a.referencePitch = juce::jlimit (420.0f, 460.0f, a.referencePitch + (float) step);
                restart();
            }
            return true;
        }
        case Id::channel:
            if (! onHit)
                return false;
            // Cycles 0, 1, 2 and back to 0. A value out of range is limited first, so 7 counts as
            // 2 and becomes 0.
            a.channelMode = (juce::jlimit (0, 2, a.channelMode) + 1) % 3;
            restart();
            return true;
    }
    return false;
}

bool pressOnExtract (const RollContext& context, const ScanPanelLayout::Extract& e, juce::Point<float> p)
{
    auto& session = scanExtraction::sessionOf (context);
    for (int i = 0; i < 2; ++i)
        if (e.engine[(size_t) i].contains (p))
        {
            // Only the choice changes here; an existing preview is kept, though fillExtractInputs
            // offers accept and discard for engine 0 alone.
            session.engine = i;
            return true;
        }
    for (int i = 0; i < 2; ++i)
        if (e.notes[(size_t) i].contains (p))
        {
            // setNoteChoice wants both choices, so each press changes one and passes the other on
            // as it stands. The bent choice is read back from mode 2 below.
            scanExtraction::setNoteChoice (context, i == 1, session.keepTuning);
            return true;
        }
    if (e.keepTuning.contains (p))
    {
        scanExtraction::setNoteChoice (context, session.notesMode == 2, ! session.keepTuning);
        return true;
    }
    if (e.buttons[0].contains (p))
        scanExtraction::analyze (context);
    else if (e.buttons[1].contains (p))
        scanExtraction::accept (context);
    else if (e.buttons[2].contains (p))
        scanExtraction::discard (context);
    else
        return false;
    return true;
}

bool pressOnRow (const RollContext& context, const ScanPanelLayout::Row& row, const RollPress& press)
{
    auto* set = context.services.scanLayers;
    // Rows carry ids, not pointers, so a row whose layer has gone is simply not hit.
    auto* layer = set->find (row.layerId);
    if (layer == nullptr || ! row.row.contains (press.point()))
        return false;
    const auto p = press.point();
    if (row.visibility.contains (p))
        set->setLayerVisible (layer->id, ! layer->visible);
    else if (row.swatch.contains (p))
    {
        // Steps through five presets, with 4 followed by 0. The layer keeps the index so that the
        // next press knows where to go on.
        layer->swatchPreset = (layer->swatchPreset + 1) % 5;
        layer->analyzer->applyGradientPreset (layer->swatchPreset);
    }
    else if (row.opacity.contains (p))
    {
        // The layer becomes active before its opacity slider starts, so adjusting a row also
        // selects it and may discard the extraction of the previous layer.
        makeActive (context, layer->id);
        beginSlider (context, row.opacity, onLayer (row.layerId, [] (spectral::ScanLayer& l, float f) { l.opacity = f; }), press.x);
    }
    else if (row.solo.contains (p))
    {
        set->setLayerSolo (layer->id, ! layer->solo);
        makeActive (context, row.layerId);
    }
    else if (row.up.contains (p))
        set->moveLayer (layer->id, 1);
    else if (row.down.contains (p))
        set->moveLayer (layer->id, -1);
    else if (row.remove.contains (p))
    {
        // Must come before the removal: the check for a running job compares this id with the
        // active one, which may be another after the layer is gone.
        dropPreviewOf (context, layer->id);
        set->removeLayer (row.layerId);
        scanLayers::syncActiveScanLayer (context);
        // With no layer left, setMonitor returns early and could not switch this off again, so it
        // is reset here.
        if (set->layers().empty())
            set->setScanAudioOnly (false);
    }
    else
        makeActive (context, layer->id);
    return true;
}

// Tries the colour swatches, then the curve box, and shows the frame menu for any other point. It
// returns true on every path, so a right press on the panel goes no further.
bool rightPress (const RollContext& context, const ScanPanelLayout& l, const RollPress& press)
{
    const auto p = press.point();
    for (int i = 0; i < l.rowCount; ++i)
    {
        const auto& row = l.rows[(size_t) i];
        if (! row.swatch.contains (p))
            continue;
        if (const auto* layer = context.services.scanLayers->find (row.layerId))
        {
            // The menu's answer comes through a callback, so the id is captured and not the layer.
            const int id = row.layerId;
            scanPanelMenus::show (context, scanPanelMenus::colourMenu (*layer), p,
                                  [id] (const RollContext& c, int chosen) { scanPanelMenus::applyColour (c, id, chosen); });
        }
        return true;
    }
    for (const auto& row : l.bodyRows)
        if (row.id == ScanBodyRow::Id::curveBox && scanCurveBox::rightPress (context, row.hit, l.scale, press))
            return true;
    scanPanelMenus::show (context, scanPanelMenus::frameMenu (stateOf (context).collapsed, scanPanel::stateOf (context).scroll.locked), p,
                          scanPanelMenus::applyFrame);
    return true;
}
} // namespace

ScanPanelState& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<ScanPanelState>();
}

// Built anew on each call from the current geometry, preferences and session, so hit tests follow
// the latest state.
ScanPanelLayout layoutOf (const RollContext& context)
{
    const auto& g = context.surface.geometry();
    PanelInputs in;
    in.grid = g.noteGridArea();
    in.hostRight = (float) g.width();
    in.scale = g.uiScale();
    // Tab 1 is the fallback when there are no preferences.
    in.tab = context.services.preferences != nullptr ? context.services.preferences->scanPanelTab : 1;
    in.layers = context.services.scanLayers;
    const auto& extraction = scanExtraction::sessionOf (context);
    // Must follow the assignment of `in.layers`, through which fillExtractInputs finds the active
    // layer.
    fillExtractInputs (in, extraction, extraction.shown);
    in.preferences = context.services.preferences;
    in.anchorSnap = context.state.panels.scanAnchorSnap;
    auto& panel = stateOf (context);
    in.rangeLabel = scanDisplayRange::label (panel.range);
    return layOut (in, panel, panel.scroll);
}

void fillExtractInputs (PanelInputs& in, const ScanExtractionSession& session, const ScanExtractionState& x)
{
    const auto* active = in.layers != nullptr ? in.layers->activeLayer() : nullptr;
    in.engine = juce::jlimit (0, 1, session.engine);
    // Modes 0 and 1 both show as straight; they differ only in whether the tuning is kept.
    in.bent = session.notesMode == 2;
    const bool native = in.engine == 0;
    in.canAnalyze = active != nullptr && active->analyzer->hasAnalysisSnapshot();
    // A preview that is flagged as shown but holds no notes counts as none.
    const bool preview = x.previewShown && ! x.previewNotes.empty();
    in.canAccept = native && preview;
    // Discard is also offered while a job runs. With a job in flight and no preview, accept is off
    // and discard is on.
    in.canDiscard = native && (preview || x.running);
}

void clearAll (const RollContext& context)
{
    // Counted before the clearing, after which the number for the message would be 0.
    const int n = context.services.scanLayers != nullptr ? (int) context.services.scanLayers->layers().size() : 0;
    // The extraction goes first, while the layer it belongs to still exists.
    scanExtraction::discard (context);
    scanLayers::clearScanLayers (context);
    context.state.panels.warning.show ("Scan cleared", juce::String (n) + (n == 1 ? " layer removed" : " layers removed"));
    context.host.repaintRoll();
}

// Choice 0 plays the scan alone, 1 turns the scan's playback off, and 2 plays it without the
// scan-only flag. The playback flag belongs to the active layer and the scan-only flag to the
// whole set.
void setMonitor (const RollContext& context, int choice)
{
    auto* set = context.services.scanLayers;
    auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr)
        return;
    active->analyzer->playbackEnabled = choice != 1;
    set->setScanAudioOnly (choice == 0);
    context.host.repaintRoll();
}

// The inverse of setMonitor. A missing set or active layer and disabled playback all read as 1,
// whatever the scan-only flag says.
int monitorChoice (const RollContext& context)
{
    const auto* set = context.services.scanLayers;
    const auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr || ! active->analyzer->playbackEnabled.load())
        return 1;
    return set->scanAudioOnly() ? 0 : 2;
}

// Returns true when the panel takes the press. Once the lock test is passed, that holds for every
// point inside the panel, so blank areas do not let a press through to the grid.
bool press (const RollContext& context, const RollPress& press)
{
    auto* set = context.services.scanLayers;
    if (set == nullptr || set->activeLayer() == nullptr)
        return false;
    const auto l = layoutOf (context);
    const auto p = press.point();
    if (! l.panel.contains (p))
        return false;
    // Handled before the lock test, so the frame menu can still be opened on a locked panel. A
    // left press on a locked panel is left to the caller.
    if (press.mods.isRightButtonDown())
        return rightPress (context, l, press);
    if (scanPanel::stateOf (context).scroll.locked)
        return false;
    const auto taken = [&context] {
        context.host.repaintRoll();
        return true;
    };

    if (! l.compare.isEmpty() && l.compare.contains (p))
    {
        // The active layer is followed only when the swap took place, but the press is taken
        // either way.
        if (set->swapComparison())
            scanLayers::syncActiveScanLayer (context);
        return taken();
    }
    if (l.clear.contains (p))
    {
        // clearAll asks for the repaint itself, so `taken` is not needed.
        clearAll (context);
        return true;
    }
    if (l.footer.contains (p))
    {
        for (int i = 0; i < 3; ++i)
            if (l.monitorChoices[(size_t) i].contains (p))
            {
                setMonitor (context, i);
                return taken();
            }
        // The hit test uses the slider's area but the fraction is measured across the track, so a
        // press beyond an end of the track sets the gain to 0 or 1.
        if (l.monitorSlider.contains (p))
            beginSlider (context, l.monitorTrack,
                         onLayer (set->activeLayerId(), [] (spectral::ScanLayer& l, float f) { l.analyzer->playbackGain = f; }), press.x);
        else if (l.trace.contains (p))
            stateOf (context).traceEnabled = ! stateOf (context).traceEnabled;
        return taken();
    }
    for (int i = 0; i < 5; ++i)
        if (l.tabs[(size_t) i].contains (p))
        {
            if (auto* prefs = context.services.preferences)
            {
                prefs->scanPanelTab = i;
                prefs->save();
            }
            // The new tab starts at its top, since the old scroll position belonged to other
            // content.
            scanPanel::stateOf (context).scroll.body.offset = 0.0f;
            return taken();
        }
    if (l.body.contains (p))
    {
        if (l.tab == 4 && pressOnExtract (context, l.extract, p))
            return taken();
        // A row that declines the press lets the search go on to the layer rows. If those decline
        // too, the body still takes it.
        for (const auto& row : l.bodyRows)
            if (row.row.contains (p) && pressOnBodyRow (context, row, press))
                return taken();
        for (int i = 0; i < l.rowCount; ++i)
            if (pressOnRow (context, l.rows[(size_t) i], press))
                return taken();
        return taken();
    }
    // Tested before the header, so that where the two overlap the press opens the menu and does
    // not move the panel.
    if (l.fftButton.contains (p))
    {
        const int id = set->activeLayerId();
        scanPanelMenus::show (context, scanPanelMenus::fftMenu (*set->activeLayer()->analyzer), p,
                              [id] (const RollContext& c, int chosen) { scanPanelMenus::applyFft (c, id, chosen); });
        return taken();
    }
    // Subtracting the current offset gives PanelMove the point it subtracts again on each drag,
    // which keeps the panel under the pointer.
    if (l.header.contains (p))
        context.gestures.begin (context, std::make_unique<PanelMove> (p - stateOf (context).offset));
    return taken();
}
} // namespace glimmerkey::pianoroll::scanPanel
