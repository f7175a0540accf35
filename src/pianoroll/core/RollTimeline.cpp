/*
 * Works out how long the timeline is and fits the view to it. The context form of songEndBeat
 * takes the furthest of the notes, the scanned layers and the play position, and the view form
 * adds room and rounds up to bars. updateForPaint stores the result in contentBeats, which the
 * zoom is measured against and which feeds the next computation when auto-expand is off. The
 * navigation marker is placed by that same length.
 */
#include "pianoroll/core/RollTimeline.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingTransport.h"
#include "prefs/Preferences.h"
#include "pianoroll/core/TimeSignatures.h"
#include "spectral/ScanLayerControls.h"
#include "spectral/SpectralAnalysisSnapshot.h"
#include "spectral/SpectralAnalyzer.h"

#include <cmath>

namespace glimmerkey::pianoroll::timeline
{
namespace
{
// The bar length is a divisor in songEndBeat, so a zero, negative or non-finite one is replaced by
// 4 beats.
double safeBar (double bpb) noexcept
{
    return std::isfinite (bpb) && bpb > 0.0 ? bpb : 4.0;
}

// NaN and infinities become 0 and the rest is bounded, which keeps the later casts to int within
// range.
double held (double beats) noexcept
{
    return std::isfinite (beats) ? juce::jlimit (-maxTimelineBeats, maxTimelineBeats, beats) : 0.0;
}
} // namespace

// Both are asked each tick and each paint: the notes keep them as they change.
double contentEnd (const RollNotes& notes) noexcept
{
    return held (notes.contentEnd());
}

double lastAudibleEndPlusFour (const RollNotes& notes) noexcept
{
    return held (notes.audibleContentEnd()) + 4.0;
}

int songEndBeat (RollViewState& view, double end, double beatsPerBar, bool autoExpand) noexcept
{
    const double bpb = safeBar (beatsPerBar);
    const double a = juce::jmax (0.0, held (end));
    // Eight bars past the content, rounded up to a whole bar: with 4 beats per bar an end of 10
    // gives 32 + 10 = 42, so 11 bars or 44 beats.
    const double e = std::ceil (std::ceil ((std::ceil (8.0 * bpb) + std::ceil (a)) / bpb) * bpb);
    const double zoom = std::isfinite (view.zoomX) && view.zoomX > 0.0f ? view.zoomX : 1.0;
    const double scroll = std::isfinite (view.scrollX) ? view.scrollX : 0.0;
    const double v = (! autoExpand && view.contentBeats > 0) ? (double) view.contentBeats : juce::jmax (64.0, e);
    // The right edge of the view plus 4 beats, rounded up to a bar: 64 beats at zoom 1 and scroll
    // 0 give 68.
    const double g = std::ceil (std::ceil ((std::ceil (held (v / zoom + scroll)) + 4.0) / bpb) * bpb);
    const double h = std::ceil (1024.0 * bpb);
    // The view alone can push the end out to 1024 bars at most, while content may go beyond that.
    // With e = 44 and g = 68 the result is 68.
    double r = juce::jmax (64.0, juce::jmax (e, juce::jmin (juce::jmax (e, h), g)));
    r = juce::jlimit (64.0, maxTimelineBeats, r);
    int result = (int) r;
    if (! autoExpand)
    {
        // With auto-expand off the end is held at the view's high-water mark, so deleting notes or
        // scrolling back does not shorten the timeline.
        result = juce::jmax (result, view.timelineHighWater);
        view.timelineHighWater = result;
    }
    return result;
}

double scanLayersEnd (const spectral::ScanLayerControls* layers)
{
    // Stays -1 when no layer has a usable scan, which cannot affect the song end because that is
    // floored at 0.
    double end = -1.0;
    if (layers == nullptr)
        return end;
    for (const auto& layer : layers->layers())
        if (layer != nullptr && layer->analyzer != nullptr)
            if (const auto analysis = layer->analyzer->analysisSnapshot()) // taken under the layer's lock
                if (analysis->frameCount > 0 && std::isfinite (analysis->spanEndBeat))
                    end = juce::jmax (end, analysis->spanEndBeat);
    return end;
}

int songEndBeat (const RollContext& context)
{
    auto& state = context.state;
    double a = contentEnd (context.model.notes());
    const double bpb = state.time.beatsPerBar();
    // An audio layer scanned past the last note can be scrolled to its end.
    a = juce::jmax (a, held (scanLayersEnd (context.services.scanLayers)));

    if (auto* p = processor::transportFacet (context.services.processor); p != nullptr && state.tool.playbackMode != 1)
    {
        // The roll's own playhead counts while playing, otherwise the host's reported position
        // shifted into the sketch's beats. With neither, -1 leaves the end as it was.
        double v = -1.0;
        if (state.transport.playing.load())
            v = state.transport.playheadBeat.load();
        else if (p->hostPositionReported())
            v = p->hostPpq() - barOffsetBeats (state.time);
        a = juce::jmax (a, held (v));
    }
    return songEndBeat (state.view, a, bpb, context.services.preferences->autoExpandTimeline);
}

float scrollEndBeat (const RollContext& context)
{
    const int end = songEndBeat (context);
    return (float) juce::jmax ((double) end, lastAudibleEndPlusFour (context.model.notes()));
}

void updateForPaint (const RollContext& context)
{
    auto& view = context.state.view;
    const int e = songEndBeat (context);
    const int t = view.contentBeats;
    const bool dragging = context.state.gesture.editsNoteTiming();
    if (dragging)
    {
        // While a note is dragged the timeline only grows, keeping the visible beats.
        if (e > t && t > 0)
        {
            // Zoom and length grow by the same ratio, so length / zoom, the beats in view, stays
            // put: going from 64 to 128 beats at zoom 2 gives zoom 4, and 32 beats remain visible.
            view.zoomX *= (float) e / (float) t;
            view.contentBeats = e;
        }
    }
    else if (context.services.preferences->autoExpandTimeline)
        view.contentBeats = e;
    else
    {
        // Growth keeps the visible beats here too. In the auto-expand branch the zoom is left
        // alone, so a longer timeline brings more beats into view.
        if (e > t && t >= 1)
            view.zoomX *= (float) e / (float) t;
        view.contentBeats = e;
    }
    // Taken after contentBeats is updated, since the limit follows it: from 128 beats up, full
    // zoom shows a single beat.
    const float maxZoom = (float) juce::jmax (128, view.contentBeats);
    view.zoomX = std::isfinite (view.zoomX) ? juce::jlimit (1.0f, maxZoom, view.zoomX) : RollViewState::defaultZoomX;
}

double lastBarEndBeat (const RollTimeState& time, const RollNotes& notes, double origin)
{
    const double bar = time.beatsPerBar();
    if (notes.empty())
        return 4.0 * bar;
    const double end = contentEnd (notes) + origin;
    // The small subtraction keeps a rounding error from adding a bar: in 4/4 an end of
    // 8.0000000001 gives 8, while 8.5 gives 12. The result is at least one bar.
    return juce::jmax (bar, std::ceil (end / bar - 1.0e-9) * bar);
}

juce::Rectangle<int> navBarMarkerBounds (const RollContext& context, double beat)
{
    // Only the docked bar marks a position between paints; the floating popup draws no such mark.
    const auto& layout = context.surface.layout();
    const auto bar = layout.boundsOf ("navBar");
    if (context.state.panels.navFloating || bar.getWidth() <= 0.0f || bar.getHeight() <= 0.0f || ! std::isfinite (beat))
        return {};
    // The bar's minimap spans the whole timeline, 18 px in from either end of the bar.
    const int length = context.state.view.contentBeats;
    // The timeline's end beat is still on the bar; a beat past it (or before 0) has no marker.
    if (length <= 0 || beat < 0.0 || beat > (double) length)
        return {};
    const auto keyboard = (double) context.surface.geometry().keyboardWidth();
    const double width = (double) context.surface.geometry().width();
    // With a 60 px keyboard and a 1096 px surface the minimap is 1000 px wide, so beat 32 of 64
    // lies at 500 + 60 + 18 = 578; taking off 2 centres the 5 px marker there.
    const int x = (int) (beat / (double) length * (width - keyboard - 36.0) + keyboard + 18.0) - 2;
    return { x, (int) bar.getY(), 5, (int) bar.getHeight() };
}
} // namespace glimmerkey::pianoroll::timeline
