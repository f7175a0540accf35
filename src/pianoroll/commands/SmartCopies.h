#pragma once

#include "uikit/ConfirmDialog.h"

#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;

/** The smart copies' own state: the unlink question while it is shown. */
struct SmartCopiesState
{
    std::unique_ptr<uikit::ConfirmDialog> unlinkPrompt;
};

/** Presses that deal with smart copies (notes linked through a shared group): a plain press on a
    link badge asks whether to unlink, and a Shift+right press on a note makes a linked duplicate
    of it and moves the duplicate. */
namespace smartcopies
{
/** A plain left press on a link badge: asks "Unlink Smart Copies" for the badge's note, or for
    the whole selection when the badge's note is selected. True when a badge took the press. */
bool pressBadge (const RollContext& context, const RollPress& press);

/** A Shift+right press on a note (not with the Highlight Select modifier): the note joins a group
    (keeping its own), a copy in the same group is made on top of it and becomes the only selected
    note, and dragging moves the copy. Making and moving the copy is one undo step. */
bool pressLinkedDuplicate (const RollContext& context, const RollPress& press);

/** Frees the notes from their groups as one undo step; a group left with one member is no group,
    so that note goes free too. Notes that are gone are skipped. False when nothing changed. */
bool unlink (const RollContext& context, const std::vector<int>& ids);

/** The question's message for `count` notes. */
juce::String unlinkMessage (int count);

/** Binds the "smartCopies" grid slot. */
void registerSmartCopies (RollRegistries& registries);
} // namespace smartcopies
} // namespace glimmerkey::pianoroll
