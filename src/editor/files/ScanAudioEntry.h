#pragma once

#include "editor/files/HouseModal.h"

#include <memory>

namespace glimmerkey::editor
{
struct EditorContext;
class AudioExportCommands;
class ScanEntryComp;

/** The window's "Scan Audio" card: the sketch's own sound (rendered through the instrument, its
    effects and the master) or an audio file becomes a spectrogram scan layer. Only one card is up
    at a time. Message thread. */
class ScanAudioEntry
{
public:
    ScanAudioEntry (EditorContext& context, AudioExportCommands& audio);
    ~ScanAudioEntry();

    /** `openScanAudioEntry`: opens the card over the roll, or says a render is already running. */
    void openScanAudioEntry();
    /** `chooseScanAudioFile`: the file chooser for a scan source; a chosen file goes to the roll. */
    void chooseScanAudioFile();

    HouseModal* entryModal() const noexcept { return scanEntryModal.get(); }
    ScanEntryComp* entryContent() const noexcept;

private:
    void closeEntry();

    EditorContext& ctx;
    AudioExportCommands& audio;
    std::unique_ptr<HouseModal> scanEntryModal;
};
} // namespace glimmerkey::editor
