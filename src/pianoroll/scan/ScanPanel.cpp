#include "pianoroll/scan/ScanPanel.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/ScanLayerBookkeeping.h"
#include "pianoroll/gestures/RollGesture.h"
#include "pianoroll/gestures/RollGestureSlot.h"
#include "pianoroll/scan/ScanExtraction.h"
#include "pianoroll/scan/ScanPanelMenus.h"
#include "pianoroll/scan/ScanPanelState.h"
#include "prefs/Preferences.h"
#include "spectral/ScanLayerSet.h"

namespace glimmerkey::pianoroll::scanPanel
{
namespace
{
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
        stateOf (context).offset = press.point() - grab;
        context.host.repaintRoll();
    }
    void end (const RollContext&, const RollPress&) override {}
    void cancel (const RollContext&) override {}

private:
    juce::Point<float> grab;
};

/** A horizontal slider of the panel: the monitor level or a layer's opacity. */
class PanelSlider final : public RollGesture
{
public:
    enum class Target { monitorLevel, opacity };
    PanelSlider (Target t, int layer, juce::Rectangle<float> r) : target (t), layerId (layer), area (r) {}
    const RollGestureKind& kind() const noexcept override { return scanPanelSliderKind; }
    void drag (const RollContext& context, const RollPress& press) override { apply (context, press.x); }
    void end (const RollContext&, const RollPress&) override {}
    void cancel (const RollContext&) override {}

    void apply (const RollContext& context, float x) const
    {
        auto* set = context.services.scanLayers;
        auto* layer = set != nullptr ? set->find (layerId) : nullptr;
        if (layer == nullptr)
            return;
        const float f = fractionAcross (area, x);
        if (target == Target::monitorLevel)
            layer->analyzer->playbackGain = f;
        else
            layer->opacity = f;
        context.host.repaintRoll();
    }

private:
    Target target;
    int layerId;
    juce::Rectangle<float> area;
};

void beginSlider (const RollContext& context, PanelSlider::Target target, int layerId, juce::Rectangle<float> area, float x)
{
    auto slider = std::make_unique<PanelSlider> (target, layerId, area);
    slider->apply (context, x);
    context.gestures.begin (context, std::move (slider));
}

/** Another layer becoming active takes the extraction of the previous one with it. */
void makeActive (const RollContext& context, int layerId)
{
    const int before = context.services.scanLayers->activeLayerId();
    context.services.scanLayers->setActiveLayer (layerId);
    scanLayers::syncActiveScanLayer (context);
    const auto& x = context.state.panels.extraction;
    if (context.services.scanLayers->activeLayerId() != before && (x.previewShown || x.running))
        scanExtraction::discard (context);
}

void dropPreviewOf (const RollContext& context, int layerId)
{
    const auto& x = context.state.panels.extraction;
    if ((x.previewShown && x.previewLayerId == layerId) || (x.running && context.services.scanLayers->activeLayerId() == layerId))
        scanExtraction::discard (context);
}

bool pressOnExtract (const RollContext& context, const ScanPanelLayout::Extract& e, juce::Point<float> p)
{
    auto& session = scanExtraction::sessionOf (context);
    for (int i = 0; i < 2; ++i)
        if (e.engine[(size_t) i].contains (p))
        {
            session.engine = i;
            return true;
        }
    for (int i = 0; i < 2; ++i)
        if (e.notes[(size_t) i].contains (p))
        {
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
    auto* layer = set->find (row.layerId);
    if (layer == nullptr || ! row.row.contains (press.point()))
        return false;
    const auto p = press.point();
    if (row.visibility.contains (p))
        set->setLayerVisible (layer->id, ! layer->visible);
    else if (row.swatch.contains (p))
    {
        layer->swatchPreset = (layer->swatchPreset + 1) % 5;
        layer->analyzer->applyGradientPreset (layer->swatchPreset);
    }
    else if (row.opacity.contains (p))
    {
        makeActive (context, layer->id);
        beginSlider (context, PanelSlider::Target::opacity, row.layerId, row.opacity, press.x);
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
        dropPreviewOf (context, layer->id);
        set->removeLayer (row.layerId);
        scanLayers::syncActiveScanLayer (context);
        if (set->layers().empty())
            set->scanAudioOnly = false;
    }
    else
        makeActive (context, layer->id);
    return true;
}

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
            const int id = row.layerId;
            scanPanelMenus::show (context, scanPanelMenus::colourMenu (*layer), p,
                                  [id] (const RollContext& c, int chosen) { scanPanelMenus::applyColour (c, id, chosen); });
        }
        return true;
    }
    scanPanelMenus::show (context, scanPanelMenus::frameMenu (stateOf (context).collapsed, context.state.panels.scanPanel.locked), p,
                          scanPanelMenus::applyFrame);
    return true;
}
} // namespace

