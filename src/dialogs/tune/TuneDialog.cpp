#include "dialogs/tune/TuneDialog.h"

#include "dialogs/tune/TunePreviewText.h"
#include "platform/CheckedNumbers.h"
#include "platform/FileChooserPresenter.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "theory/CustomTunings.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace glimmerkey::dialogs
{
namespace
{
const char* const customCategory = "Custom";
const char* const importTitle = "Import Scala Tuning File";
constexpr double lowestReference = 200.0, highestReference = 600.0;

int truncated (float value)
{
    return (int) value;
}

void styleField (juce::TextEditor& field, juce::Colour accent)
{
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff1e293b));
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff475569));
    field.setColour (juce::TextEditor::focusedOutlineColourId, accent);
}
} // namespace

float TuneDialog::scale() const
{
    return preferences.uiScaleFactor();
}

TuneDialog::TuneDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse,
                        platform::FileChooserPresenter* presenter)
    : preferences (preferencesToUse), themes (themesToUse), choosers (presenter)
{
    builtInList = theory::builtInTunings();
    customList = theory::loadCustomTunings();
    rebuildCategories();
    autoRoot = true;
    // The panel opens on the tab of the tuning Apply would use, so that tuning is the lit row the
    // user sees (the first tab may hold other tunings).
    if (! allTunings.empty())
        selectedCategory = std::max (0, categoryIndexOf (allTunings[(size_t) selectedTuning].category));

    const auto labelOf = [] (juce::Label& label, const juce::String& text) {
        label.setText (text, juce::dontSendNotification);
        label.setFont (uikit::uiFont (13.0f));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffcbd5e1));
        label.setInterceptsMouseClicks (false, false);
    };
    labelOf (rootLabel, "Root");
    labelOf (refLabel, "Ref:");

    const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int i = 0; i < 12; ++i)
        rootBox.addItem (names[i], i + 1);
    rootBox.setSelectedId (1, juce::sendNotificationAsync);
    rootBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff1e293b));
    rootBox.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    rootBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff475569));
    rootBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffcbd5e1));
    rootBox.onChange = [this] { updatePreview(); };

    refField.setText ("440.0", false);
    refField.setFont (uikit::uiFont (13.0f));
    refField.setJustification (juce::Justification::centred);
    styleField (refField, themes.accent());
    refField.setInputRestrictions (6, "0123456789.");
    refField.onReturnKey = [this] {
        commitReference();
        refField.giveAwayKeyboardFocus();
    };
    refField.onFocusLost = [this] { commitReference(); };

    applyButton.setLabel ("Apply Tuning");
    applyButton.setAccentColour (themes.accent());
    applyButton.onClick = [this] {
        if (onApply)
            onApply();
    };
    cancelButton.setLabel ("Cancel");
    cancelButton.setAccentColour (juce::Colour (0xffef4444));
    cancelButton.onClick = [this] {
        if (onCancel)
            onCancel();
    };

    for (juce::Component* child : std::initializer_list<juce::Component*> { &rootLabel, &refLabel, &rootBox, &previewBox, &refField,
                                                                             &applyButton, &cancelButton })
        addAndMakeVisible (child);
}

TuneDialog::~TuneDialog() = default;

int TuneDialog::chosenRoot() const
{
    return juce::jlimit (0, 11, rootBox.getSelectedId() - 1);
}

bool TuneDialog::chosenIsRootDependent() const
{
    return selectedTuning >= 0 && selectedTuning < (int) allTunings.size() && allTunings[(size_t) selectedTuning].rootDependent;
}

bool TuneDialog::customTabShown() const
{
    return selectedCategory >= 0 && selectedCategory < categories.size() && categories[selectedCategory] == customCategory;
}

int TuneDialog::categoryIndexOf (const juce::String& name) const
{
    return categories.indexOf (name);
}

