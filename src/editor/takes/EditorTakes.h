#pragma once

#include "editor/takes/CCTakeRecorder.h"
#include "editor/takes/TakeAudioOverlay.h"
#include "editor/takes/VoiceTakeGate.h"
#include "editor/takes/VoiceTraceFeed.h"

#include <memory>
#include <vector>

namespace glimmerkey::editor
{
struct EditorContext;
struct TickContext;

/** The window's side of recording: starts and stops voice takes with the transport, watches the
    recorder's counters and collects controller takes into the CC lanes (a lane that waits to
    learn its controller is the roll's own: its timer hears the processor's input). The recorded notes themselves go into the sketch through the processor's drain,
    which runs with or without a window. Message thread. */
class EditorTakes
{
public:
    explicit EditorTakes (EditorContext& ctx);
    ~EditorTakes();

    /** Tick: the voice take's start, stop and stall guard (not under the stand-alone wrapper). */
    void voiceTake (TickContext& tick);
    /** Tick: the recorder's toasts and trace line and the controller take. */
    void recorded (TickContext& tick);

    CCTakeRecorder& controllerTake();
    /** What the take's frame callback hands the roll's live voice trace. */
    VoiceTraceFeed& traceFeed() noexcept { return *trace; }
    /** The same feed for a frame callback that may outlive the window (the live voice input's). */
    std::shared_ptr<VoiceTraceFeed> sharedTraceFeed() const noexcept { return trace; }

private:
    void startVoiceTake (double position);
    void stopVoiceTake();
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
};
} // namespace glimmerkey::editor
