#pragma once

#include "views/voice/VoicePanelContext.h"
#include "views/voice/VoicePanelView.h"
#include "views/voice/cards/PitchRollPaint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

namespace glimmerkey::views
{
/** The roll's tuning as the engine holds it now: its scale and key, the trusted range and
    whether the voice is out of it, plain notes, and the theme's accent. */
pitchroll::Style voiceRollStyle (const VoicePanelContext& ctx);
/** The engine pulls the pitch: correction is switched on and has some strength. */
bool voiceAutoTuneActive (const VoicePanelContext& ctx);

/** TUNE's large pitch roll: rows named and tinted by the scale, the sung and the corrected
    pitch, a "TUNE" badge while correction pulls, the note it heads for, and a zoom the wheel
    changes. The span and the centre are the box's own. */
class TuneRollBox : public juce::Component
{
public:
    /** Reads the panel's histories, which the panel's timer writes. */
    void attach (VoicePanelContext& context, const VoicePanelView& panelView)
    {
        ctx = &context;
        view = &panelView;
    }

    void paint (juce::Graphics&) override;
    /** Repaints when what the roll would show differs from what it last asked to be painted
        (the panel's 30-per-second step calls it): a silent voice under a settled view paints
        nothing, a view still gliding toward the voice repaints. */
    void repaintIfChanged();
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    /** One wheel notch: up narrows the view by 0.8, down widens it by 1.25, within 3..48. */
    static float zoomedSpan (float span, bool up) noexcept;
    /** "12 st  (scroll to zoom)"; the span as a plain number ("9.6"). */
    static juce::String zoomReadout (float span);
    /** "→ C4" for the note correction heads for (middle C is C4); empty for none. */
    static juce::String targetText (int note);

    float span = 12.0f;   ///< semitones shown
    float centre = -1.0f; ///< -1 until the first voiced pitch

private:
    std::size_t pictureKey() const;
    std::size_t requestedKey = 0;
    VoicePanelContext* ctx = nullptr;
    const VoicePanelView* view = nullptr;
};
} // namespace glimmerkey::views