const std::vector<TuneDialog::Entry>& TuneDialog::currentEntries() const
{
    static const std::vector<Entry> none;
    if (selectedCategory < 0 || selectedCategory >= (int) categoryEntries.size())
        return none;
    return categoryEntries[(size_t) selectedCategory];
}

void TuneDialog::rebuildCategories()
{
    allTunings = builtInList;
    allTunings.insert (allTunings.end(), customList.begin(), customList.end());
    std::vector<juce::String> names;
    for (const auto& t : allTunings)
        if (std::find (names.begin(), names.end(), t.category) == names.end())
            names.push_back (t.category);
    // By code point, case-sensitive: "Custom" "EDO" "Historical" "Just Intonation" ...
    std::sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });
    categories.clear();
    for (const auto& n : names)
        categories.add (n);
    categoryEntries.assign ((size_t) categories.size(), {});
    for (int i = 0; i < (int) allTunings.size(); ++i)
        categoryEntries[(size_t) categories.indexOf (allTunings[(size_t) i].category)].push_back ({ allTunings[(size_t) i].name, i });
    if (! allTunings.empty())
        selectedTuning = 0;
}

void TuneDialog::reloadCustom()
{
    customList = theory::loadCustomTunings();
    rebuildCategories();
    const int custom = categoryIndexOf (customCategory);
    if (custom >= 0)
        selectedCategory = custom;
}

void TuneDialog::setNotes (std::vector<model::NoteData> given)
{
    // By note number, keeping the given order among equal keys. The order is found on indices so
    // that each note is moved once, not about by the sort.
    std::vector<size_t> order (given.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&given] (size_t a, size_t b) { return given[a].noteNumber < given[b].noteNumber; });
    auto sorted = std::make_shared<std::vector<model::NoteData>>();
    sorted->reserve (given.size());
    for (const auto i : order)
        sorted->push_back (std::move (given[i]));
    const int lowest = sorted->empty() ? 0 : sorted->front().noteNumber;
    notes = std::move (sorted);
    rootBox.setSelectedId (((lowest % 12) + 12) % 12 + 1, juce::dontSendNotification);
    updatePreview();
}

void TuneDialog::updatePreview()
{
    if (selectedTuning < 0 || selectedTuning >= (int) allTunings.size())
        return;
    previewBox.setLines (tunePreview::Lines (notes, allTunings[(size_t) selectedTuning], autoRoot, chosenRoot(), reference));
}

juce::String TuneDialog::previewText() const
{
    return tunePreview::joined (previewBox.lines());
}

void TuneDialog::refresh()
{
    updatePreview();
    resized();
    repaint();
}

void TuneDialog::commitReference()
{
    double v = platform::CheckedNumbers::doubleValue (refField.getText().trim());
    if (! std::isfinite (v))
        v = 0.0;
    v = juce::jlimit (lowestReference, highestReference, v);
    reference = v;
    refField.setText (juce::String (v, 1), false);
    updatePreview();
    repaint();
}

