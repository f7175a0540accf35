#pragma once

#include "windows/oscilloscope/ScopeRings.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace glimmerkey::windows
{
/** The Wave view of a visualizer panel: the plug-in's output, channel 0, as a waveform whose
    window follows the pitch of a note (Follow, MIDI: triggered on a rising crossing and kept a
    whole number of periods after the last trigger, so a steady tone stands still), the host's beat
    grid (Snap) or simply the newest 4,096 samples (Free). */
struct WaveView
{
    enum class Mode
    {
        follow,
        midi,
        snap,
        free
    };

    Mode mode = Mode::follow;
    bool followTop = false;
    float followedHz = 0.0f;
    int lockedNoteId = -1, lockedNoteNumber = -1;
    float lockedHz = 0.0f;
    float midiHz = 0.0f;
    bool learning = false;
    int snapIndex = 2;

    /** Window start (absolute sample, with its fraction) and length in samples. */
    double windowStart = 0.0;
    double windowLength = 4096.0;
    int sweepMarker = -1;
    std::int64_t lastTrigger = -1;
    int lastPeriod = 0;
    std::vector<float> smoothing;
    int frameCounter = 0, drawnFrame = -1;
    float levelRms = 0.0f;

    juce::Image image;
    juce::uint32 imageBackground = 0;

    WaveView();

    static const char* snapLabel (int index) noexcept;
    static double snapBeats (int index) noexcept;

    /** The frequency the window locks to: Follow's followed one, MIDI's (or its lock-time Hz),
        none for Snap and Free. */
    float lockedFrequency() const noexcept;

    /** What one tick needs besides the rings. */
    struct Tick
    {
        double sampleRate = 44100.0, tempo = 120.0;
        float lowestHz = 0.0f, highestHz = 0.0f;
        bool transportPlaying = false;
        double blockStartBeat = 0.0;
        int blockStartIndex = 0;
    };

    /** The wave step: the followed frequency, the window and its start, the level. Returns whether
        the panel must repaint (not yet quiet, or Snap while the transport plays). */
    bool step (const ScopeRings& rings, const Tick& tick);

    /** The trigger search for period `h` at frequency `f`: sets the window start. */
    void triggerSearch (const ScopeRings& rings, double f, int h, double sampleRate);

    /** The trace colour by level: the accent towards amber up to RMS 0.25, then amber towards red. */
    static juce::Colour levelColour (float rms, juce::Colour accent);

    /** The trace of the window as a path in the area (x, y, w, h). */
    juce::Path tracePath (const ScopeRings& rings, juce::Rectangle<float> area) const;
    /** Draws the view into `area` through its persistence image; `background` transparent in the
        compact panel. */
    void draw (juce::Graphics& g, const ScopeRings& rings, juce::Rectangle<int> area, juce::Colour background, juce::Colour trace,
               float displayScale, bool fullPanel);

    /** The footer's information row: left by mode, right the level in dB. */
    juce::String infoLeft() const;
    juce::String infoRight() const;
};
} // namespace glimmerkey::windows
