#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::instruments
{
/** What the SoundFont page does with the built-in player: loads and unloads a font, shows and picks
    its presets, and shows and sets the player's level, pressure, bend and pitch controls. The page
    holds it for the window's life, so it gets this instead of the player: the render, prepare and
    state calls stay with the processor. Message thread (the getters may run on any). */
class SoundFontControls
{
public:
    virtual ~SoundFontControls() = default;

    /** On failure the current font stays and `error` gets the reason. */
    virtual bool loadFile (const juce::File& file, juce::String* error = nullptr) = 0;
    virtual void unload() = 0;
    /** Frees replaced fonts no render holds. */
    virtual void reclaimRetired() = 0;
    virtual bool isLoaded() const = 0;
    /** The loaded font's file name without its extension (empty when none). */
    virtual juce::String fileName() const = 0;
    virtual int presetCount() const = 0;
    virtual juce::String presetName (int index) const = 0;
    virtual void selectPreset (int index) = 0;
    virtual int getPresetIndex() const noexcept = 0;
    /** Voices sounding after the last rendered block. */
    virtual int activeVoiceCount() const noexcept = 0;

    virtual void setLevelDb (float db) = 0;
    virtual void setPressureAmount (float amount) = 0;
    virtual void setBendAuto (bool on) = 0;
    virtual void setFixedBendRange (double semitones) = 0;
    virtual void setBendsMode (int mode) = 0;
    virtual void setPitchMode (int mode) = 0;
    virtual void setCrossfadeMs (float ms) = 0;
    virtual float getLevelDb() const noexcept = 0;
    virtual float getPressureAmount() const noexcept = 0;
    virtual bool getBendAuto() const noexcept = 0;
    virtual double getFixedBendRange() const noexcept = 0;
    /** The processor's MPE bend range the automatic bend follows. */
    virtual double getAutoBendRange() const noexcept = 0;
    virtual int getBendsMode() const noexcept = 0;
    virtual int getPitchMode() const noexcept = 0;
    virtual float getCrossfadeMs() const noexcept = 0;
};
} // namespace glimmerkey::instruments
