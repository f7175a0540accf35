#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::spectral
{
class SpectralAnalyzer;
struct ScanLayer;
}

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The scan panel's three menus: each is built from what it shows and answered by id. */
namespace scanPanelMenus
{
/** The FFT size menu (and the blend modes while blending). */
juce::PopupMenu fftMenu (const spectral::SpectralAnalyzer& analyzer);
/** 1..6 choose the FFT mode (id - 1), 7..9 the blend mode (id - 7); only a change re-analyses. */
void applyFft (const RollContext& context, int layerId, int chosen);

/** A layer's colour menu: the five maps, the custom gradient and its stops. */
juce::PopupMenu colourMenu (const spectral::ScanLayer& layer);
void applyColour (const RollContext& context, int layerId, int chosen);

/** The frame's menu: hide or show the settings, lock or unlock. */
juce::PopupMenu frameMenu (bool collapsed, bool locked);
void applyFrame (const RollContext& context, int chosen);

/** Opens a menu at the pointer with its answer going to `apply` while the roll exists. */
void show (const RollContext& context, juce::PopupMenu menu, juce::Point<float> at,
           std::function<void (const RollContext&, int)> apply);
} // namespace scanPanelMenus
} // namespace glimmerkey::pianoroll
