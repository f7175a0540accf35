#pragma once

#include "pianoroll/stamps/StampPanelLayout.h"

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
class StampLibrary;

/** A press on the Patterns tab: the search row, the tag chips, a card (left: choose it; right: its
    menu), "Open Folder" and "Rescan". */
bool pressPatternList (const RollContext& context, const RollPress& press, const StampPanelLayout& panel,
                       const StampPanelItem& item);

/** The answers of the card menu's prompts, applied to the pattern at `index` of the library; false
    when nothing changed (a blank name, an index no longer in the library, a factory pattern) or when
    the pattern's file could not be rewritten (`error` says so; the change is undone). */
bool renamePattern (StampLibrary& library, int index, const juce::String& text, juce::String& error);
bool retagPattern (StampLibrary& library, int index, const juce::String& text, juce::String& error);

/** The card menu's answer: 1 rename, 2 edit tags (both ask first), 3 delete at once. */
void runPatternMenu (const RollContext& context, int index, int chosen);
} // namespace glimmerkey::pianoroll
