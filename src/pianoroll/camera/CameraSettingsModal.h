#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;
struct RollState;
class RollGeometry;

/** The Camera Settings modal's drags (its open flag is the roll's modal flag "camera"). */
struct CameraSettingsState
{
    bool smoothingDragging = false, shakeDragging = false;
};

/** Where the modal's panel, close cross, rows and slider tracks lie; the sliders' value range runs
    from `rangeLeft` over `rangeWidth`. */
struct CameraSettingsLayout
{
    float scale = 1.0f, knobRadius = 7.0f;
    juce::Rectangle<float> panel, close, title, followHeader, followRow, followBox, followHint, smoothingRow,
        smoothingTrack, smoothingEnds, shakeHeader, shakeRow, shakeTrack, shakeEnds, note, pathHeader, drawPath, pathHint;
    float rangeLeft = 0.0f, rangeWidth = 1.0f;
    /** How the card is shown: the identity while it fits the roll, else scaled down (CardFit).
        layOut gives the rectangles and the slider range as shown; designLayout at full size. */
    juce::AffineTransform fit;
};

namespace camerasettings
{
CameraSettingsLayout layOut (const RollGeometry& geometry);
CameraSettingsLayout designLayout (const RollGeometry& geometry);

/** The slider value (0..1) for a pointer x. */
float valueAt (const CameraSettingsLayout& layout, float x) noexcept;
/** "37%" of the smoothness (its fraction dropped); the shake reads "Off" at 0 or less. */
juce::String smoothingText (float value);
juce::String shakeText (float value);

/** The button that takes the user to the Camera tool (the tool has no pill and no key). */
inline constexpr const char* drawCameraPathText = "Draw camera path";

/** A press while the modal is open: the cross and a press outside close it, the follow row flips
    Right-Click Follow (saved at once), a slider row starts its drag (saved at the release), and
    "Draw camera path" closes it with the Camera tool chosen. Every press is taken. */
bool press (const RollContext& context, const RollPress& press);
/** A drag of a held slider; false when none is held. */
bool drag (const RollContext& context, const RollPress& drag);
/** The release of a held slider saves the settings; false when none was held. */
bool release (const RollContext& context);
/** Escape closes the modal; every other key is taken and ignored. */
bool key (const RollContext& context, const juce::KeyPress& key);
juce::Rectangle<int> paint (const RollPaintContext& c);
} // namespace camerasettings
} // namespace glimmerkey::pianoroll
