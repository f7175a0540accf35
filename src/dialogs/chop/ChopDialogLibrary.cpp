// The chop dialog's files: the rhythm list (built-in rhythms, then the user's rhythm files) and
// the preset box with its menu, saving and loading.
#include "dialogs/chop/ChopDialog.h"

#include "dialogs/chop/RhythmStrip.h"
#include "platform/AtomicFileWriter.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::dialogs
{
namespace
{
// layoutRhythmList, rowTop and rowAt have to agree on these two heights, and the row paint uses
// literal 28, 30 and 20 pixel sizes that must follow them. With 12 built-in and 3 user rhythms the
// content is 15 * 30 + 20 = 470 pixels high.
constexpr int rhythmRowHeight = 30;
constexpr int userHeaderHeight = 20;
// Listed files use the menu ids 1..N, so the two actions sit far above them.
// handlePresetMenuResult tests these ids before the file range.
constexpr int saveItem = 9001, folderItem = 9002;
} // namespace

//==============================================================================
void ChopDialog::buildRhythms()
{
    // Both vectors are filled in step: index i has to mean the same rhythm in each, because
    // selection, search and painting share one index.
    rhythms.clear();
    rhythmNames.clear();
    for (auto& r : builtInChopRhythms())
    {
        // The name is copied before the rhythm is moved out of the temporary entry.
        rhythmNames.push_back (r.name);
        rhythms.push_back (std::move (r.rhythm));
    }
    // The count has to be fixed before loadUserRhythms runs, since that cuts both vectors back to
    // it.
    builtInRhythmCount = (int) rhythms.size();
    loadUserRhythms();
    layoutRhythmList();
}

// Replaces the user part of the list and leaves the built-in rows and their indexes alone. User
// indexes may change, and selectedRhythm and the list's size are not updated here, so a caller
// that cares about the selection looks it up again by name.
void ChopDialog::loadUserRhythms()
{
    rhythms.resize ((size_t) builtInRhythmCount);
    rhythmNames.resize ((size_t) builtInRhythmCount);
    // A folder that doesn't exist yet is created and has nothing to read, so the list ends up with
    // the built-ins alone.
    if (! userRhythmsFolder.isDirectory())
    {
        userRhythmsFolder.createDirectory();
        return;
    }
    for (auto& r : loadChopRhythmFolder (userRhythmsFolder))
    {
        rhythmNames.push_back (r.name);
        rhythms.push_back (std::move (r.rhythm));
    }
}

void ChopDialog::reloadUserRhythms()
{
    // The name is taken before the rescan because an index may mean another rhythm afterwards: if
    // row 13 is selected and a new file is listed ahead of it, the same rhythm comes back as row
    // 14. An index outside the list gives an empty name.
    const auto name = selectedRhythm >= 0 && selectedRhythm < (int) rhythmNames.size() ? juce::String (rhythmNames[(size_t) selectedRhythm])
                                                                                        : juce::String();
    loadUserRhythms();
    const int found = findRhythm (name);
    selectedRhythm = found >= 0 ? found : 0;
    layoutRhythmList();
    // In Slices mode the boundaries don't come from the selected rhythm, so a rescan has nothing
    // new to preview.
    if (mode == 1)
        notifyChanged();
}

// The match is exact, including upper and lower case, and the first hit wins. As built-ins come
// first, a user rhythm with the name of a built-in one resolves to the built-in.
int ChopDialog::findRhythm (const juce::String& name) const
{
    const auto wanted = name.toStdString();
    for (size_t i = 0; i < rhythmNames.size(); ++i)
        if (rhythmNames[i] == wanted)
            return (int) i;
    return -1;
}

void ChopDialog::layoutRhythmList()
{
    rhythmList.owner = this;
    // The USER header takes up room only when both groups are present; rowTop and the row paint
    // repeat this test and must give the same answer.
    const bool user = builtInRhythmCount > 0 && builtInRhythmCount < (int) rhythms.size();
    // The position is kept, so a relayout doesn't scroll the list. The width leaves 12 pixels of
    // the viewport free, and the minimums keep the content from collapsing while the viewport has
    // no size or the list is empty.
    rhythmList.setBounds (rhythmList.getX(), rhythmList.getY(), std::max (rhythmViewport.getWidth() - 12, 100),
                          std::max ((int) rhythms.size() * rhythmRowHeight + (user ? userHeaderHeight : 0), 10));
    rhythmList.repaint();
}

int ChopDialog::RhythmListContent::rowTop (int row) const
{
    const bool user = owner != nullptr && owner->builtInRhythmCount > 0 && owner->builtInRhythmCount < (int) owner->rhythms.size();
    // With 5 built-in rhythms, row 4 starts at 120 and row 5, the first user row, at 5 * 30 + 20 =
    // 170. The 20 pixels from 150 belong to the header.
    return row * rhythmRowHeight + (user && row >= owner->builtInRhythmCount ? userHeaderHeight : 0);
}

int ChopDialog::RhythmListContent::rowAt (int y) const
{
    if (owner == nullptr)
        return -1;
    // A plain division by the row height would be wrong below the USER header, so each row's own
    // range is tested. The header and the space under the last row match no row and give -1, which
    // makes them dead to hover and clicks.
    for (int i = 0; i < (int) owner->rhythms.size(); ++i)
        if (y >= rowTop (i) && y < rowTop (i) + rhythmRowHeight)
            return i;
    return -1;
}

void ChopDialog::RhythmListContent::mouseMove (const juce::MouseEvent& e)
{
    const int row = rowAt (e.y);
    // Repaints when the pointer crosses into another row, not on every mouse move.
    if (row != hoveredRow)
    {
        hoveredRow = row;
        repaint();
    }
}

void ChopDialog::RhythmListContent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow != -1)
    {
        hoveredRow = -1;
        repaint();
    }
}

