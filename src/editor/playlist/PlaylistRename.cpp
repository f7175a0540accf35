/*
 * Runs the inline rename of a pattern or a clip: a text editor is placed over the laid-out box,
 * and its text is written back to the arrangement when it closes. begin() stores the target's ids
 * in the shared view state, and end() reads them back to know what to rename. Return, Escape and
 * loss of focus all lead to end(), which takes the editor out of `field` first, so a nested or
 * repeated call returns at once. One field is open at a time, since begin() closes an earlier one.
 */
#include "editor/playlist/PlaylistRename.h"

#include "editor/playlist/PlaylistContext.h"
#include "editor/playlist/PlaylistHitLayout.h"
#include "model/Arrangement.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor::playlist
{
namespace
{
// The result points into `hits`, so it holds only until the next layout rebuilds that vector.
const juce::Rectangle<float>* boundsOf (const std::vector<RowHit>& hits, int patternId)
{
    for (const auto& hit : hits)
        if (hit.patternId == patternId)
            return &hit.bounds;
    return nullptr;
}

const juce::Rectangle<float>* boundsOf (const std::vector<ClipHit>& hits, int clipId)
{
    for (const auto& hit : hits)
        if (hit.clipId == clipId)
            return &hit.bounds;
    return nullptr;
}
} // namespace

PlaylistRename::~PlaylistRename()
{
    // The handlers capture this object and a context pointer. They are cleared before the editors
    // leave their parent, because the focus lost on removal would otherwise call end() on an
    // object being destroyed.
    for (auto* f : { field.get(), closed.get() })
        if (f != nullptr)
        {
            f->onFocusLost = nullptr;
            f->onReturnKey = nullptr;
            f->onEscapeKey = nullptr;
            if (auto* parent = f->getParentComponent())
                parent->removeChildComponent (f);
        }
}

void PlaylistRename::begin (PlaylistContext& ctx, int patternId, int clipId)
{
    auto* arrangement = ctx.arrangement;
    if (arrangement == nullptr)
        return;
    // An earlier field is dropped without applying its text, even when the new target turns out to
    // have no visible box and no field opens.
    end (ctx, false);
    // The boxes looked up below come from the last layout, so it is refreshed first to match the
    // current scroll, zoom and size.
    ctx.layOut();

    juce::String text;
    juce::Rectangle<float> box;
    if (patternId >= 0)
    {
        const auto* pattern = arrangement->findPattern (patternId);
        const auto* hit = boundsOf (ctx.state.patternRowHits, patternId);
        if (pattern == nullptr || hit == nullptr || hit->getWidth() <= 0.0f || hit->getHeight() <= 0.0f)
            return;
        text = pattern->name;
        // Insets the field and leaves 22 pixels free at the right end of the row: a row 120 wide
        // and 24 high gives a field 92 wide and 20 high. The outer max keeps a narrow row from
        // giving a negative width.
        box = { hit->getX() + 6.0f, hit->getY() + 2.0f, std::max (std::max (hit->getWidth() - 6.0f, 0.0f) - 22.0f, 0.0f),
                std::max (hit->getHeight() - 4.0f, 0.0f) };
    }
    else
    {
        const auto found = PlaylistHitLayout::findClip (*arrangement, clipId);
        const auto* hit = boundsOf (ctx.state.clipHits, clipId);
        if (found.clip == nullptr || hit == nullptr || hit->getWidth() <= 0.0f || hit->getHeight() <= 0.0f)
            return;
        text = found.clip->name;
        // A clip without a name of its own starts from its pattern's name.
        if (text.isEmpty())
            if (const auto* pattern = arrangement->findPattern (found.clip->patternId))
                text = pattern->name;
        // The field sits at the clip's top and is at most 20 high: a clip 60 high gets 20, one 18
        // high gets 14.
        box = { hit->getX() + 3.0f, hit->getY() + 2.0f, std::max (hit->getWidth() - 6.0f, 0.0f),
                std::max (std::min (20.0f, hit->getHeight() - 4.0f), 0.0f) };
    }

    // Set only once the target is known to exist and to have a visible box, so the early returns
    // leave no rename marked as running.
    ctx.state.renamingPatternId = patternId;
    ctx.state.renamingClipId = clipId;
    field = std::make_unique<juce::TextEditor> ("playlistRename");
    auto& f = *field;
    f.setMultiLine (false);
    f.setInputRestrictions (48);
    f.setFont (uikit::uiFontSemiBold (11.5f));
    f.setIndents (4, 2);
    const auto accent = themes.accent();
    f.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0d1117));
    f.setColour (juce::TextEditor::textColourId, juce::Colour (0xfff1f5f9));
    f.setColour (juce::TextEditor::outlineColourId, accent);
    f.setColour (juce::TextEditor::focusedOutlineColourId, accent);
    f.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff3b82f6));
    f.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    f.setText (text, false);
    f.selectAll();
    // The field lives inside the view, so the view outlives every call it makes; a context copy
    // is not safe to keep, but the view's members it points at are.
    auto* c = &ctx;
    f.onReturnKey = [this, c] { end (*c, true); };
    f.onFocusLost = [this, c] { end (*c, true); };
    f.onEscapeKey = [this, c] { end (*c, false); };
    ctx.view.addAndMakeVisible (f);
    f.setBounds (juce::roundToInt (box.getX()), juce::roundToInt (box.getY()), juce::roundToInt (box.getWidth()),
                 juce::roundToInt (box.getHeight()));
    // JUCE asserts when focus is grabbed for a component that isn't showing, as when the view is
    // not on screen.
    if (f.isShowing())
        f.grabKeyboardFocus();
}

void PlaylistRename::end (PlaylistContext& ctx, bool commit)
{
    if (field == nullptr)
        return;
    // Detached first: losing focus while it is removed calls back in here.
    std::unique_ptr<juce::TextEditor> closing (std::move (field));
    const auto text = closing->getText().trim();
    ctx.view.removeChildComponent (closing.get());
    // Copied before the reset below, as the commit still needs to know its target.
    const int patternId = ctx.state.renamingPatternId, clipId = ctx.state.renamingClipId;
    ctx.state.renamingPatternId = -1;
    ctx.state.renamingClipId = -1;

    auto* arrangement = ctx.arrangement;
    if (commit && arrangement != nullptr && text.isNotEmpty())
    {
        if (patternId >= 0)
        {
            // An unchanged name skips the write, the change mark and the callback.
            if (auto* pattern = arrangement->findPattern (patternId); pattern != nullptr && pattern->name != text)
            {
                const auto old = pattern->name;
                pattern->name = text;
                // `old` is a copy because the pattern's name is already overwritten. Renaming
                // "Bass" to "Lead" also renames clips called "Bass" or without a name, while a
                // clip called "Bass 2" keeps its own.
                for (auto& track : arrangement->tracks())
                    for (auto& clip : track.clips)
                        if (clip.patternId == patternId && (clip.name.isEmpty() || clip.name == old))
                            clip.name = text;
                arrangement->setChanged();
                ctx.callbacks.patternsChanged();
            }
        }
        else if (auto found = PlaylistHitLayout::findClip (*arrangement, clipId); found.clip != nullptr && found.clip->name != text)
        {
            found.clip->name = text;
            arrangement->setChanged();
            ctx.callbacks.arrangementChanged();
        }
    }
    ctx.view.repaint();
    closed = std::move (closing);
}
} // namespace glimmerkey::editor::playlist
