#pragma once

#include "views/synth/SynthViewState.h"

#include <functional>
#include <optional>

/** The floating synth window follows its editor's size: a difference of more than 4 px resizes
    the window, but more than 20 follows in one second mean the window's size rule and the
    plug-in's disagree, so following pauses for 2 s (one STORM line per pause). Pure: the caller
    passes the clock and a log sink. */
namespace size_follow
{
struct Sizes
{
    int editorWidth = 0, editorHeight = 0;
    int hostWidth = 0, hostHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    int toolbarHeight = 32, minWindowWidth = 220;
};

/** A new detach: fresh budget and counters. */
void startDetach (SizeFollowState& state);

/** The window size to set now, or nothing (within the dead band, or paused). */
std::optional<juce::Point<int>> follow (SizeFollowState& state, const Sizes& sizes, std::uint32_t nowMs,
                                        const std::function<void (const juce::String&)>& log);
} // namespace size_follow