void ChopDialog::RhythmListContent::mouseDown (const juce::MouseEvent& e)
{
    const int row = rowAt (e.y);
    // rowAt also answers -1 without an owner, so past this point the owner can be used unchecked.
    if (row < 0)
        return;
    // Picking a rhythm also switches the dialog to Rhythm mode. Both fields are set before
    // notifyChanged, so the preview it sends belongs to the clicked rhythm.
    owner->mode = 1;
    owner->selectedRhythm = row;
    owner->applyMode();
    owner->notifyChanged();
    repaint();
}

void ChopDialog::RhythmListContent::paint (juce::Graphics& g)
{
    if (owner == nullptr)
        return;
    const auto accent = owner->themes.accent();
    const float W = (float) getWidth();
    g.setFont (uikit::uiFont (12.0f));
    const bool user = owner->builtInRhythmCount > 0 && owner->builtInRhythmCount < (int) owner->rhythms.size();
    for (int i = 0; i < (int) owner->rhythms.size(); ++i)
    {
        const float y = (float) rowTop (i);
        // The viewport shows a few rows of a list that may hold hundreds (the USER header above
        // a row is part of it).
        if (! g.clipRegionIntersects ({ 0, (int) y - userHeaderHeight, getWidth(), rhythmRowHeight + userHeaderHeight }))
            continue;
        // Slices mode keeps selectedRhythm but doesn't highlight it, so switching back finds the
        // earlier choice.
        const bool selected = owner->mode == 1 && i == owner->selectedRhythm;
        if (selected || i == hoveredRow)
        {
            g.setColour (selected ? accent.withAlpha ((juce::uint8) 0x40) : juce::Colour (0x15ffffff));
            g.fillRoundedRectangle (2.0f, y + 1.0f, W - 4.0f, 28.0f, 4.0f);
        }
        // The header has no row of its own: the first user row draws it into the 20 pixels that
        // rowTop left above it.
        if (user && i == owner->builtInRhythmCount)
        {
            g.setColour (accent);
            g.setFont (uikit::uiFontSemiBold (9.0f));
            g.drawText ("USER", juce::Rectangle<float> (8.0f, y - 20.0f, 44.0f, 20.0f), juce::Justification::centredLeft, true);
            g.setColour (accent.withAlpha ((juce::uint8) 0x59));
            g.fillRect (42.0f, y - 10.0f, W - 50.0f, 1.0f);
            // The row font is set once before the loop, so the header has to put it back for this
            // name and the rows after it.
            g.setFont (uikit::uiFont (12.0f));
        }
        const auto name = i < (int) owner->rhythmNames.size() ? juce::String (owner->rhythmNames[(size_t) i]) : juce::String ("Preset");
        g.setColour (selected ? juce::Colours::white : juce::Colour (0xffcbd5e1));
        g.drawText (name, juce::Rectangle<float> (10.0f, y, 120.0f, 30.0f), juce::Justification::centredLeft, true);
        const auto& rhythm = owner->rhythms[(size_t) i];
        // A rhythm of practically no length shows its name without a strip. The name column ends
        // at 130 and the strip stops 8 pixels before the right edge: a width of 300 leaves it 162.
        if (rhythm.length > 0.001)
        {
            const float tw = W - 130.0f - 8.0f;
            g.setColour (juce::Colour (0xff0f172a));
            g.fillRoundedRectangle (130.0f, y + 9.0f, tw, 12.0f, 3.0f);
            paintRhythmStrip (g, rhythm, { 130.0f, y + 10.0f, tw, 10.0f }, selected ? accent : accent.withAlpha (0.6f));
        }
    }
}

