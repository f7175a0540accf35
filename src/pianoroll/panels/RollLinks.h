#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** What the help card and the preferences modal ask of the world outside the roll: web pages,
    the file browser, the game controller and the window's renderer. The window fills the hooks
    it can serve; left alone, pages and folders open through the desktop's handler and the
    controller choice is only stored. Tests put recorders in. */
struct RollLinks
{
    /** Opens a web address in the default browser; false when it could not. */
    std::function<bool (const juce::String& address)> openAddress;
    /** Shows a folder in the system's file browser; false when it could not. */
    std::function<bool (const juce::File& folder)> revealFolder;
    /** The "Game Controller" switch after it was stored: the window starts or stops the pad. */
    std::function<void (bool on)> gamepadSwitched;
    /** Under a stand-alone wrapper only: the window's full-screen switch and its state. */
    std::function<void()> toggleFullscreen;
    std::function<bool()> isFullscreen;

    juce::String docsAddress = "https://glimmerkey.example/docs";
    juce::String privacyAddress = "https://glimmerkey.example/privacy";
};

namespace rolllinks
{
RollLinks& linksOf (const RollContext& context);
void openAddress (const RollContext& context, const juce::String& address);
void revealFolder (const RollContext& context, const juce::File& folder);

/** Stores the compatibility-renderer choice and, when the roll's window has a native peer that
    offers the engine (0 software when on, 1 otherwise), selects it at once. */
void setSoftwareRenderer (const RollContext& context, bool on);
} // namespace rolllinks
} // namespace glimmerkey::pianoroll
