#pragma once

#include "model/CurvePoints.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::dialogs
{
/** A square button showing a miniature of a curve (curve presets) or an arrow glyph (flip and
    nudge). The owning dialog sets `selected`; the button never changes it. */
class WaveformIconButton : public juce::Component
{
public:
    explicit WaveformIconButton (const prefs::ThemeStore& themes);
    ~WaveformIconButton() override;

    std::function<void()> onClick;
    bool selected = false;
    /** The miniature: x 0..1, y -1..1. */
    std::vector<juce::Point<float>> iconPoints;
    /** When non-zero drawn instead of the curve: 'V', 'H', '<' or '>'. */
    char glyph = 0;

    /** 41 samples of the curve; a 0..1 curve (`unipolar`) is stretched over the full height. */
    void setCurve (const std::vector<model::PitchPoint>& curve, bool unipolar);

    bool isHovered() const noexcept { return hover; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    const prefs::ThemeStore& themes;
    bool hover = false;
};

namespace iconButtonsDetail
{
template <std::size_t... I>
std::array<WaveformIconButton, sizeof...(I)> make (const prefs::ThemeStore& themes, std::index_sequence<I...>)
{
    return { { ((void) I, WaveformIconButton (themes))... } };
}
} // namespace iconButtonsDetail

/** A row of `N` buttons painted in the accent of `themes` (a component cannot be copied into an array). */
template <std::size_t N>
std::array<WaveformIconButton, N> makeIconButtons (const prefs::ThemeStore& themes)
{
    return iconButtonsDetail::make (themes, std::make_index_sequence<N>());
}
} // namespace glimmerkey::dialogs
