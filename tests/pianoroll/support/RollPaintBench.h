#pragma once

#include "model/NoteSequence.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/CueVoices.h"
#include "pianoroll/core/PaintProbe.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/core/RollPaintPasses.h"
#include "pianoroll/core/RollPaintTimings.h"
#include "prefs/PaintReport.h"
#include "support/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::test
{
/** The roll's painting without its component: a state, a real NoteSequence and its synced copy,
    the surface (geometry and layout with painting's layout steps), the paint passes and their
    memory, fresh preferences and the default theme in a private settings folder. It renders a
    frame into an image and keeps the paint report, so a test asserts on pixels, on the passes
    drawn and on the layout's rectangles.

        RollPaintBench bench (1200, 700);
        const int id = bench.addNote (60, 4.0, 2.0);
        auto image = bench.render();
        auto box = bench.noteBox (id);   // where the geometry puts the note */
class RollPaintBench
{
public:
    RollPaintBench (int width = 1200, int height = 700, float uiScale = 1.0f);
    ~RollPaintBench();

    /** What is open over the roll (linked to the state; no record is bound). */
    pianoroll::RollModalRecords modals;
    pianoroll::RollState state;
    model::NoteSequence sequence;
    pianoroll::RollModelSync sync;
    pianoroll::RollSurface surface { state };
    pianoroll::RollPaintPasses passes;
    pianoroll::RollPaintMemory memory;
    prefs::PaintReport report;
    pianoroll::RollPaintTimings timings;
    processor::WindowFacingProcessor* processor = nullptr;
    /** The trigger cues painters see (as an open trigger setup hands them); null: none. */
    const std::vector<processor::TriggerCue>* cues = nullptr;
    int selectedCue = -1;
    /** Cue playback as painters see it; null: none. */
    const pianoroll::CuePlayback* cuePlayback = nullptr;
    std::uint32_t nowMs = 100000;
    double nowHiResMs = 100000.0;

    void setSize (int width, int height);
    /** Shows the rows around `pitch` at the top and beat `beat` at the left. */
    void scrollTo (double beat, double topPitch);
    /** Zooms so one beat is `pixelsPerBeat` wide over the timeline the view has now. */
    void zoomToPixelsPerBeat (float pixelsPerBeat);

    int addNote (int noteNumber, double start, double length);
    int addNote (model::NoteData note);
    /** Replaces a note by id (the model publishes). */
    void replaceNote (const model::NoteData& note);
    const model::NoteData* note (int id);

    pianoroll::RollGeometry geometry() const { return surface.geometry(); }
    const pianoroll::RollLayout& layout();

    /** Syncs, lays out and paints a whole frame; the report lists the passes drawn. `scale` is the
        image's pixels per roll pixel. */
    juce::Image render (float scale = 1.0f);
    /** Paints a whole frame into `frame` the way a roll's window does on Linux: the window keeps
        one ARGB image (the X server's 32-bit pixels) from paint to paint and clears the area it
        repaints before the roll paints over it. `frame` is made on first use or when the roll's
        size changed. */
    void renderWindowFrame (juce::Image& frame);
    /** Paints a frame over `image` (made by render() at scale 1) inside `area` only, as a
        component repaints the regions it was asked to; the pixels outside stay as they were. */
    void renderArea (juce::Image& image, const juce::RectangleList<int>& area);
    /** Draws nothing under the notes (no grid, no apron), so a test reads the notes' own pixels
        against a transparent image. */
    void hideBackdrop();

    /** Paints once with the probe at a point and returns its lines. */
    juce::StringArray probe (juce::Point<int> point);
    /** A context over `g` for calls into single painters (the memory's frame is begun). */
    pianoroll::RollPaintContext context (juce::Graphics& g);

    /** A note's body as the geometry places it: x, row top, width, row height. */
    juce::Rectangle<float> noteBox (int id) const;

    /** A pitch point at a note time with a value in semitones, without handles. */
    static model::PitchPoint pitchPoint (double time, double pitch)
    {
        model::PitchPoint p {};
        p.time = time;
        p.pitch = pitch;
        return p;
    }

    static juce::Colour pixel (const juce::Image& image, juce::Point<int> point);
    static juce::Colour pixel (const juce::Image& image, juce::Point<float> point)
    {
        return pixel (image, point.toInt());
    }
    /** Per-channel distance of two colours (alpha ignored). */
    static int distance (juce::Colour a, juce::Colour b);
    /** Pixels inside `area` that differ by more than `levels` in a colour channel (alpha ignored);
        -1 when the frames differ in size. */
    static int pixelsOffBy (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int levels);
    /** Pixels inside `area` (cut to the frame) that differ at all, alpha included. */
    static int pixelsChanged (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);

private:
    TempFolder folder;
    pianoroll::RollGeometry currentGeometry;
};
} // namespace glimmerkey::test