//==============================================================================
void TuneDialog::resized()
{
    const float s = scale();
    const int W = getWidth(), H = getHeight();
    const int p = truncated (12.0f * s);
    const auto listFont = uikit::uiFont (12.0f);

    tabsTop = truncated (48.0f * s);
    tabWidths.clear();
    for (const auto& name : categories)
        tabWidths.push_back (listFont.getStringWidthFloat (name) + 16.0f * s);

    listArea = { p, truncated (48.0f * s) + truncated (28.0f * s), W - 2 * p, truncated (90.0f * s) };
    upperDividerY = listArea.getBottom() + truncated (4.0f * s);
    controlsTop = upperDividerY + truncated (8.0f * s);
    const int c = controlsTop;
    const bool r = chosenIsRootDependent();

    rootLabel.setVisible (r);
    rootLabel.setBounds (p, c, truncated (36.0f * s), truncated (26.0f * s));
    autoToggleArea = { (float) (p + truncated (38.0f * s)), (float) c, 50.0f * s, 22.0f * s };
    rootBox.setVisible (r && ! autoRoot);
    rootBox.setBounds (p + truncated (38.0f * s) + truncated (54.0f * s), c, truncated (70.0f * s), truncated (26.0f * s));

    int x = p;
    if (r)
        x = autoRoot ? p + truncated (38.0f * s) + truncated (56.0f * s)
                     : p + truncated (38.0f * s) + truncated (54.0f * s) + truncated (74.0f * s);
    refLabel.setBounds (x, c, truncated (30.0f * s), truncated (26.0f * s));
    refField.setBounds (x + truncated (32.0f * s), c + truncated (2.0f * s), truncated (58.0f * s), truncated (26.0f * s) - truncated (4.0f * s));

    lowerDividerY = c + truncated (26.0f * s) + truncated (6.0f * s);
    buttonsTop = H - truncated (14.0f * s) - truncated (32.0f * s);
    const int previewTop = lowerDividerY + truncated (6.0f * s);
    previewBox.setBounds (p, previewTop, W - 2 * p, buttonsTop - truncated (8.0f * s) - previewTop);

    const int b = truncated (100.0f * s);
    applyButton.setBounds (W - 2 * b - truncated (6.0f * s) - p, buttonsTop, b, truncated (32.0f * s));
    cancelButton.setBounds (W - b - p, buttonsTop, b, truncated (32.0f * s));

    const float importWidth = std::max (uikit::uiFontSemiBold (12.0f).getStringWidthFloat ("Import .scl") + 20.0f * s, 90.0f * s);
    importArea = { (float) p, (float) buttonsTop + ((float) truncated (32.0f * s) - 26.0f * s) * 0.5f, importWidth, 26.0f * s };
}

juce::Rectangle<float> TuneDialog::tabBounds (int category) const
{
    const float s = scale();
    float x = (float) truncated (12.0f * s);
    for (int i = 0; i < (int) tabWidths.size(); ++i)
    {
        if (i == category)
            return { x, (float) tabsTop, tabWidths[(size_t) i], 22.0f * s };
        x += tabWidths[(size_t) i] + 4.0f * s;
    }
    return {};
}

juce::Rectangle<float> TuneDialog::rowBounds (int row) const
{
    const float s = scale();
    const float h = (float) truncated ((float) rowHeight * s);
    return { (float) listArea.getX() + 2.0f * s, (float) listArea.getY() + 2.0f * s - listScroll + (float) row * h,
             (float) listArea.getWidth() - 4.0f * s, h };
}

juce::Rectangle<float> TuneDialog::deleteCrossBounds (int row) const
{
    const float s = scale();
    const auto r = rowBounds (row);
    return { r.getRight() - 26.0f * s, r.getCentreY() - 13.0f * s, 26.0f * s, 26.0f * s };
}

int TuneDialog::rowAt (juce::Point<float> p) const
{
    if (! listArea.toFloat().contains (p))
        return -1;
    const auto& entries = currentEntries();
    for (int i = 0; i < (int) entries.size(); ++i)
        if (rowBounds (i).contains (p))
            return i;
    return -1;
}

//==============================================================================
void TuneDialog::mouseMove (const juce::MouseEvent& e)
{
    const float s = scale();
    const auto p = e.position;
    auto cursor = juce::MouseCursor::NormalCursor;
    bool onTab = false;
    for (int i = 0; i < categories.size(); ++i)
        onTab = onTab || tabBounds (i).contains (p);
    if (p.y < 34.0f * s)
        cursor = juce::MouseCursor::DraggingHandCursor;
    else if (onTab || listArea.toFloat().contains (p) || (chosenIsRootDependent() && autoToggleArea.contains (p))
             || importArea.contains (p))
        cursor = juce::MouseCursor::PointingHandCursor;
    setMouseCursor (cursor);
}