//==============================================================================
ChopPreset ChopDialog::presetFromControls() const
{
    ChopPreset p;
    p.mode = mode;
    p.slices = sliceCount();
    p.gap = gapFraction();
    p.followCurve = followCurve;
    p.rate = rate;
    // The rhythm is stored by name because indexes move as user files come and go. With an index
    // outside the list the field stays unset, and applyPreset then leaves the selection alone.
    if (selectedRhythm >= 0 && selectedRhythm < (int) rhythmNames.size())
        p.rhythm = juce::String (rhythmNames[(size_t) selectedRhythm]);
    p.speed = speedCanvas.points;
    p.gapCurve = gapCanvas.points;
    p.velocity = velocityCanvas.points;
    return p;
}

// Puts a preset into the controls and ends with one notifyChanged, after the curves are in place.
// A Rhythm preset whose rhythm can't be found still loads and keeps the current selection; the
// rhythm name in a Slices preset is not looked at.
void ChopDialog::applyPreset (const ChopPreset& preset, const juce::String& name)
{
    // A mode outside the two known ones is pulled to the nearest: 7 becomes 1 and -3 becomes 0.
    const int m = juce::jlimit (0, 1, preset.mode);
    if (m == 1 && preset.rhythm.has_value())
    {
        int i = findRhythm (*preset.rhythm);
        // The file may have been added since the last scan, so the folder is read once more before
        // the name is given up.
        if (i < 0 && preset.rhythm->isNotEmpty())
        {
            loadUserRhythms();
            i = findRhythm (*preset.rhythm);
        }
        if (i >= 0)
            selectedRhythm = i;
    }
    setSlices (preset.slices);
    setGap (preset.gap);
    followCurve = preset.followCurve;
    setRate (preset.rate);
    mode = m;
    applyMode();
    // A curve needs at least two points to span the note; one with fewer is replaced by the flat
    // curve.
    speedCanvas.setPoints (preset.speed.size() >= 2 ? preset.speed : flatChopCurve());
    gapCanvas.setPoints (preset.gapCurve.size() >= 2 ? preset.gapCurve : flatChopCurve());
    velocityCanvas.setPoints (preset.velocity.size() >= 2 ? preset.velocity : flatChopCurve());
    presetName = name;
    notifyChanged();
}

bool ChopDialog::applyChopPresetFile (const juce::File& file)
{
    // The file is read completely before a control is touched, so a refused preset leaves the
    // settings as they were and changes just the hint line.
    const auto read = readChopPresetFile (file);
    if (! read.preset)
    {
        fileMessage = "Couldn't load " + file.getFileName() + ": " + read.error;
        repaint();
        return false;
    }
    fileMessage.clear();
    applyPreset (*read.preset, file.getFileNameWithoutExtension());
    return true;
}

bool ChopDialog::saveChopPresetText (const juce::File& chosen)
{
    return writeChopPresetText (this, chopPresetText (presetFromControls()), chosen);
}

