#pragma once

#include "dialogs/tidy/TuneDialogFace.h"
#include "dialogs/tune/TunePreviewList.h"
#include "dialogs/widgets/GlowButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::platform
{
class FileChooserPresenter;
}

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
/** The floating "Tune Points" panel: the built-in and custom tunings in tabs by category, a fixed
    or automatic (bass-following) root, the reference frequency, a preview of how many cents each
    note or pitch point moves, the import of Scala files as custom tunings and their deletion.
    The roll applies the choice on Apply; the dialog itself never changes the notes. Everything
    runs on the message thread. */
class TuneDialog : public TuneDialogFace
{
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;

public:
    /** Imports ask `choosers` for the file; without one the dialog shows the system's chooser. */
    TuneDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes,
                platform::FileChooserPresenter* choosers = nullptr);
    ~TuneDialog() override;

    /** Told why an import was refused ("Not a readable Scala file: ..."); the roll shows it. */
    std::function<void (const juce::String&)> onNotice;

    //==============================================================================
    void setNotes (std::vector<model::NoteData> notes) override;
    const std::vector<theory::TuningDefinition>& tunings() const override { return allTunings; }
    int chosenTuning() const override { return selectedTuning; }
    int chosenRoot() const override;
    bool automaticRoot() const override { return autoRoot; }
    double referenceHz() const override { return reference; }

    //==============================================================================
    // What the panel shows and where, for its painting and for tests.
    const juce::StringArray& categoryNames() const noexcept { return categories; }
    int shownCategory() const noexcept { return selectedCategory; }
    /** The rows of the shown tab: each tuning's name and its index in tunings(). */
    struct Entry
    {
        juce::String name;
        int index = 0;
    };
    const std::vector<Entry>& currentEntries() const;
    juce::Rectangle<float> tabBounds (int category) const;
    /** Row i of the shown tab as drawn (it may lie outside the list when scrolled away). */
    juce::Rectangle<float> rowBounds (int row) const;
    /** The square around a custom row's delete cross that takes the press. */
    juce::Rectangle<float> deleteCrossBounds (int row) const;
    juce::Rectangle<int> listBounds() const noexcept { return listArea; }
    juce::Rectangle<float> autoToggleBounds() const noexcept { return autoToggleArea; }
    juce::Rectangle<float> importBounds() const noexcept { return importArea; }
    float listScrollOffset() const noexcept { return listScroll; }
    /** The preview as one text, each line ended by a newline. */
    juce::String previewText() const;
    TunePreviewList& previewList() noexcept { return previewBox; }
    juce::ComboBox& rootChoice() noexcept { return rootBox; }
    juce::TextEditor& referenceField() noexcept { return refField; }
    GlowButton& applyControl() noexcept { return applyButton; }
    GlowButton& cancelControl() noexcept { return cancelButton; }

    /** The chooser's answer: reads the Scala file and stores it as a custom tuning. */
    void importScalaFile (const juce::File& file);
    /** Reads the reference field, clamps it into 200..600 Hz and shows it with one decimal. */
    void commitReference();

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    float scale() const;
    bool chosenIsRootDependent() const;
    bool customTabShown() const;
    int categoryIndexOf (const juce::String& name) const;
    void rebuildCategories();
    void reloadCustom();
    void updatePreview();
    void refresh();
    void deleteCustomTuning (const Entry& entry);
    void startImport();
    int rowAt (juce::Point<float> p) const;
    void drawRows (juce::Graphics&) const;
    void drawDivider (juce::Graphics&, int y) const;

    platform::FileChooserPresenter* choosers = nullptr;
    std::vector<theory::TuningDefinition> builtInList, customList, allTunings;
    juce::StringArray categories;
    int selectedCategory = 0;
    int selectedTuning = 0;
    std::vector<std::vector<Entry>> categoryEntries;
    std::shared_ptr<const std::vector<model::NoteData>> notes; ///< by note number; shared with the preview
    bool autoRoot = true;
    double reference = 440.0;
    int tabsTop = 0, controlsTop = 0, buttonsTop = 0;
    int upperDividerY = -1, lowerDividerY = -1;
    juce::Rectangle<float> autoToggleArea;
    std::vector<float> tabWidths;
    juce::Rectangle<float> importArea;
    float listScroll = 0.0f;
    int rowHeight = 24;
    juce::Rectangle<int> listArea;

    juce::Label rootLabel, refLabel;
    juce::ComboBox rootBox;
    juce::TextEditor refField;
    TunePreviewList previewBox;
    GlowButton applyButton, cancelButton;
    juce::ComponentDragger dragger;
    bool draggingByTitle = false;
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace glimmerkey::dialogs
