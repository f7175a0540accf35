// A recording into notes in the real stand-alone app under a (virtual) X display, driven from
// outside as a user's desktop would: a short WAV of three sine notes is dragged onto the roll, the
// "Scan Audio" card opens and its Scan button makes a layer whose spectrogram shows over the
// roll; on the scan panel's EXTRACT tab the classic extractor writes its notes straight into the
// sketch, then Analyze previews the native engine's notes and Accept puts them in; an empty WAV
// dropped first is refused with its reason instead of becoming a layer. The state the
// app saves when its window is closed holds both extractions' notes on the recording's pitches.
// Skipped without a display or the XTEST extension. With GK_SCREENSHOTS set to a folder, the
// window's pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/scan/ScanAudioCardLayout.h"
#include "pianoroll/scan/ScanPanel.h"
#include "prefs/Preferences.h"
#include "spectral/ScanLayerSet.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/StandaloneAppHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scanwindow
{
using Area = juce::Rectangle<int>;

/** The melody's notes above its lowest, in semitones: each 0.4 s with a 0.1 s gap, so note i
    starts at beat i at 120 BPM. */
constexpr int melodySteps[3] = { 0, 3, 7 };

/** Where the steps land in a stand-alone window of this size (window coordinates), found by
    opening the same editor headlessly: the real app starts from the same state. */
struct ScanScript
{
    Area grid, melody, cardScan, panel, extractTab, nativeEngine, classicEngine, firstButton, acceptButton;
    /** Where each of the three notes lies: its row over the middle of its time. */
    std::array<Area, 3> noteSpots;
    juce::Point<int> dropPoint, rest;
    int pitch = 60;
    bool beatZeroShown = false;
};

ScanScript runHeadless (int width, int height, int scalePercent)
{
    glimmerkey::test::EditorBench::Options options;
    options.width = width;
    options.height = height;
    options.uiScalePercent = scalePercent;
    options.standalone = true;
    glimmerkey::test::EditorBench bench (options);
    bench.tick (3);
    auto& roll = bench.views().roll;
    const auto g = roll.surface().geometry();
    const auto origin = bench.editor().getLocalPoint (&roll, juce::Point<int>());
    const auto inWindow = [&] (juce::Rectangle<float> r) { return r.toNearestInt() + origin; };
    ScanScript s;
    const auto grid = g.noteGridArea();
    s.grid = inWindow (grid);
    s.pitch = g.yToNoteNumber (grid.getCentreY());
    s.beatZeroShown = g.beatToX (0.0) >= grid.getX() && g.beatToX (3.0) < grid.getCentreX();
    // The three notes take 1.5 s from the layer's start at beat 0: three beats at 120 BPM.
    const float top = g.pitchToY (s.pitch + 8), bottom = g.pitchToY (s.pitch - 1);
    s.melody = inWindow (juce::Rectangle<float>::leftTopRightBottom (g.beatToX (0.0) + 2.0f, top, g.beatToX (3.0), bottom));
    for (size_t i = 0; i < 3; ++i)
    {
        const double start = (double) i, pitch = s.pitch + melodySteps[i];
        s.noteSpots[i] = inWindow (juce::Rectangle<float>::leftTopRightBottom (g.beatToX (start + 0.15), g.pitchToY (pitch + 1.0),
                                                                            g.beatToX (start + 0.65), g.pitchToY (pitch - 1.0)));
    }
    s.dropPoint = s.grid.getCentre();
    // Where the pointer waits between clicks: empty grid far from the notes and the panel, so no
    // hover mark or tip lies over what the test watches.
    s.rest = s.grid.getTopLeft() + juce::Point<int> (24, 24);
    s.cardScan = inWindow (glimmerkey::pianoroll::scanAudioCard::layOutCard (roll.getWidth(), roll.getHeight(), g.uiScale(), true).scan);

    // The panel as one layer shows it, first on the tab it opens on, then on EXTRACT.
    auto& layers = bench.processor().scanLayers();
    layers.addLayer ("/nowhere/melody.wav", "melody", 0, false, false);
    const auto& context = roll.context();
    const auto opened = glimmerkey::pianoroll::scanPanel::layoutOf (context);
    s.panel = inWindow (opened.panel);
    s.extractTab = inWindow (opened.tabs[4]);
    auto& prefs = *context.services.preferences;
    const int openedOn = prefs.scanPanelTab;
    prefs.scanPanelTab = 4;
    const auto extract = glimmerkey::pianoroll::scanPanel::layoutOf (context).extract;
    s.nativeEngine = inWindow (extract.engine[0]);
    s.classicEngine = inWindow (extract.engine[1]);
    s.firstButton = inWindow (extract.buttonBars[0]);
    s.acceptButton = inWindow (extract.buttonBars[1]);
    prefs.scanPanelTab = openedOn;
    layers.clear();
    return s;
}

/** The melody as plain sines on pitch, pitch + 3 and pitch + 7, a mono WAV at 22.05 kHz. */
void writeMelody (const juce::File& file, int pitch)
{
    const double rate = 22050.0;
    std::vector<float> samples;
    for (const int step : melodySteps)
    {
        const double hz = 440.0 * std::pow (2.0, (pitch + step - 69) / 12.0);
        const int n = (int) (0.4 * rate), fade = (int) (0.005 * rate);
        for (int i = 0; i < n; ++i)
        {
            const double t = i / rate, gain = std::min (1.0, std::min ((double) i, (double) (n - i)) / fade);
            samples.push_back ((float) (0.5 * gain * std::sin (2 * juce::MathConstants<double>::pi * hz * t)));
        }
        samples.insert (samples.end(), (size_t) (0.1 * rate), 0.0f);
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), rate, 1, 16, {}, 0));
    out.release();
    const float* channels[] = { samples.data() };
    writer->writeFromFloatArrays (channels, 1, (int) samples.size());
}
} // namespace scanwindow

