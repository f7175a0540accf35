/*
 * Wires a window to a scripted engine and to plain fields that a test sets or reads. The window's
 * callbacks and clock point back into those fields, so a test changes now, tempo or markerBeat and
 * then looks at the recorded calls.
 */
#pragma once

#include "windows/support/FakeVideoBackend.h"
#include "windows/video/window/VideoWindow.h"
#include "windows/video/window/VideoWindowContent.h"

#include <memory>
#include <string>
#include <vector>

namespace glimmerkey::test
{
/** A video window over a fake engine, with owner callbacks that record what the window asks, a
    clock the test sets and a tempo it chooses. Not on the desktop. */
struct VideoWindowBench
{
    explicit VideoWindowBench (windows::VideoLink link = {}, bool withCallbacks = true)
    {
        windows::VideoWindow::Callbacks cb;
        if (withCallbacks)
        {
            // The lambdas capture this, so a bench must stay at the address where it was built.
            cb.rollMarkerBeat = [this] { return markerBeat; };
            cb.tempo = [this] { return tempo; };
            cb.setRollMarker = [this] (double beat) { markerMoves.push_back (beat); };
            cb.onLinkChanged = [this] { ++linkChanges; };
            cb.onClose = [this] { ++closes; };
            cb.environment = [] { return juce::StringArray { "env one", "env two" }; };
            cb.notify = [this] (const std::string& text) { notices.push_back (text); };
        }
        window = std::make_unique<windows::VideoWindow> (link, cb, FakeVideoBackend::factory (script));
        window->secondsNow = [this] { return now; };
        window->setSize (720, 560);
    }

    windows::VideoWindow::Content& content() { return window->content(); }
    windows::VideoPlayer& player() { return content().player; }
    // Valid only while script->current points to an engine.
    FakeVideoBackend& engine() { return *script->current; }

    std::shared_ptr<FakeVideoBackend::Script> script = std::make_shared<FakeVideoBackend::Script>();
    double now = 100.0, tempo = 120.0, markerBeat = 0.0;
    std::vector<double> markerMoves;
    std::vector<std::string> notices;
    int linkChanges = 0, closes = 0;
    // Declared last so that it is destroyed first, while the fields its callbacks use still exist.
    std::unique_ptr<windows::VideoWindow> window;
};
} // namespace glimmerkey::test
