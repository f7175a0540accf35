#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

namespace glimmerkey::uikit
{
/** Whether a frame may paint at all. JUCE's renderer takes the scratch of every fill (edge tables,
    gradient tables, a see-through layer's image) with an unchecked malloc, and one it cannot have
    is written through and ends the app. So whatever paints asks first for the address space its
    frame may need, and near the limit paints a plain stand-in that needs next to nothing (or
    nothing at all), and is painted again a little later, when the memory may be back. Asking at
    once would repaint in a loop that keeps the machine as full as it is.

    One probe serves every frame; each asks for its own size: the window's renderer for its whole
    frame (roomForAWindowFrame), the roll and the playlist for their own, larger ones. The largest
    any of them asks is what work that fills the address space leaves free
    (platform::addressSpaceLeftBesidePaints), so that the frame after an edit still paints. */
namespace frameRoom
{
/** The room a window frame needs over `image` (the window's backing image, in pixels) when the
    area `clip` of it is painted: a new image as big (JUCE makes the window's image anew, unchecked,
    when it grows or has rested a few seconds, before any of our code runs), a see-through layer
    as big as the clip, and the edge tables of a stroke and of the clip it is cut to, each a
    few hundred bytes for every line of the clip. */
std::size_t roomForAWindowFrame (juce::Rectangle<int> image, juce::Rectangle<int> clip) noexcept;
/** The room the plain out-of-memory frame needs: its background fills the clip's rectangles with
    no table, and its two lines of words are some seventy glyphs of small tables. What counts is
    the C library's heap: unable to grow in place near the limit, it maps at least a megabyte at
    a time; twice that. */
constexpr std::size_t roomForAPlainFrame = std::size_t { 2 } << 20;
/** How long a refused frame waits before it is painted again. */
constexpr int retryAfterMs = 500;

/** Whether `bytes` of address space are free now (or, while a test says so, fit what it left).
    The paints keep the largest room asked from work that fills the address space. */
bool roomLeftFor (std::size_t bytes) noexcept;
/** A test stands for a machine near its limit: every probe answers as if only `bytes` were free
    (0: the probe asks the system again). Between two frames' sizes, it refuses the larger only. */
void leaveOnlyForTesting (std::size_t bytes) noexcept;

/** Keeps free, beside work that fills the address space, the room of a window frame as big as
    the largest display (in its pixels): no window of the app paints a larger frame. Asked on the
    message thread (the displays are read there), at every window frame, so a display that
    changes is followed. */
void keepRoomForTheScreen() noexcept;

/** Told, on the message thread, of each window frame refused for want of room while it is made:
    none of the window's components paints then, so a view that says why in its own words (the
    roll's warning) says it here. */
class RefusedFrameListener
{
public:
    virtual ~RefusedFrameListener() = default;
    virtual void windowFrameRefused() = 0;
};
void addRefusedFrameListener (RefusedFrameListener& listener);
void removeRefusedFrameListener (RefusedFrameListener& listener);
/** A window frame was refused: tells the listeners and asks every window for a frame later. */
void windowFrameRefused() noexcept;

/** Asks `component` to paint again after retryAfterMs (nothing once it is gone). */
void repaintLater (juce::Component& component) noexcept;
/** Asks every window on the desktop to paint again after retryAfterMs; one such ask is pending at
    a time, however many frames were refused meanwhile. */
void repaintWindowsLater() noexcept;
} // namespace frameRoom
} // namespace glimmerkey::uikit
