/*
 * Builds popup menus with fixed item ids and carries out the id that comes back. The choice
 * arrives later through a callback, so the apply functions look their target up again by id and
 * repeat the checks that enabled an item. Edits are marked with setChanged before the owner's
 * callbacks run, and a repaint comes last.
 */
#include "editor/playlist/PlaylistMenus.h"

#include "editor/playlist/PlaylistContext.h"
#include "editor/playlist/PlaylistHitLayout.h"
#include "editor/playlist/PlaylistRename.h"
#include "model/Arrangement.h"
#include "model/NoteSequence.h"

#include <algorithm>

namespace glimmerkey::editor::playlist
{
namespace
{
// Counts over all tracks: zero is needed to delete a pattern, and more than one to make a clip
// unique.
int clipsUsing (const model::Arrangement& arrangement, int patternId)
{
    int count = 0;
    for (const auto& track : arrangement.tracks())
        for (const auto& clip : track.clips)
            count += clip.patternId == patternId ? 1 : 0;
    return count;
}

/** A new pattern named "<name> copy" holding copies of the source's notes (new ids) and sharing its
    sketch states; the lanes are copied too when asked. */
model::ArrangementPattern& copyPattern (model::Arrangement& arrangement, int sourceId, bool withLanesAndColour)
{
    // addPattern may move the pattern list: the source is looked up again afterwards.
    const auto name = arrangement.findPattern (sourceId)->name + " copy";
    // The lookup is dereferenced unchecked, so callers must first make sure that sourceId exists;
    // both menu handlers do.
    const double length = arrangement.findPattern (sourceId)->length;
    auto& copy = arrangement.addPattern (name, length);
    auto& source = *arrangement.findPattern (sourceId);
    if (withLanesAndColour)
        copy.colour = source.colour;
    // If either pattern has no sequence, the copy gets just the name, the length and, when asked,
    // the colour.
    if (source.sequence() != nullptr && copy.sequence() != nullptr)
    {
        auto& from = *source.sequence();
        auto& to = *copy.sequence();
        to.setNotesWithNewIds (from.copyNotes());
        if (withLanesAndColour)
            to.setCCLanes (from.copyCCLanes());
        to.shareStatesFrom (from);
    }
    return copy;
}
} // namespace

//==============================================================================
juce::PopupMenu PlaylistMenus::newPatternMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "New Pattern");
    menu.addItem (2, "New Trigger Pattern");
    return menu;
}

void PlaylistMenus::applyNewPattern (PlaylistContext& ctx, int result)
{
    auto* arrangement = ctx.arrangement;
    // Results other than the two items, a dismissed menu included, change nothing.
    if (arrangement == nullptr || (result != 1 && result != 2))
        return;
    auto& pattern = arrangement->addPattern (result == 1 ? juce::String() : juce::String ("Triggers"), 4.0);
    pattern.triggerPattern = result == 2;
    // Taken by value, so the callbacks below do not depend on the reference staying valid.
    const int id = pattern.id;
    arrangement->setChanged();
    ctx.callbacks.openPattern (id);
    ctx.callbacks.patternsChanged();
    ctx.view.repaint();
}

//==============================================================================
bool PlaylistMenus::canDeletePattern (PlaylistContext& ctx, int patternId)
{
    const auto* arrangement = ctx.arrangement;
    if (arrangement == nullptr || arrangement->patterns().size() < 2)
        return false;
    const auto* pattern = arrangement->findPattern (patternId);
    return pattern != nullptr && pattern->ownsSequence() && clipsUsing (*arrangement, patternId) == 0
           && ctx.callbacks.shownPatternId() != patternId;
}

juce::PopupMenu PlaylistMenus::patternMenu (PlaylistContext& ctx, int patternId)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Open in Roll");
    menu.addItem (2, "Duplicate");
    menu.addItem (4, "Rename...");
    menu.addSeparator();
    // Delete stays listed but greyed out when it is refused; applyPatternMenu asks again before it
    // erases.
    menu.addItem (3, "Delete", canDeletePattern (ctx, patternId));
    return menu;
}

