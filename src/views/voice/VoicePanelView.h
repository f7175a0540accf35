#pragma once

#include "views/voice/cards/WaveformPaint.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace glimmerkey::views
{
/** The voice panel's own view state: what a new panel starts afresh (tab, meters, histories,
    transient texts). Settings live in the engine, the recorder and the window's voice state. */
struct VoicePanelView
{
    VoicePanelView() { target.fill (-1); }

    static constexpr int spectrumBandCount = 40;
    static std::array<float, spectrumBandCount> filledBands (float v)
    {
        std::array<float, spectrumBandCount> a {};
        a.fill (v);
        return a;
    }

    static constexpr int pitchColumns = 512;
    static constexpr int spectrumBands = spectrumBandCount;

    int activeTab = 1;
    bool fileMode = false;
    /** The pointer is over, or dragging, the grip under the cards: its line and squares light up. */
    bool gripActive = false;
    /** The card divider under the pointer and the one being dragged (0, 1; -1 none). */
    int dividerHover = -1, dividerDrag = -1;
    float layoutScale = 1.0f;

    // Meter (timer ticks at 30 per second)
    float level = 0.0f;       ///< linear input peak this tick
    float levelHold = 0.0f;   ///< held peak, decays x0.96 after 45 ticks
    int holdTicks = 0;
    int clipTicks = 0;        ///< the clip light stays 60 ticks
    /** The recorder's count of input samples at the last tick, and the ticks since it last moved:
        a level with no input behind it is only the last block's, held. */
    int64_t inputSamplesSeen = 0;
    int ticksWithoutInput = 1000;
    bool inputArriving() const noexcept { return ticksWithoutInput < 3; }
    /** The meter's gate handle being dragged (1 gate on, 2 gate off, 0 none) and the pointer over
        the meter (far away when elsewhere), so a handle lights when it can be taken. */
    int draggedThreshold = 0;
    juce::Point<int> meterPointer { -1000, -1000 };

    // Gain advice (INPUT)
    int gainAdviceTicks = 0;
    float gainAdviceCutDb = 0.0f;
    juce::String adviceText;

    // Histories for the cards (sized once; the timer only overwrites)
    std::vector<float> wave;                      ///< newest input (0.35 s), for the waveforms
    /** The engine's latest gate events, the sample clock at the newest input sample and whether a
        note sounds now: what the waveforms mark and shade. */
    std::array<waveform::GateEvent, 64> gateEvents {};
    int gateEventCount = 0;
    int64_t waveNow = 0;
    bool gateOpenNow = false;
    std::array<float, pitchColumns> pitch {};     ///< MIDI pitch per analysis frame, 0 = unvoiced
    std::array<int, pitchColumns> target {};      ///< the engine's note per frame, -1 none
    std::array<float, pitchColumns> inputPitch {}; ///< the sung pitch before correction, shifted like the notes
    int traceRead = 0;                            ///< the engine trace's count the rings hold up to
    float currentPitch = 0.0f;                    ///< the pitch now (played, else sung; 0 none), for the wheel and the card
    /** The pitch card roll's centre (semitones), -1 until the first voiced pitch. */
    float cardRollCentre = -1.0f;
    int pitchWrite = 0;
    std::array<float, spectrumBands> spectrum {}; ///< smoothed band levels in dB (they ramp up from 0)
    /** The bands' levels in dB at the last step, unsmoothed: what the bars show. */
    std::array<float, spectrumBands> spectrumNow = filledBands (-70.0f);
    float needleCents = 0.0f;
    /** The card views: the audio card shows the spectrum instead of the waveform, the pitch card
        the wheel (where in the octave) instead of the roll (how pitch moves over time). */
    bool audioSpectrum = false, pitchWheel = false;
    /** The spectrum band under the pointer (0..39), -1 none. */
    int hoverSpectrumBand = -1;
    /** The wheel needle's eased position in pitch classes 0..12, -1 before the first pitch. */
    float wheelNeedle = -1.0f;

    juce::String delayText, delayTooltip;         ///< the latency breakdown line and its sources
    bool delayWarning = false;                    ///< a buffer leg above 12 ms
    int delayTooltipTick = 0;
    // Where the voice comes from, refreshed each tick
    bool busLive = false, sideChainActive = false, sendActive = false, dawInputConnected = false;
    bool busSecondReader = false, busRateMismatch = false, busVersionMismatch = false;
    double sendSampleRate = 0.0;
    uint64_t lastBusCount = 0;
    int busStillTicks = 0, lastConflicts = 0, lastFeedCounter = -1;
    juce::String status;                          ///< the status line
    juce::Colour statusColour { 0xff475569 };
    juce::String fileName;                        ///< the loaded audio file, empty when none
    juce::String fileLabel;                       ///< "0:12.4 / 1:05.3  name"
    double fileViewStart = 0.0, fileViewEnd = 1.0; ///< the drop zone's view of the file, fractions
    double peaksStart = -1.0, peaksEnd = -1.0;    ///< the view the peaks were read for
    double loopStartFraction = 0.0;               ///< where a right-drag loop began
    juce::Range<double> fileLoop;                 ///< the loop, as fractions of the file (empty: none)
    std::vector<float> filePeaks;                 ///< the drop zone's overview
    int ticks = 0;
    /** The skin's accent the panel is painted in. */
    juce::Colour accent;
};
} // namespace glimmerkey::views
