#pragma once

#include "editor/playhead/PlayHeadMath.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::editor
{
struct EditorContext;
struct TickContext;

/** The editor's play head: every tick it decides whether something plays and where, places the
    roll's play head (smoothed between ticks, extrapolated on every vertical blank while playing),
    drives the playlist's play head and the play button, and repaints only the stripes that the
    play head and the host's cursor cross. */
class PlayHeadFollower
{
public:
    explicit PlayHeadFollower (EditorContext& context);
    ~PlayHeadFollower();

    /** The timer's play-head step (position, roll, vertical blank, playlist, play button). */
    void follow (TickContext& tick);
    /** The timer's stripe step (the roll's play-head stripes and the host cursor line). */
    void repaintStripes (TickContext& tick);

    /** The transports as the processor reports them now. */
    TransportSnapshot snapshot() const;
    bool isPlaying() const noexcept { return playing; }
    double position() const noexcept { return lastPosition; }
    bool hasVBlankAttachment() const noexcept { return vblank != nullptr; }

private:
    void onVBlank();
    void placeRollPlayHead (double position, double nowSeconds);
    void followPlaylist();
    /** The window's playlist mode and focus to the processor, which then chooses what plays. */
    void publishPlaylistMode();
    /** DAW-marker mode: the stripes of the cue slots' own play heads, `margin` px each side. */
    void repaintCueStripes (int margin);

    /** The cue slots that play from the MIDI input, each with its own play head. */
    static constexpr int markerSlots = 8;

    EditorContext& ctx;
    std::unique_ptr<juce::VBlankAttachment> vblank;
    bool playing = false;
    double lastPosition = 0.0;
};
} // namespace glimmerkey::editor