void TuneDialog::mouseDown (const juce::MouseEvent& e)
{
    const float s = scale();
    const auto p = e.position;
    draggingByTitle = false;
    if (p.y < 34.0f * s)
    {
        draggingByTitle = true;
        dragger.startDraggingComponent (this, e);
        return;
    }
    for (int i = 0; i < categories.size(); ++i)
        if (tabBounds (i).contains (p))
        {
            selectedCategory = i;
            listScroll = 0.0f;
            if (! currentEntries().empty())
                selectedTuning = currentEntries().front().index;
            refresh();
            return;
        }
    if (const int row = rowAt (p); row >= 0)
    {
        const auto entry = currentEntries()[(size_t) row];
        if (customTabShown() && (deleteCrossBounds (row).contains (p) || e.mods.isRightButtonDown()))
        {
            deleteCustomTuning (entry);
            return;
        }
        selectedTuning = entry.index;
        refresh();
        return;
    }
    if (chosenIsRootDependent() && autoToggleArea.contains (p))
    {
        autoRoot = ! autoRoot;
        refresh();
        return;
    }
    if (importArea.contains (p))
        startImport();
}

void TuneDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (! draggingByTitle || ! e.mouseWasDraggedSinceMouseDown())
        return;
    // The whole panel stays inside the roll.
    juce::ComponentBoundsConstrainer inside;
    inside.setMinimumOnscreenAmounts (0x3fffffff, 0x3fffffff, 0x3fffffff, 0x3fffffff);
    dragger.dragComponent (this, e, &inside);
}

void TuneDialog::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! listArea.toFloat().contains (e.position))
        return;
    const float s = scale();
    const float v = listScroll - wheel.deltaY * 60.0f * s;
    const float most = std::max (0.0f, (float) truncated (24.0f * s) * (float) currentEntries().size() - (float) listArea.getHeight() + 4.0f * s);
    listScroll = v < 0.0f ? 0.0f : std::min (v, most);
    repaint();
}

//==============================================================================
void TuneDialog::deleteCustomTuning (const Entry& entry)
{
    if (entry.index < 0 || entry.index >= (int) allTunings.size() || allTunings[(size_t) entry.index].builtIn)
        return;
    // By the file the tuning was read from: two names may map to one sanitised file name.
    theory::deleteCustomTuning (allTunings[(size_t) entry.index]);
    reloadCustom();
    const auto& shown = currentEntries();
    if (! shown.empty())
        selectedTuning = shown.front().index;
    else if (! allTunings.empty())
        selectedTuning = 0;
    listScroll = 0.0f;
    refresh();
}

void TuneDialog::startImport()
{
    juce::Component::SafePointer<TuneDialog> self (this);
    if (choosers != nullptr)
    {
        platform::FileChooserPresenter::Request request;
        request.title = importTitle;
        request.patterns = "*.scl";
        choosers->chooseFile (request, [self] (const juce::File& file) {
            if (self != nullptr)
                self->importScalaFile (file);
        });
        return;
    }
    // A new import replaces the chooser still open.
    chooser = std::make_unique<juce::FileChooser> (importTitle, juce::File(), "*.scl", true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [self] (const juce::FileChooser& fc) {
                              if (self != nullptr)
                                  self->importScalaFile (fc.getResult());
                          });
}

void TuneDialog::importScalaFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return;
    // A file without one readable pitch is refused, as the Tuning Snap's import refuses it: kept,
    // it would be a tuning that changes nothing.
    const auto imported = theory::importScalaFile (file);
    if (! imported.ok)
    {
        if (onNotice)
            onNotice (imported.message);
        return;
    }
    reloadCustom();
    for (int i = 0; i < (int) allTunings.size(); ++i)
        if (allTunings[(size_t) i].name == imported.definition.name)
        {
            selectedTuning = i;
            break;
        }
    if (imported.notice.isNotEmpty() && onNotice)
        onNotice ("Imported " + file.getFileName() + ": " + imported.notice + ".");
    refresh();
}
} // namespace glimmerkey::dialogs
