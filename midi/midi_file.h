// A song's MIDI file and its event tracks: `CMidiFile` reads the file's tracks from the song's
// start tick into `CMidiTrack`s, which the MIDI output then merges and plays.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_event.h"
#include "midi/smf_reader.h"

namespace ko {

class CMidiTrack;

// What the file needs of the sync clock: the resolution of the song it plays.
class IMidiSyncResolution {
public:
    virtual ~IMidiSyncResolution() = default;
    virtual void SetResolution(int ticksPerQuarter) = 0;
};

// What a track needs of the output it is attached to.
class IMidiTrackOutput {
public:
    virtual ~IMidiTrackOutput() = default;
    // Forgets the track; the output never touches it again.
    virtual void DetachTrack(CMidiTrack* track) = 0;
    // The sync the output plays through, or null.
    virtual IMidiSyncResolution* GetSync() const = 0;
};

class CMidiFile {
public:
    CMidiFile() = default;
    virtual ~CMidiFile();
    CMidiFile(const CMidiFile&) = delete;
    CMidiFile& operator=(const CMidiFile&) = delete;

    // Closes a file already open, then opens `path` ('r' only). `format` is for writing.
    bool Open(const std::string& path, int mode, int format);
    // The same over the bytes of a file.
    bool OpenMemory(std::vector<uint8_t> bytes, int mode, int format);
    // Closes the file and detaches every track.
    void Close();

    // Attaches a track at the end (or before `position`); with a second track the format is 1.
    void AddTrack(CMidiTrack* track, int position = -1);
    bool RemoveTrack(CMidiTrack* track);

    // Rewinds and reads every attached track (track i of the list reads the file's track i), then
    // gives the sync of the first track's output the file's division. FALSE when the file is not
    // open for reading or has no attached tracks.
    bool ReadAll();
    // Reads one attached track from the song's start tick. TRUE when it kept an event.
    virtual bool ReadTrack(CMidiTrack* track);

    // A copy of the data of the track's first meta event of `type`; false when it has none.
    bool GetMetaEvent(const CMidiTrack* track, int type, std::string& data);

    bool IsOpen() const { return m_bOpen; }
    bool IsOpenForReading() const { return m_bOpen && m_mode == 'r'; }
    int GetFormat() const { return m_nFormat; }
    int GetHeaderTracks() const { return m_nHeaderTracks; }
    int GetTrackCount() const { return static_cast<int>(m_tracks.size()); }
    CMidiTrack* GetTrack(int i) const;
    // Ticks per quarter note (16 bits); 0 when closed.
    int GetResolution() const;
    // Why the last Open failed.
    MidiFileError GetLastError() const { return m_lastError; }

private:
    bool Opened(std::unique_ptr<MidiFileHandle> handle, int mode, int format);
    int IndexOf(const CMidiTrack* track) const;

    std::unique_ptr<MidiFileHandle> m_hFile;
    bool m_bOpen = false;
    uint8_t m_mode = 0;
    int m_nFormat = 0;
    int m_nHeaderTracks = 0;
    // Attached tracks, not owned. A deque, so that freeing the tracks of a file with thousands
    // of them in order (from the front or the back) stays linear.
    std::deque<CMidiTrack*> m_tracks;
    mutable size_t m_lastIndex = 0;  // where IndexOf last found a track
    MidiFileError m_lastError = MidiFileError::none;
};

class CMidiTrack {
public:
    // Events are read in batches of this many.
    static constexpr int kBatch = 8192;

    CMidiTrack() = default;
    ~CMidiTrack();  // as Free
    CMidiTrack(const CMidiTrack&) = delete;
    CMidiTrack& operator=(const CMidiTrack&) = delete;

    // Leaves the file and the output and frees the events.
    void Free();

    // Event i, or null when i is not below the count.
    const MidiEvent* GetEvent(int i) const;
    MidiEvent* GetEvent(int i);
    // Up to `n` events from `position` with absolute times (the first is the sum of the times of
    // events 0..position). `n` is cut to what there is; empty with n = 0 past the end.
    std::vector<MidiEvent> CopyEvents(int position, int& n) const;
    // The same when the caller knows the sum of the times of events 0..position-1.
    std::vector<MidiEvent> CopyEvents(int position, int& n, uint64_t timeBefore) const;
    // The data of the track's first meta event of type 3, read once while its file is open.
    const std::string& GetName();

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return static_cast<int>(m_events.size()); }
    int GetFirst() const { return m_nFirst; }
    CMidiFile* GetFile() const { return m_pFile; }
    IMidiTrackOutput* GetOutput() const { return m_pMidiOut; }
    // Set by the output when it attaches or detaches the track.
    void SetOutput(IMidiTrackOutput* output) { m_pMidiOut = output; }

private:
    friend class CMidiFile;

    CMidiFile* m_pFile = nullptr;
    IMidiTrackOutput* m_pMidiOut = nullptr;
    // The buffer is allocated when the track is read, and only as large as the track's bytes
    // can fill, so a file with many tiny tracks cannot make it huge.
    std::vector<MidiEvent> m_events;
    int m_nCount = 0;
    int m_nFirst = 0;
    std::string m_name;
    bool m_bNameRead = false;
};

}  // namespace ko
