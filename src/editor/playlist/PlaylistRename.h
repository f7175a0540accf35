#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor::playlist
{
struct PlaylistContext;

/** The inline rename field of a pattern row or a clip: Return or a click elsewhere keeps the text,
    Escape drops it, and an empty text leaves the name as it was. A pattern's new name goes to its
    clips that were still named after it. */
class PlaylistRename
{
public:
    /** The field is outlined in the accent of the skin selected in `themes`. */
    explicit PlaylistRename (const prefs::ThemeStore& themesToUse) : themes (themesToUse) {}
    ~PlaylistRename();

    /** Opens the field over the pattern's row (patternId >= 0) or else over the clip's box. */
    void begin (PlaylistContext& ctx, int patternId, int clipId);
    /** Closes an open field, applying its text when `commit`. */
    void end (PlaylistContext& ctx, bool commit);

    bool isOpen() const noexcept { return field != nullptr; }
    juce::TextEditor* editor() const noexcept { return field.get(); }

private:
    const prefs::ThemeStore& themes;
    std::unique_ptr<juce::TextEditor> field;
    /** The field last closed: it may be closing from inside its own key handler, so it is
        deleted at the next close or with the view, never while that call runs. */
    std::unique_ptr<juce::TextEditor> closed;
};
} // namespace glimmerkey::editor::playlist