TEST (ScanAudioWindow, ADroppedRecordingIsScannedAndBothExtractorsPutItsNotesInTheSketch)
{
    using namespace scanwindow;
    using namespace glimmerkey::test::appwindow;
    Display* display = openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    if (! hasXTest (display))
        GTEST_SKIP() << "the X server has no XTEST extension";
    const auto previousHandler = XSetErrorHandler (&quietXErrors);
    makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW" });

    constexpr int width = 1200, height = 800;
    const int scale = appScalePercent (display);
    const auto script = runHeadless (width, height, scale);
    ASSERT_TRUE (script.beatZeroShown) << "the fresh roll shows the recording's first beats";
    ASSERT_FALSE (script.panel.intersects (script.melody) || script.panel.contains (script.rest));
    ASSERT_TRUE (script.grid.contains (script.firstButton.getCentre()) && script.grid.contains (script.acceptButton.getCentre()));

    glimmerkey::test::TempFolder home;
    const auto recording = home.get().getChildFile ("melody.wav");
    writeMelody (recording, script.pitch);
    AppProcess app (home.get().getFullPathName().toStdString());
    ASSERT_GT (app.pid, 0);
    const auto window = [&] { return appWindow (display); };
    ASSERT_TRUE (showAppWindowAt (display, app, window, width, height)) << "the app's window never showed";
    std::string firstRun;
    ASSERT_TRUE (answerFirstRun (display, width, height, firstRun)) << firstRun;
    ASSERT_TRUE (closeStartupHelpCard (display, width, height, scale, firstRun)) << firstRun;

    const auto pixels = [&] (Area a) { return pixelsOf (display, window(), a.getX(), a.getY(), a.getWidth(), a.getHeight()); };
    const auto changes = [&] (Area a, const std::vector<unsigned long>& before, int seconds) {
        return eventually ([&] { const auto now = pixels (a); return ! now.empty() && now != before; }, std::chrono::seconds (seconds));
    };
    // The notes the roll draws are its theme's green; the spectrogram's colours are not.
    const auto greenIn = [&] (Area a) {
        int count = 0;
        for (const auto pixel : pixels (a))
        {
            const int r = (int) ((pixel >> 16) & 0xff), g = (int) ((pixel >> 8) & 0xff), b = (int) (pixel & 0xff);
            count += g > 150 && r < 120 && b < 160 ? 1 : 0;
        }
        return count;
    };
    const auto everyNote = [&] (const std::function<bool (size_t)>& shows) {
        return eventually ([&] {
            for (size_t i = 0; i < script.noteSpots.size(); ++i)
                if (! shows (i))
                    return false;
            return true;
        }, std::chrono::seconds (60));
    };
    // Waits until two reads in a row agree: what a click changed has finished drawing.
    const auto settled = [&] (Area a) {
        auto last = pixels (a);
        return eventually ([&] { auto now = pixels (a); const bool same = now == last; last = std::move (now); return same; },
                           std::chrono::seconds (10));
    };
    // Each step waits until the app has handled it.
    InputSyncWaiter inputSync;
    PressPacer presses;
    const auto settle = [&] (int withoutSyncMs) {
        inputSync.wait (display, std::chrono::milliseconds (withoutSyncMs), [&] { return window() == 0; });
    };
    const auto click = [&] (Area a) {
        movePointer (display, window(), a.getCentreX(), a.getCentreY());
        settle (100);
        presses.beforePress (1, a.getCentreX(), a.getCentreY());
        pressButton (display, true);
        settle (150);
        pressButton (display, false);
        settle (100);
        movePointer (display, window(), script.rest.x, script.rest.y);
        settle (100);
    };
    movePointer (display, window(), script.rest.x, script.rest.y);
    settle (300);

    // An empty WAV dropped on the roll: the card says it cannot be scanned, and Scan refuses it
    // with the reason (a banner) instead of adding a layer that never shows anything.
    const auto emptyScan = pixels (script.cardScan);
    const auto emptyFile = home.get().getChildFile ("empty.wav");
    ASSERT_TRUE (emptyFile.create());
    std::string droppedEmpty;
    ASSERT_TRUE (dropFile (display, window(), script.dropPoint.x, script.dropPoint.y, emptyFile, droppedEmpty)) << droppedEmpty;
    ASSERT_TRUE (changes (script.cardScan, emptyScan, 30)) << "the Scan Audio card never opened for the empty file";
    screenshot (display, window(), "scan-window-empty-card");
    const auto emptyCard = pixels (script.cardScan);
    click (script.cardScan);
    ASSERT_TRUE (changes (script.cardScan, emptyCard, 30)) << "the card stayed after Scan";
    screenshot (display, window(), "scan-window-empty-refused");
    ASSERT_TRUE (eventually ([&] { return pixels (script.cardScan) == emptyScan; }, std::chrono::seconds (20)))
        << "the refusal's banner never went";

    // The file dropped on the roll opens the card.
    std::array<std::vector<unsigned long>, 3> emptySpots;
    for (size_t i = 0; i < emptySpots.size(); ++i)
        emptySpots[i] = pixels (script.noteSpots[i]);
    std::string dropped;
    ASSERT_TRUE (dropFile (display, window(), script.dropPoint.x, script.dropPoint.y, recording, dropped)) << dropped;
    ASSERT_TRUE (changes (script.cardScan, emptyScan, 30)) << "the Scan Audio card never opened";
    screenshot (display, window(), "scan-window-card");

    // Scan: the card goes and the recording's spectrogram shows where its notes lie.
    const auto cardScan = pixels (script.cardScan);
    click (script.cardScan);
    ASSERT_TRUE (changes (script.cardScan, cardScan, 30)) << "the card stayed after Scan";
    // The last note's picture shows only once the analysis has reached the end of the file.
    ASSERT_TRUE (everyNote ([&] (size_t i) { const auto now = pixels (script.noteSpots[i]); return ! now.empty() && now != emptySpots[i]; }))
        << "the spectrogram did not show all three notes";
    screenshot (display, window(), "scan-window-layer");

    // EXTRACT, CLASSIC, "Extract (classic)": notes straight into the sketch.
    auto button = pixels (script.firstButton);
    click (script.extractTab);
    ASSERT_TRUE (changes (script.firstButton, button, 30)) << "the EXTRACT tab never showed";
    button = pixels (script.firstButton);
    click (script.classicEngine);
    ASSERT_TRUE (changes (script.firstButton, button, 30)) << "the button never read Extract (classic)";
    for (size_t i = 0; i < script.noteSpots.size(); ++i)
        ASSERT_LT (greenIn (script.noteSpots[i]), 8) << "note " << i << " before any extraction";
    click (script.firstButton);
    ASSERT_TRUE (everyNote ([&] (size_t i) { return greenIn (script.noteSpots[i]) >= 20; }))
        << "the classic extractor did not put a note on each of the three";
    screenshot (display, window(), "scan-window-classic");

    // NATIVE, Analyze, then Accept once the preview's notes are counted on it.
    button = pixels (script.firstButton);
    click (script.nativeEngine);
    ASSERT_TRUE (changes (script.firstButton, button, 30)) << "the button never read Analyze";
    const auto accept = pixels (script.acceptButton);
    click (script.firstButton);
    ASSERT_TRUE (changes (script.acceptButton, accept, 60)) << "Analyze previewed nothing";
    ASSERT_TRUE (settled (script.acceptButton));
    const auto ready = pixels (script.acceptButton);
    click (script.acceptButton);
    ASSERT_TRUE (changes (script.acceptButton, ready, 30)) << "Accept took nothing";
    screenshot (display, window(), "scan-window-accepted");

    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app.running(); }, std::chrono::seconds (30)));
    XSetErrorHandler (previousHandler);

    std::string why;
    const auto saved = savedMainNotes (home.get(), why);
    ASSERT_NE (saved, nullptr) << why;
    // Each note of the recording once from each extractor, on its pitch and near its beat.
    juce::String found;
    for (const auto& n : *saved)
        found << n.noteNumber << " at " << juce::String (n.startBeat, 2) << ", ";
    for (size_t i = 0; i < 3; ++i)
    {
        const int pitch = script.pitch + melodySteps[i];
        const auto onIt = std::count_if (saved->begin(), saved->end(), [&] (const auto& n) {
            return n.noteNumber == pitch && std::abs (n.startBeat - (double) i) < 0.35;
        });
        EXPECT_GE (onIt, 2) << "pitch " << pitch << " at beat " << i << "; saved: " << found;
    }
    const auto offTheMelody = std::count_if (saved->begin(), saved->end(), [&] (const auto& n) {
        return std::none_of (std::begin (melodySteps), std::end (melodySteps), [&] (int step) { return n.noteNumber == script.pitch + step; });
    });
    EXPECT_EQ (offTheMelody, 0) << "notes on pitches the recording does not hold; saved: " << found;
}
