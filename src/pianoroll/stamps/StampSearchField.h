#pragma once

#include "pianoroll/stamps/StampPanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The Patterns tab's search field ("stampSearch"), a child of the roll while the tab shows. */
struct StampSearchFieldState
{
    std::unique_ptr<juce::TextEditor> field;
};

/** Makes, places or removes the search field to match the panel as laid out. */
void syncStampSearchField (const RollContext& context, const StampPanelLayout& panel);
} // namespace glimmerkey::pianoroll
