#pragma once

#include "pianoroll/stamps/StampPattern.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;

/** "Save as Pattern": the selection captured as a pattern, waiting for a name and tags. Kept in
    the folder states. */
struct SaveStampDialogState
{
    bool open = false;
    juce::String pendingName;
    juce::StringArray pendingTags;
    Stamp pending;
    std::unique_ptr<juce::TextEditor> nameEditor;
};

/** A tag chip of the dialog (the last one is "+ Add", value -1). */
struct SaveStampChip
{
    juce::String text;
    int value;
    bool selected;
    juce::Rectangle<float> bounds;
};

/** The dialog's panel in a roll of that size. */
juce::Rectangle<float> saveStampPanel (float rollWidth, float rollHeight) noexcept;
/** The tag chips as painted (and hit): each measured in the font it is drawn in. */
std::vector<SaveStampChip> saveStampChips (const SaveStampDialogState& dialog, juce::Rectangle<float> panel);

bool saveStampDialogOpen (const RollContext& context);
/** Captures the selected notes and opens the dialog; false when no note is selected. */
bool showSaveStampDialog (const RollContext& context);
void closeSaveStampDialog (const RollContext& context);
/** Names the pending pattern (an empty name becomes "Pattern N"), saves it and, with the Stamp
    tool, chooses it on the Patterns tab. A failed write keeps the dialog open and says so. */
void saveStampDialogSave (const RollContext& context);
/** Every press while the dialog is open; always taken then. */
bool saveStampDialogPress (const RollContext& context, const RollPress& press);
/** While the dialog is open (with any tool but the Point tool) it owns the pointer's cursor: the
    text beam over the tags field, the hand over its chips and buttons, the arrow elsewhere. */
bool saveStampDialogHover (const RollContext& context, const RollPress& move);
/** The "Add Tag" prompt's answer: on OK (1) the text, trimmed, joins the pattern's tags as typed
    unless it is blank. */
void answerAddTag (const RollContext& context, int result, const juce::String& text);
void paintSaveStampDialog (const RollPaintContext& paint, SaveStampDialogState& dialog);
} // namespace glimmerkey::pianoroll
