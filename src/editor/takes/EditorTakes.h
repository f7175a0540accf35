#pragma once

#include "editor/takes/CCTakeRecorder.h"
#include "editor/takes/TakeAudioOverlay.h"
#include "editor/takes/VoiceTakeGate.h"
#include "editor/takes/VoiceTraceFeed.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::editor
{
struct EditorContext;
struct TickContext;

/** The window's side of recording: starts and stops voice takes with the transport, watches the
    recorder's counters, collects controller takes into the CC lanes (a lane learns its
    controller in the roll, from its lane menu). The recorded notes themselves go into the sketch through the processor's drain,
    which runs with or without a window. Message thread. */
class EditorTakes
{
public:
    explicit EditorTakes (EditorContext& ctx);
    ~EditorTakes();

    /** Tick: the voice take's start, stop and stall guard. */
    void voiceTake (TickContext& tick);
    /** Tick: the recorder's toasts and trace line, and the controller take. */
    void recorded (TickContext& tick);
    /** The window closes: a stopped take still waiting for its last frames is printed now (after
        a short wait for them), so its notes are in the sketch the processor keeps. A take the
        ticks have not ended yet is ended first (in the stand-alone app, where the window closes
        as the app quits, always; in a host, once its transport stopped). */
    void windowClosing();

    CCTakeRecorder& controllerTake();
    /** What the take's frame callback hands the roll's live voice trace. */
    VoiceTraceFeed& traceFeed() noexcept { return *trace; }
    /** The same feed for a frame callback that may outlive the window (the live voice input's). */
    std::shared_ptr<VoiceTraceFeed> sharedTraceFeed() const noexcept { return trace; }

private:
    void startVoiceTake (double position);
    void stopVoiceTake (std::uint32_t nowMs);
    /** Prints the stopped take once the analysis has framed all it heard before the stop (or,
        with `now`, or once it took too long, with what it has). */
    void printWhenHeard (std::uint32_t nowMs, bool now);
    /** A finished take with "record notes" on: its frames become notes of the main sequence at
        the beat the take started, in one undo step. */
    void printVoiceTake();
    void feedVoiceTrace();
    int traceLaneController() const;

    EditorContext& ctx;
    VoiceTakeGate gate;
    TakeAudioOverlay overlay;
    std::unique_ptr<CCTakeRecorder> ccTake;
    /** Shared with the frame callback, which may outlive the window while a take runs. */
    std::shared_ptr<VoiceTraceFeed> trace = std::make_shared<VoiceTraceFeed>();
    std::vector<pianoroll::VoiceTracePoint> traceScratch;
    /** A stopped take with "record notes" on that is not printed yet, and when it stopped. */
    bool printPending = false;
    std::uint32_t stoppedAtMs = 0;
};
} // namespace glimmerkey::editor
