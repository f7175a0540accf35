#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
/** How the lanes' add-lane picker is shown (a folder state): left empty, asynchronously over the
    roll as usual; a test that drives the roll off screen catches it here. */
struct LaneMenuPresenter
{
    std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)> present;
};
} // namespace glimmerkey::pianoroll
