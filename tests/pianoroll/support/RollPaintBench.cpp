/*
 * Paints the roll's passes into images without a component, and compares the resulting pixels.
 * Each paint goes through context(), which syncs the notes, brings the layout up to date and
 * starts a frame in the paint memory before the passes run. Setters change the view state directly
 * and mark the layout stale for the next paint. Preferences, theme and shortcuts are process-wide
 * singletons, so benches that are alive together share them.
 */
#include "pianoroll/support/RollPaintBench.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/RollPaintLayout.h"
#include "pianoroll/paint/RollPaintRegistration.h"
#include "pianoroll/support/WindowPaint.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::test
{
RollPaintBench::RollPaintBench (int width, int height, float uiScale)
{
    // The settings root is redirected before the stores are reset, so the resets happen with the
    // private folder already in place.
    platform::AppFolders::overrideRootForTesting (folder.get());
    prefs::Preferences::resetForTesting();
    prefs::ThemeStore::instance().resetForTesting();
    state.panels.modals = &modals;
    pianoroll::registerRollPaintPasses (passes, memory);
    pianoroll::registerRollPaintLayout (surface.layoutSteps());
    sync.setModel (&sequence);
    surface.setSources (&sync, &prefs::Preferences::instance(), &prefs::ShortcutRegistry::instance());
    surface.setUiScale (uiScale);
    state.header.update (uiScale, true);
    setSize (width, height);
    // Puts pitch 84 in the top row, a scrollY of 127 - 84 = 43, so pitch 60 lies 24 rows further
    // down.
    scrollTo (0.0, 84.0);
}

RollPaintBench::~RollPaintBench()
{
    // Members are destroyed after this body, so the root stops naming the folder while the folder
    // still exists.
    platform::AppFolders::overrideRootForTesting ({});
}

void RollPaintBench::setSize (int width, int height)
{
    surface.setSize (width, height);
    state.layoutStale = true;
}

void RollPaintBench::scrollTo (double beat, double topPitch)
{
    state.view.scrollX = (float) beat;
    state.view.scrollY = (float) (127.0 - topPitch);
    state.layoutStale = true;
}

void RollPaintBench::zoomToPixelsPerBeat (float pixelsPerBeat)
{
    const auto geo = geometry();
    const float gridWidth = (float) (geo.width() - geo.keyboardWidth());
    // Zoom 1 fits the whole content into the grid. With 64 beats over 1120 grid pixels that is
    // 17.5 pixels per beat, so asking for 35 gives zoom 2. The value is worked out once: a later
    // change of size or content length does not correct it.
    state.view.zoomX = pixelsPerBeat * (float) state.view.contentBeats / gridWidth;
    state.layoutStale = true;
}

int RollPaintBench::addNote (int noteNumber, double start, double length)
{
    model::NoteData n;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = length;
    return addNote (std::move (n));
}

int RollPaintBench::addNote (model::NoteData n)
{
    return sequence.addNote (std::move (n));
}

void RollPaintBench::replaceNote (const model::NoteData& n)
{
    // The record's own id picks the note to replace, so start from a copy of one that note()
    // returned rather than a new record.
    sequence.replaceNote (n.id, n);
}

// Points into the synced copy, so use it before the next sync; null when no note has the id.
const model::NoteData* RollPaintBench::note (int id)
{
    sync.syncNotes();
    return sync.notes().findById (id);
}

const pianoroll::RollLayout& RollPaintBench::layout()
{
    sync.syncNotes();
    return surface.layout();
}

pianoroll::RollPaintContext RollPaintBench::context (juce::Graphics& g)
{
    // The order matters: the layout is built from synced notes, and the geometry is read once the
    // layout is current. It is kept in a member because the context outlives this function's
    // locals.
    sync.syncNotes();
    const auto& built = surface.layout();
    currentGeometry = surface.geometry();
    pianoroll::RollPaintContext c { g, state, currentGeometry, built, sync.notes(), prefs::Preferences::instance(),
                                    prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance(), processor };
    c.notesVersion = sync.copiedVersion();
    c.lanes = &sync.lanes();
    c.cues = cues;
    c.selectedCue = selectedCue;
    c.cuePlayback = cuePlayback;
    c.nowMs = nowMs;
    c.nowHiResMs = nowHiResMs;
    // Comes last, so the memory sees the cues, clock values and note version already filled in.
    memory.beginFrame (c);
    return c;
}

// Every frame paints through the renderer the roll's window paints with (see WindowGraphics).
juce::Image RollPaintBench::render (float scale)
{
    // Sizes round up so no partial pixel is cut off: 101 pixels at scale 1.5 need an image 152
    // wide.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, (int) std::ceil (surface.width() * scale)),
                       juce::jmax (1, (int) std::ceil (surface.height() * scale)), true, juce::SoftwareImageType());
    WindowGraphics painter (image);
    auto& g = painter.graphics();
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto c = context (g);
    report.clear();
    // The null argument is the probe, which only probe() passes.
    passes.run (c, nullptr, &report, &timings);
    return image;
}

