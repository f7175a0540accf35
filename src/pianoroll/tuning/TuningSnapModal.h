#pragma once

#include "theory/TuningDefinition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;
struct RollPaintContext;
struct RollState;
struct TuningSnapState;

/** The Tuning Snap modal: a card over the roll in which the snap is switched on, a tuning (or
    the MTS-ESP master) chosen, the root source, pitch division and reference A set, notes retuned
    and Scala files imported. Laid out by one function that painting and the presses share. */
namespace tuningmodal
{
/** The eight divisions offered as buttons; a ninth button enters another. */
inline constexpr int edoChoices[] = { 12, 17, 19, 22, 24, 31, 41, 53 };

/** Everything the card shows, read from the roll. */
struct ModalInputs
{
    int width = 0, height = 0;
    float scale = 1.0f;
    int divisions = 12;
    bool snapOn = false;
    int tuningIndex = 0;
    int rootSource = 0;
    double referenceHz = 440.0;
    int notesOnEarlierTuning = 0;
    bool masterRunning = false;
    juce::String masterName;
    std::vector<theory::TuningDefinition> builtIns, customs;
    float listScroll = 0.0f, modalScroll = 0.0f;
    juce::Point<float> mouse { -1.0e6f, -1.0e6f };
};

/** One line of the tuning list: a group header or a row. */
struct ListLine
{
    bool header = false;
    juce::String text;
    int index = -1;              ///< combined list index of a row (the MTS-ESP row: the MTS choice)
    juce::Rectangle<float> box;  ///< the whole line, before clipping
    bool fits = true;            ///< the row's tuning fits the grid's step count
};

struct EdoButton
{
    juce::Rectangle<float> bounds;
    int division = 0; ///< -1: the custom division button
    juce::String label;
    bool selected = false;
};

/** Where everything lies, plus what the paint writes. */
struct ModalLayout
{
    juce::Rectangle<float> modalBounds, listBounds, listInner, toggleRowBounds, bassButtonBounds, scaleKeyButtonBounds,
        mtsRowBounds, referenceFieldBounds, importButtonBounds, retuneButtonBounds, closeButtonBounds, warningRow;
    std::vector<juce::Rectangle<float>> tuningRowBounds; ///< per combined index; empty when not pressable
    std::vector<EdoButton> edoButtons;
    std::vector<ListLine> lines;
    bool modalScrollable = false, listScrollable = false, warningShown = false, followsMaster = false;
    float modalScroll = 0.0f, listScroll = 0.0f, listMax = 0.0f, listContentHeight = 0.0f, statusHeight = 0.0f;
    float titleY = 0.0f, rootY = 0.0f, divisionY = 0.0f, referenceY = 0.0f, statusY = 0.0f, buttonsY = 0.0f;
    float cx = 0.0f, contentWidth = 0.0f;
    juce::String referenceText, retuneLabel;
    bool retuneEnabled = true;
    juce::StringArray statusLines; ///< amber sentence (may be empty)
    juce::String statusNote;       ///< the grey note under a master's status
};

ModalLayout layOut (const ModalInputs& in);

/** Whether `p` lies on one of the card's buttons or fields, a row of its list or a division chip. */
bool hitsControl (const ModalLayout& layout, juce::Point<float> p);

/** The card's words about the retune button and the notes left behind. */
juce::String retuneButtonLabel (const ModalInputs& in, bool gridCantRetune, bool& enabled);
juce::String statusSentence (const ModalInputs& in, bool gridCantRetune);

/** The inputs from the roll (reads the tunings folder). */
ModalInputs inputsFrom (const RollState& state, int width, int height, float scale, const prefs::Preferences* preferences,
                        TuningSnapState& folder);
ModalInputs inputsOf (const RollContext& context);

void paint (juce::Graphics& g, const ModalLayout& layout, const ModalInputs& in, juce::Colour accent, juce::Colour play);
/** The paint pass: lays the card out from the roll and draws it; the area drawn. */
juce::Rectangle<int> paintPass (const RollPaintContext& context, TuningSnapState& state);

/** A press while the card is open; always taken. */
bool press (const RollContext& context, const RollPress& press);
/** Keeps the scroll areas the wheel step reads in line with the card (after a move or a press). */
void storeScrollAreas (const RollContext& context, const ModalLayout& layout);
} // namespace tuningmodal
} // namespace glimmerkey::pianoroll
