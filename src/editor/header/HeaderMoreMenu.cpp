// The header's "more" menu: what the layout left out for want of room, so a narrow window (or a
// large UI scale) never hides a control for good.
#include "editor/header/HeaderMenus.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderActions.h"
#include "editor/paint/BrandBlock.h"
#include "editor/paint/StatusChip.h"
#include "model/NoteSequence.h"
#include "prefs/Preferences.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"
#include "processor/WindowFacingTransport.h"

namespace glimmerkey::editor
{
namespace
{
// Ids start at 1 because a dismissed JUCE pop-up answers 0, which falls into the handler's default
// branch.
enum MoreItem
{
    moreFollow = 1,
    moreReveal,
    moreUndo,
    moreRedo,
    moreVisualizer,
};
} // namespace

// A group is added only when the layout's flags say its control was left out, so with everything
// shown the menu comes out empty. Ticks and enabled states are those at the time it is built.
juce::PopupMenu HeaderMenus::moreMenu() const
{
    const auto& header = ctx.state.layout.header;
    const auto& flags = header.flags;
    auto& views = ctx.views;
    juce::PopupMenu menu;
    if (! flags.brandShown || ! flags.brandNameShown)
        menu.addSectionHeader (juce::String ("Glimmerkey MIDI FX  v") + BrandBlock::versionText);
    if (! flags.statusLabelShown)
    {
        auto& transport = processor::transportFacet (ctx.processor());
        const auto status = StatusChip::status (transport.localPlaying(), transport.previewActive(), transport.hostPlaying(), {},
                                                juce::Colours::white, true);
        // Disabled and without an id from the enum: a line to read, not to choose.
        menu.addItem (juce::PopupMenu::Item ("Status: " + status.text).setEnabled (false));
    }
    if (! header.followVisible || ! header.revealVisible)
    {
        if (menu.getNumItems() > 0)
            menu.addSeparator();
        if (! header.followVisible)
            menu.addItem (moreFollow, "Follow Playback", true, views.roll.followMode != 0);
        if (! header.revealVisible)
            menu.addItem (moreReveal, "Reveal Mode", true, views.roll.revealOn);
    }
    if (! flags.undoRedoShown)
    {
        auto& sequence = processor::sketchFacet (ctx.processor()).getMainSequence();
        // JUCE adds no separator to an empty menu, so this group needs no check of its own.
        menu.addSeparator();
        const auto item = [&menu] (int id, const char* text, bool enabled, const char* keys) {
            juce::PopupMenu::Item row (text);
            row.setID (id).setEnabled (enabled);
            // Text beside the item only; it binds no key.
            row.shortcutKeyDescription = keys;
            menu.addItem (std::move (row));
        };
        item (moreUndo, "Undo", sequence.canUndo(), "Ctrl+Z");
        item (moreRedo, "Redo", sequence.canRedo(), "Ctrl+Shift+Z");
    }
    // A scope switched off in the preferences is not offered here, only one the layout had no room
    // for.
    if (! flags.headerScopeShown && ctx.services.preferences.headerScopeShown)
    {
        menu.addSeparator();
        menu.addItem (moreVisualizer, "Open Visualizer");
    }
    return menu;
}

void HeaderMenus::showMoreMenu()
{
    // The choice arrives after this method has returned, so the handler takes the menus object as
    // its argument instead of capturing this.
    show (moreMenu(), ctx.views.moreButton, [] (HeaderMenus& m, int id) { m.handleMoreMenuResult (id); });
}

void HeaderMenus::handleMoreMenuResult (int id)
{
    switch (id)
    {
        case moreFollow: HeaderActions::toggleFollow (ctx); break;
        case moreReveal: HeaderActions::toggleReveal (ctx); break;
        case moreUndo: HeaderActions::undo (ctx); break;
        case moreRedo: HeaderActions::redo (ctx); break;
        case moreVisualizer:
            // The same callback a click on the scope runs, so both ways lead to the same result.
            // Calling an empty std::function would throw, hence the test.
            if (auto& open = ctx.views.headerScope.onOpenVisualizer)
                open();
            break;
        default: break;
    }
}
} // namespace glimmerkey::editor
