#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace glimmerkey::editor
{
struct EditorServices;

/** Where the window puts a view that later work adds. */
enum class ViewPlacement
{
    overlay,   ///< fills the whole window, above the views
    body,      ///< fills the body below the header (where the roll is)
    bodyBand,  ///< a band at the top of the body, below the playlist; its height from `bandHeight`
    floating   ///< placed by the view itself
};

/** One view a folder of the window adds from its registration function, without touching the
    editor's code: how to build it and where it goes. */
struct ViewSpec
{
    juce::String id;
    ViewPlacement placement = ViewPlacement::overlay;
    /** Builds the view for one window; it may keep references to the services. */
    std::function<std::unique_ptr<juce::Component> (const EditorServices&)> make;
    /** bodyBand: the band's height for the room left in the body and the UI scale. */
    std::function<int (int room, float scale)> bandHeight;
    /** Runs on every tick of the editor's timer (may be empty). */
    std::function<void (juce::Component&)> tick;
    bool visibleAtStart = true;
};

/** A registered view as one window built it. */
struct AddedView
{
    ViewSpec spec;
    std::unique_ptr<juce::Component> component;
};

/** The process-wide list of views that later work adds to the window, in registration order.
    Register from the folder's registration function (editor/WindowRegistration.cpp); every window
    built afterwards builds each registered view. */
class ViewRegistry
{
public:
    static ViewRegistry& instance();

    /** Adds a view; a second spec with the same id replaces the first. */
    void add (ViewSpec spec);
    void remove (const juce::String& id);
    std::vector<ViewSpec> specs() const;

private:
    ViewRegistry() = default;

    mutable std::mutex lock;
    std::vector<ViewSpec> list;
};
} // namespace glimmerkey::editor
