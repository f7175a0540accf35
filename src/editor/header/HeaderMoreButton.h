#pragma once

#include "editor/header/PressButtons.h"

namespace glimmerkey::editor
{
/** Shown while the header is too narrow for all of it: three dots that open a menu holding what
    was left out (follow and reveal, undo and redo, the visualizer, the version). */
class HeaderMoreButton : public PressButton
{
public:
    explicit HeaderMoreButton (const prefs::ThemeStore& themesToUse) : PressButton ("More header controls", themesToUse) {}
    /** Something it holds is switched on (follow, reveal): the dots take the play colour. */
    bool lit = false;
    void paint (juce::Graphics& g) override;
};
} // namespace glimmerkey::editor
