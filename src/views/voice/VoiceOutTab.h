#pragma once

#include <array>
#include <functional>
#include <utility>

#include "views/voice/VoiceTabParts.h"

namespace glimmerkey::views
{
/** One of OUT's three capture cells: the stream's name small at the top and its state word
    ("Off", "Monitor", "Record", "Both") under it, on an accent card while the stream does
    anything. Its button text says both, for screen readers and tests. */
class CaptureCell : public juce::Button
{
public:
    CaptureCell() : juce::Button ({}) {}
    void show (const juce::String& name, const juce::String& word, bool active);
    juce::String streamName, stateWord;
    float scale = 1.0f;
    /** The skin the active card lights in, read at each paint so a skin change shows at once
        (unset until the tab is built: no accent). */
    const prefs::ThemeStore* themes = nullptr;

protected:
    void paintButton (juce::Graphics&, bool hovered, bool down) override;
};

/** OUT: how the voice leaves as MIDI and what a take keeps: output mode, note switching,
    velocity, transposition, live trace, polish, the spectrogram overlay and print detail. */
class VoiceOutTab : public VoiceTab
{
public:
    void build (VoiceTabBuild& b) override;
    std::vector<VoicePanelRow> rows() override;
    /** Taller while the plain-note rows show. */
    int neededHeight() override;
    std::vector<juce::Component*> controls() override;

    /** Beats of "Timing" item id 1..25 (1 is free, 0 beats). */
    static double timingBeats (int id);
    /** The first item whose beats match (within 1e-6), else 1. */
    static int timingId (double beats);
    /** Print detail item id 1..4 <-> milliseconds between printed points. */
    static int spacingMs (int id);
    static int spacingId (int ms);
    /** A stream's capture state after a click: Off -> Monitor -> Record -> Both -> Off, as the
        pair (record, monitor). */
    static std::pair<bool, bool> nextCapture (bool record, bool monitor);
    static juce::String captureText (bool record, bool monitor);
    /** Steps capture cell `stream` (0 notes, 1 expression, 2 trigger hits). */
    void stepCapture (int stream);
    /** Sets the three cells from the window state (after a menu or another writer changed it). */
    void refreshCaptureCells();
    std::array<CaptureCell, 3> captureCells;
    void outputModeChanged();
    /** The panel lays itself out again for the tab's new height (plain notes add rows). */
    std::function<void()> onLayoutChange;
    /** A capture cell changed what the voice sends live: the engine's mutes follow at once. */
    std::function<void()> onCaptureChange;

    juce::Label octaveCaption, semitoneCaption, switchCaption, timingCaption, velocityCaption, detailCaption;
    juce::Slider octave, semitones, switchAt;
    juce::ComboBox outputMode, timing, velocity, printDetail;
    juce::ToggleButton legato, liveTrace, polish, scanOverlay, cc14;

private:
    VoicePanelContext* ctx = nullptr;
};
} // namespace glimmerkey::views