// Static and given a SafePointer because the answer to a question box can arrive after the dialog
// is gone. The file is written either way; only the naming of the preset needs the dialog.
bool ChopDialog::writeChopPresetText (juce::Component::SafePointer<ChopDialog> dialog, const juce::String& text, const juce::File& chosen)
{
    // The extension is replaced, not appended: "Swing.txt" is written as "Swing.gkchop".
    const auto target = chosen.withFileExtension ("gkchop");
    // Through a temporary file whose every write is checked: a full disk keeps the preset that was there.
    juce::String problem;
    // Line ends are first reduced to "\n" and then expanded, so text that already has "\r\n"
    // doesn't end up with "\r\r\n".
    const bool ok = platform::AtomicFileWriter::writeText (target, text.replace ("\r\n", "\n").replace ("\n", "\r\n"), &problem);
    if (! ok)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Couldn't save preset",
                                                "Glimmerkey couldn't write " + target.getFullPathName() + ": " + problem + ".");
    else if (dialog != nullptr)
    {
        dialog->presetName = target.getFileNameWithoutExtension();
        dialog->repaint();
    }
    return ok;
}

void ChopDialog::showPresetMenu()
{
    presetsFolder.createDirectory();
    // This list is captured by the menu's callback, so an id still points to the file that was
    // shown even if the folder changes while the menu is open.
    const auto files = listChopPresetFiles (presetsFolder);
    juce::PopupMenu menu;
    if (files.isEmpty())
        menu.addItem (-1, "No presets yet - set up a chop and hit Save", false);
    for (int i = 0; i < files.size(); ++i)
    {
        const auto name = files[i].getFileNameWithoutExtension();
        // Ids start at 1 because JUCE answers 0 when the menu is dismissed. The tick goes by name,
        // so it marks the preset loaded or saved last.
        menu.addItem (i + 1, name, true, name == presetName);
    }
    menu.addSeparator();
    menu.addItem (saveItem, "Save current as preset...");
    menu.addItem (folderItem, "Open presets folder");
    presetMenuOpen = true;
    repaint();
    juce::Component::SafePointer<ChopDialog> safe (this);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideArea (menu, localAreaToGlobal (presetBoxBounds), this,
                                        juce::PopupMenu::Options().withMinimumWidth (presetBoxBounds.getWidth())),
                        [safe, files] (int result) {
                            if (safe != nullptr)
                                safe->handlePresetMenuResult (result, files);
                        });
}

void ChopDialog::handlePresetMenuResult (int result, const juce::Array<juce::File>& files)
{
    // A dismissed menu arrives here as 0 and matches none of the branches, but the flag still has
    // to be cleared or the box would stay lit.
    presetMenuOpen = false;
    repaint();
    if (result == saveItem)
        writeChopPreset();
    else if (result == folderItem)
    {
        presetsFolder.createDirectory();
        presetsFolder.revealToUser();
    }
    else if (result >= 1 && result <= files.size())
        applyChopPresetFile (files[result - 1]);
}

void ChopDialog::writeChopPreset()
{
    presetsFolder.createDirectory();
    // JUCE needs the chooser object to live until its callback, so it is a member and not a local.
    chooser = std::make_unique<juce::FileChooser> ("Save Chop Preset", presetsFolder, "*.gkchop");
    juce::Component::SafePointer<ChopDialog> safe (this);
    // The text is taken now: a dialog closed while the chooser is open still gets its file.
    const auto text = chopPresetText (presetFromControls());
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [safe, text] (const juce::FileChooser& fc) {
                              const auto chosen = fc.getResult();
                              // A cancelled chooser gives an empty file.
                              if (chosen == juce::File())
                                  return;
                              const auto target = chosen.withFileExtension ("gkchop");
                              // The chooser asked about overwriting the name as it was typed. If
                              // "Swing" was typed and becomes "Swing.gkchop", that file hasn't
                              // been asked about, so an existing one gets its own question. A
                              // difference in case alone counts as the same name.
                              if (target.getFullPathName().equalsIgnoreCase (chosen.getFullPathName()) || ! target.existsAsFile())
                              {
                                  writeChopPresetText (safe, text, target);
                                  return;
                              }
                              const auto question = juce::MessageBoxOptions()
                                                        .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                                        .withTitle ("Replace preset?")
                                                        .withMessage ("A Chop preset named \"" + target.getFileNameWithoutExtension()
                                                                      + "\" already exists. Replace it?")
                                                        .withButton ("OK")
                                                        .withButton ("Cancel");
                              juce::AlertWindow::showAsync (question, [safe, text, target] (int button) {
                                  // OK, the first button, answers 1; with another answer the
                                  // existing preset stays untouched.
                                  if (button == 1)
                                      writeChopPresetText (safe, text, target);
                              });
                          });
}
} // namespace glimmerkey::dialogs
