#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
} // namespace glimmerkey::prefs

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;
struct RollState;
struct RollPaintContext;
class RollGeometry;

/** The Quick Start / Help card at the roll's lower right: pages of tips, the way to the full
    shortcut list and the docs, and the display settings people ask for most. It does not block
    the roll: only presses on the card are its own. Its open flag is the roll's
    `panels.quickStartShown`, its fade stamp `overlays.quickStartShownMs`. */
struct HelpCardState
{
    /** Open by itself at the window's first chance (set when the roll is made). */
    bool pending = false;
    /** The "Laggy or glitchy?" row is open. */
    bool expanded = false;
    /** 0 none, 1 over "ASK THE DOCS", 2 over "ALL SHORTCUTS". */
    int hover = 0;
};

/** Where the card's parts sit, from the "?" button's place, the page's line count and the open
    renderer row. Empty rectangles are not drawn and take no press. */
struct HelpCardBoxes
{
    juce::Rectangle<float> card, close, allShortcuts, askDocs;
    std::array<juce::Rectangle<float>, 7> tabs;
    juce::Rectangle<float> showOnStartup, showOnStartupBox;
    juce::Rectangle<float> themeSwitch, dark, light;
    std::array<juce::Rectangle<float>, 6> scales;
    juce::Rectangle<float> laggy, compatibility, compatibilityBox;
    float footerTop = 0.0f, scale = 1.0f;
    /** The page's lines, their text boxes (each line's dot sits left of its box). */
    int lineCount = 0;
    std::array<juce::Rectangle<float>, 9> lines;
};

namespace helpcard
{
inline constexpr int pageCount = 7;
inline constexpr int scalePercents[6] = { 75, 100, 125, 150, 175, 200 };
const char* pageName (int page);

/** The page shown, shared by every roll of the process (0..6). */
int currentPage() noexcept;
void setCurrentPage (int page) noexcept;
/** Whether the card opened by itself once in this process (tests put it back). */
bool shownThisProcess() noexcept;
void resetProcessForTesting() noexcept;

/** The lines of a page (at most nine), with the keys of the current bindings. */
juce::StringArray pageLines (int page, const prefs::ShortcutRegistry& shortcuts, int rightClickMode);

HelpCardBoxes boxesFor (const RollGeometry& geometry, int lineCount, bool expanded);
HelpCardBoxes currentBoxes (const RollContext& context);

HelpCardState& cardOf (const RollContext& context);
bool isOpen (const RollState& state) noexcept;
void open (const RollContext& context);
void close (const RollContext& context);
/** The window's start-up step: opens the card once per process when it is pending. */
bool openIfPending (const RollContext& context);
/** Whether the press lies on the open card. */
bool isOnCard (const RollContext& context, juce::Point<float> at);
/** A press on the open card: always taken. */
bool press (const RollContext& context, const RollPress& press);

/** Paints the open card (the fade-in's opacity follows the clock). */
juce::Rectangle<int> paint (const RollPaintContext& c, const HelpCardState& card);
/** The fade-in's opacity at `nowMs`: 1 once it is done. */
float fadeOpacity (std::uint32_t stampMs, std::uint32_t nowMs) noexcept;

void registerCard (RollRegistries& registries);
} // namespace helpcard
} // namespace glimmerkey::pianoroll