void RollPaintBench::renderWindowFrame (juce::Image& frame)
{
    const int w = juce::jmax (1, surface.width()), h = juce::jmax (1, surface.height());
    if (! frame.isValid() || frame.getFormat() != juce::Image::ARGB || frame.getWidth() != w || frame.getHeight() != h)
        frame = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    else
        frame.clear (frame.getBounds());
    // By now the frame is fully transparent, whether new or cleared, so nothing of the previous
    // paint shows through.
    WindowGraphics painter (frame);
    auto& g = painter.graphics();
    const auto c = context (g);
    report.clear();
    passes.run (c, nullptr, &report, &timings);
}

void RollPaintBench::renderArea (juce::Image& image, const juce::RectangleList<int>& area)
{
    WindowGraphics painter (image);
    auto& g = painter.graphics();
    // When nothing of `area` lies inside the image, nothing is painted and the report still
    // describes the frame before.
    if (! g.reduceClipRegion (area))
        return;
    const auto c = context (g);
    report.clear();
    passes.run (c, nullptr, &report, &timings);
}

void RollPaintBench::hideBackdrop()
{
    // Binding a pass by name puts this empty painter in place of the real one, and it stays for
    // the rest of the bench's life.
    const auto nothing = [] (const pianoroll::RollPaintContext&) { return juce::Rectangle<int>(); };
    passes.bind ("drawGrid", nothing);
    passes.bind ("drawScrollApron", nothing);
}

juce::StringArray RollPaintBench::probe (juce::Point<int> point)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, surface.width()), juce::jmax (1, surface.height()), true,
                       juce::SoftwareImageType());
    pianoroll::PaintProbe p;
    p.begin (image, point);
    {
        // The inner block ends the Graphics before p.end() runs. The bench's report and timings
        // are left as they were.
        juce::Graphics g (image);
        const auto c = context (g);
        passes.run (c, &p, nullptr, nullptr);
    }
    p.end();
    return p.lines();
}

juce::Rectangle<float> RollPaintBench::noteBox (int id) const
{
    // Does not sync, unlike note() and layout(): a note added since the last sync is not found and
    // gives an empty rectangle.
    const auto* n = sync.notes().findById (id);
    if (n == nullptr)
        return {};
    const auto g = surface.geometry();
    return { g.beatToX (n->startBeat), g.pitchToY (n->effectivePitch()), g.pixelsPerBeat() * (float) n->lengthBeats,
             g.rowHeight() };
}

juce::Colour RollPaintBench::pixel (const juce::Image& image, juce::Point<int> p)
{
    if (! image.getBounds().contains (p))
        return {};
    return image.getPixelAt (p.x, p.y);
}

int RollPaintBench::distance (juce::Colour a, juce::Colour b)
{
    // Takes the largest channel difference, not the sum: (10, 20, 30) against (12, 15, 30) gives
    // 5.
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

int RollPaintBench::pixelsOffBy (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int levels)
{
    if (a.getBounds() != b.getBounds())
        return -1;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += distance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > levels ? 1 : 0;
    return count;
}

int RollPaintBench::pixelsChanged (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    // Cuts to the first image only. Frame sizes are not compared here, and pixels the second image
    // lacks read as transparent.
    area = area.getIntersection (a.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}
} // namespace glimmerkey::test
