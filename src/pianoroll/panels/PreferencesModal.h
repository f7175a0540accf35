#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
} // namespace glimmerkey::prefs
namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollRegistries;
struct RollState;
struct RollPaintContext;
class RollGeometry;
struct RollLinks;

/** What the "User Preferences" modal keeps between presses: the scroll thumb's grab and the
    speed slider being dragged. Its open state is the `preferences` modal record's, its scroll
    `panels.preferencesModal`; the page is the stored "prefsTab2". */
struct PreferencesModalDrags
{
    float thumbGrab = 0.0f;
    bool thumbDragging = false;
    int activeSlider = -1; ///< 0 trackpad, 1 wheel, 2 zoom, -1 none
    /** Where the pointer last moved (the tabs and the close cross light under it). */
    juce::Point<float> pointer { -1.0e6f, -1.0e6f };
};

/** One thing the modal draws, in the order it draws them; the controls among them carry what a
    press on them does. */
struct PrefsItem
{
    enum class Kind
    {
        heading,    ///< accent heading
        toggle,     ///< check-box row: text, suffix, on, colour
        hint,       ///< wrapped grey paragraph
        label,      ///< small grey label above a choice bar
        caption,    ///< white label above a bar
        segment,    ///< one option of a bar: first/last, selected, small text
        barShadow,  ///< the drop shadow under a bar
        slider,     ///< a speed slider: heading text, value text, position, track
        link,       ///< an underlined (or plain) link line
        text,       ///< a plain line (the usage row's note, the footer's version)
        separator
    };
    Kind kind = Kind::text;
    juce::Rectangle<float> bounds;
    juce::String text, suffix;
    bool on = false, first = false, last = false, small = false, underlined = false;
    juce::Colour colour;
    float fontSize = 12.0f;
    /** Sliders: index, knob position 0..1, value text and the track (x from the knob's left end). */
    int slider = -1;
    float position = 0.0f;
    juce::Rectangle<float> track;
    /** A press on it; empty: not a control. */
    std::function<void (const RollContext&)> press;
};

/** What the rows show, taken from the roll at paint or press time. */
struct PrefsInputs
{
    const RollGeometry& geometry;
    const prefs::Preferences& preferences;
    const prefs::ShortcutRegistry& shortcuts;
    processor::WindowFacingProcessor* processor = nullptr;
    bool fullscreenAvailable = false, fullscreen = false;
    float scroll = 0.0f;
    /** The privacy page's address, shown (without its scheme) under the usage row. */
    juce::String privacyAddress;
};

/** The card, its header and the rows of the current page, laid out for one paint or press. */
struct PrefsLayout
{
    float s = 1.0f;
    juce::Rectangle<float> card, viewport, close;
    std::array<juce::Rectangle<float>, 5> tabs;
    float tabHeight = 0.0f, contentX = 0.0f, contentWidth = 0.0f;
    float contentHeight = 0.0f, maxScroll = 0.0f, scroll = 0.0f;
    int page = 0;
    /** The scroll bar (empty when the content fits): its press area, track and thumb. */
    juce::Rectangle<float> barArea, track, thumb;
    std::vector<PrefsItem> items;
};

namespace preferencesmodal
{
inline constexpr const char* pageNames[5] = { "GENERAL", "INPUT", "EDITING", "DISPLAY", "FILES" };

/** Lays out the whole modal. */
PrefsLayout layOut (const PrefsInputs& inputs);
/** The "Bitwig devices: per-note" row's suffix: "(CLAP, experimental)" while off, then
    "(on: play something)" until a note has left with its expressions, then the count. */
juce::String bitwigRowSuffix (bool on, int notesSent);
/** The rows of the page from `top`, appended to `items`; the height they took (footer included). */
float layRows (const PrefsInputs& inputs, const PrefsLayout& frame, float top, std::vector<PrefsItem>& items);

/** Slider `index`'s knob position for a value, and the value for a position (the two lower
    sliders snap to 1.00x within 0.02 of the middle). */
float sliderPosition (int index, float value) noexcept;
float sliderValue (int index, float fraction) noexcept;

/** The footer's version line for a processor (none: no format part). */
juce::String versionLine (processor::WindowFacingProcessor* processor);

PreferencesModalDrags& modalOf (const RollContext& context);
PrefsLayout currentLayout (const RollContext& context);

void open (const RollContext& context);
void close (const RollContext& context);

bool press (const RollContext& context, const RollPress& press);
bool drag (const RollContext& context, const RollPress& drag);
bool release (const RollContext& context);
bool hover (const RollContext& context, const RollPress& pointer);

juce::Rectangle<int> paint (const RollPaintContext& c, const PreferencesModalDrags& modal, const RollLinks& links);

void registerModal (RollRegistries& registries);
} // namespace preferencesmodal
} // namespace glimmerkey::pianoroll