ScanPanelState& stateOf (const RollContext& context)
{
    return context.registries.folderStates.get<ScanPanelState>();
}

ScanPanelLayout layoutOf (const RollContext& context)
{
    const auto& g = context.surface.geometry();
    PanelInputs in;
    in.grid = g.noteGridArea();
    in.hostRight = (float) g.width();
    in.scale = g.uiScale();
    in.tab = context.services.preferences != nullptr ? context.services.preferences->scanPanelTab : 1;
    in.layers = context.services.scanLayers;
    fillExtractInputs (in, scanExtraction::sessionOf (context), context.state.panels.extraction);
    return layOut (in, stateOf (context), context.state.panels.scanPanel);
}

void fillExtractInputs (PanelInputs& in, const ScanExtractionSession& session, const ScanExtractionState& x)
{
    const auto* active = in.layers != nullptr ? in.layers->activeLayer() : nullptr;
    in.engine = juce::jlimit (0, 1, session.engine);
    in.bent = session.notesMode == 2;
    const bool native = in.engine == 0;
    // The classic tracer is not part of this panel: its engine can be chosen but not run.
    in.canAnalyze = native && active != nullptr && active->analyzer->hasAnalysisSnapshot();
    const bool preview = x.previewShown && ! x.previewNotes.empty();
    in.canAccept = native && preview;
    in.canDiscard = native && (preview || x.running);
}

void clearAll (const RollContext& context)
{
    const int n = context.services.scanLayers != nullptr ? (int) context.services.scanLayers->layers().size() : 0;
    scanExtraction::discard (context);
    scanLayers::clearScanLayers (context);
    context.state.panels.warning.show ("Scan cleared", juce::String (n) + (n == 1 ? " layer removed" : " layers removed"));
    context.host.repaintRoll();
}

void setMonitor (const RollContext& context, int choice)
{
    auto* set = context.services.scanLayers;
    auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr)
        return;
    active->analyzer->playbackEnabled = choice != 1;
    set->scanAudioOnly = choice == 0;
    context.host.repaintRoll();
}

int monitorChoice (const RollContext& context)
{
    const auto* set = context.services.scanLayers;
    const auto* active = set != nullptr ? set->activeLayer() : nullptr;
    if (active == nullptr || ! active->analyzer->playbackEnabled.load())
        return 1;
    return set->scanAudioOnly.load() ? 0 : 2;
}

bool press (const RollContext& context, const RollPress& press)
{
    auto* set = context.services.scanLayers;
    if (set == nullptr || set->activeLayer() == nullptr)
        return false;
    const auto l = layoutOf (context);
    const auto p = press.point();
    if (! l.panel.contains (p))
        return false;
    if (press.mods.isRightButtonDown())
        return rightPress (context, l, press);
    if (context.state.panels.scanPanel.locked)
        return false;
    const auto taken = [&context] {
        context.host.repaintRoll();
        return true;
    };

    if (! l.compare.isEmpty() && l.compare.contains (p))
    {
        if (set->swapComparison())
            scanLayers::syncActiveScanLayer (context);
        return taken();
    }
    if (l.clear.contains (p))
    {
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
        if (l.monitorSlider.contains (p))
            beginSlider (context, PanelSlider::Target::monitorLevel, set->activeLayerId(), l.monitorTrack, press.x);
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
            context.state.panels.scanPanel.body.offset = 0.0f;
            return taken();
        }
    if (l.body.contains (p))
    {
        if (l.tab == 4 && pressOnExtract (context, l.extract, p))
            return taken();
        for (int i = 0; i < l.rowCount; ++i)
            if (pressOnRow (context, l.rows[(size_t) i], press))
                return taken();
        return taken();
    }
    if (l.fftButton.contains (p))
    {
        const int id = set->activeLayerId();
        scanPanelMenus::show (context, scanPanelMenus::fftMenu (*set->activeLayer()->analyzer), p,
                              [id] (const RollContext& c, int chosen) { scanPanelMenus::applyFft (c, id, chosen); });
        return taken();
    }
    if (l.header.contains (p))
        context.gestures.begin (context, std::make_unique<PanelMove> (p - stateOf (context).offset));
    return taken();
}
} // namespace glimmerkey::pianoroll::scanPanel
