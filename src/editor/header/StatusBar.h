#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::editor
{
/** The hint line over the roll: a pill with the current help text (a header control's hover
    description or the roll's tool hint), or a box that names the chord played or held (the
    chord marker as prefix). New content shows at once; cleared content fades out. It takes no
    clicks. */
class StatusBar : public juce::Component
{
public:
    /** It paints in the skin of `themes`, at the UI scale of `preferences`. */
    StatusBar (const prefs::ThemeStore& themes, const prefs::Preferences& preferences);

    /** U+266B: the prefix of a chord readout. */
    static juce::String chordMarker();

    /** `icon` is the roll's tool whose picture goes before the text, -1 for none. */
    void setStatus (const juce::String& prefix, const juce::String& text, int icon);
    void clearStatus();
    bool isChordReadout() const { return shownPrefix == chordMarker(); }
    /** One editor tick: the emphasis eases toward the hover, the content fades in or out. */
    void tick();

    const juce::String& getPrefix() const noexcept { return shownPrefix; }
    const juce::String& getText() const noexcept { return shownText; }
    int getIcon() const noexcept { return shownIcon; }
    float getFade() const noexcept { return fade; }
    float getEmphasis() const noexcept { return emphasis; }
    juce::Rectangle<float> getBoxBounds() const noexcept { return boxBounds; }
    float getChordBoxWidth() const noexcept { return chordBoxWidth; }

    /** Where the chord box centres, in the bar's coordinates (below 0: the bar's centre). */
    void setEditorCentreX (float x) { anchorX = x; }
    float getEditorCentreX() const noexcept { return anchorX; }

    bool mouseOverBox = false;

    void paint (juce::Graphics& g) override;

    /** The chord box's two lines: parts starting "Key" go to the second; an empty first is "—". */
    static std::pair<juce::String, juce::String> chordLines (const juce::String& text);

private:
    void paintChordBox (juce::Graphics& g);
    void paintHintPill (juce::Graphics& g);

    const prefs::ThemeStore& themes;
    const prefs::Preferences& preferences;

    juce::String shownPrefix, shownText;
    juce::Rectangle<float> boxBounds;
    float emphasis = 0.0f;
    int shownIcon = -1;
    float fade = 0.0f;
    float anchorX = -1.0f;
    juce::String targetText, targetPrefix;
    int targetIcon = -1;
    float chordBoxWidth = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
} // namespace glimmerkey::editor