void PlaylistMenus::applyPatternMenu (PlaylistContext& ctx, int patternId, int result)
{
    auto* arrangement = ctx.arrangement;
    if (arrangement == nullptr)
        return;
    if (result == 4)
    {
        // The -1 stands for no clip. Nothing has changed yet, so this path skips the notifications
        // below.
        ctx.rename.begin (ctx, patternId, -1);
        return;
    }
    if (result == 1)
        ctx.callbacks.openPattern (patternId);
    else if (result == 2 && arrangement->findPattern (patternId) != nullptr)
    {
        // The false leaves colour and CC lanes out of the copy. Just the id is kept from the
        // returned reference.
        const int copyId = copyPattern (*arrangement, patternId, false).id;
        arrangement->setChanged();
        ctx.callbacks.openPattern (copyId);
    }
    else if (result == 3 && canDeletePattern (ctx, patternId))
    {
        auto& patterns = arrangement->patterns();
        const auto before = patterns.size();
        patterns.erase (std::remove_if (patterns.begin(), patterns.end(), [patternId] (const auto& p) { return p->id == patternId; }),
                        patterns.end());
        if (patterns.size() != before)
        {
            // Without this the arrangement would go on naming an erased pattern as armed; 0 means
            // none is armed.
            if (arrangement->armedPattern() == patternId)
                arrangement->setArmedPattern (0);
            arrangement->setChanged();
        }
    }
    // Reached for each result but rename, so the owner is also told after a dismissed menu or a
    // refused delete.
    ctx.callbacks.patternsChanged();
    ctx.view.repaint();
}

//==============================================================================
juce::PopupMenu PlaylistMenus::clipMenu (PlaylistContext& ctx, int clipId)
{
    juce::PopupMenu menu;
    auto* arrangement = ctx.arrangement;
    // A null arrangement and a clip that is gone both end as a null clip, and the caller gets an
    // empty menu.
    const auto found = arrangement != nullptr ? PlaylistHitLayout::findClip (*arrangement, clipId) : PlaylistHitLayout::FoundClip {};
    if (found.clip == nullptr)
        return menu;
    menu.addItem (1, "Open in Roll");
    menu.addItem (2, "Duplicate");
    // A clip that is the sole user of its pattern has nothing to separate from, so the item is
    // greyed out.
    menu.addItem (3, "Make Unique", clipsUsing (*arrangement, found.clip->patternId) > 1);
    menu.addItem (4, found.clip->muted ? "Unmute" : "Mute");
    menu.addItem (6, "Rename...");
    menu.addSeparator();
    menu.addItem (5, "Delete");
    return menu;
}

void PlaylistMenus::applyClipMenu (PlaylistContext& ctx, int clipId, int result)
{
    auto* arrangement = ctx.arrangement;
    if (arrangement == nullptr || result == 0)
        return;
    auto found = PlaylistHitLayout::findClip (*arrangement, clipId);
    if (found.clip == nullptr)
        return;
    if (result == 6)
    {
        ctx.rename.begin (ctx, -1, clipId);
        return;
    }

    // This reference holds just until the track's clips change; the cases that add or erase must
    // not use it afterwards.
    auto& clip = *found.clip;
    switch (result)
    {
        case 1:
            ctx.callbacks.openPattern (clip.patternId);
            break;
        case 2:
        {
            const auto source = clip; // addClip moves the track's clips
            // The copy starts where the source ends: a clip from beat 4 to beat 8 gets its copy at
            // beat 8. If addClip returns null, the selection stays as it was.
            if (auto* copy = arrangement->addClip (*found.track, source.patternId, source.end(), source.length))
            {
                copy->patternOffset = source.patternOffset;
                copy->loop = source.loop;
                copy->kind = source.kind;
                ctx.state.selectedClipId = copy->id;
            }
            break;
        }
        case 3:
            // Tested again because the pattern's other clips may have gone while the menu was
            // open. The lookup also meets what copyPattern requires.
            if (arrangement->findPattern (clip.patternId) != nullptr && clipsUsing (*arrangement, clip.patternId) > 1)
            {
                const int copyId = copyPattern (*arrangement, clip.patternId, true).id;
                // Just this clip is pointed at the copy, and the others keep the old pattern.
                // Using clip here relies on copyPattern adding a pattern and no clip.
                clip.patternId = copyId;
                ctx.callbacks.openPattern (copyId);
            }
            break;
        case 4:
            clip.muted = ! clip.muted;
            break;
        case 5:
        {
            auto& clips = found.track->clips;
            // The pointer's distance from the start of the storage gives the index: for the third
            // clip it is 2. Both found.clip and clip are invalid after the erase.
            clips.erase (clips.begin() + (found.clip - clips.data()));
            // Cleared so that the selection does not keep the id of the erased clip.
            ctx.state.selectedClipId = -1;
            break;
        }
        default:
            // Returns instead of breaking, so an unknown result does not mark the arrangement as
            // changed.
            return;
    }
    arrangement->setChanged();
    ctx.callbacks.arrangementChanged();
    ctx.view.repaint();
}
} // namespace glimmerkey::editor::playlist
