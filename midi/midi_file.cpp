/*
 * Reads a song file's tracks into attached track objects and keeps both sides linked: the file
 * lists its tracks without owning them, and each track points back at its file and at the output
 * playing it. Open or OpenMemory must succeed in mode 'r' before ReadAll, ReadTrack or
 * GetMetaEvent do anything; track i of the list reads the file's track i, located through IndexOf.
 * Closing, removing or freeing clears the link on both sides.
 */
#include "midi/midi_file.h"

#include <algorithm>
#include <limits>
#include <new>

namespace ko {

// ---- CMidiFile ----

CMidiFile::~CMidiFile() {
    Close();
    // Tracks attached while no file was open must not point at a destroyed file either.
    for (CMidiTrack* track : m_tracks) track->m_pFile = nullptr;
}

bool CMidiFile::Opened(std::unique_ptr<MidiFileHandle> handle, int mode, int format) {
    if (!handle) return false;
    // The format and header track count are taken from the opened handle.
    m_hFile = std::move(handle);
    m_bOpen = true;
    m_mode = static_cast<uint8_t>(mode & 0xFF);
    m_nFormat = m_hFile->format;
    m_nHeaderTracks = m_hFile->tracks;
    return true;
}

bool CMidiFile::Open(const std::string& path, int mode, int format) {
    Close();
    int fileFormat = 0;
    int tracks = 0;
    return Opened(OpenMidiFile(path, &fileFormat, mode, &tracks, &m_lastError), mode, format);
}

bool CMidiFile::OpenMemory(std::vector<uint8_t> bytes, int mode, int format) {
    Close();
    int fileFormat = 0;
    int tracks = 0;
    return Opened(OpenMidiMemory(std::move(bytes), &fileFormat, mode, &tracks, &m_lastError),
                  mode, format);
}

void CMidiFile::Close() {
    if (!m_bOpen) return;
    CloseMidiFile(std::move(m_hFile));
    m_bOpen = false;
    for (CMidiTrack* track : m_tracks) track->m_pFile = nullptr;
    m_tracks.clear();
    m_nHeaderTracks = 0;
}

void CMidiFile::AddTrack(CMidiTrack* track, int position) {
    // Adding a track already in this file does nothing; a track in another file leaves that file
    // first, so each track is in at most one list.
    if (!track || track->m_pFile == this) return;
    if (track->m_pFile) track->m_pFile->RemoveTrack(track);
    // A negative position or one past the end appends: with 3 tracks, 3 and -1 both append, and 1
    // inserts before the second.
    if (position < 0 || static_cast<size_t>(position) > m_tracks.size()) {
        m_tracks.push_back(track);
    } else {
        m_tracks.insert(m_tracks.begin() + position, track);
    }
    track->m_pFile = this;
    if (m_tracks.size() >= 2) m_nFormat = 1;
}

bool CMidiFile::RemoveTrack(CMidiTrack* track) {
    const int index = IndexOf(track);
    if (index < 0) return false;
    m_tracks.erase(m_tracks.begin() + index);
    track->m_pFile = nullptr;
    return true;
}

int CMidiFile::IndexOf(const CMidiTrack* track) const {
    // Tracks are read, looked up and freed in order: try where the last one was found and the
    // entries beside it before searching.
    for (size_t i : {m_lastIndex, m_lastIndex + 1, m_lastIndex - 1}) {
        if (i < m_tracks.size() && m_tracks[i] == track) {
            m_lastIndex = i;
            return static_cast<int>(i);
        }
    }
    auto it = std::find(m_tracks.begin(), m_tracks.end(), track);
    if (it == m_tracks.end()) return -1;
    m_lastIndex = static_cast<size_t>(it - m_tracks.begin());
    return static_cast<int>(m_lastIndex);
}

CMidiTrack* CMidiFile::GetTrack(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_tracks.size() ? m_tracks[static_cast<size_t>(i)]
                                                               : nullptr;
}

int CMidiFile::GetResolution() const {
    return m_bOpen ? static_cast<int>(MidiFileGetResolution(*m_hFile) & 0xFFFF) : 0;
}

bool CMidiFile::ReadAll() {
    if (!IsOpenForReading() || m_tracks.empty()) return false;
    RewindMidiFile(*m_hFile);
    for (CMidiTrack* track : m_tracks) {
        track->m_nCount = 0;
        track->m_nFirst = 0;
        ReadTrack(track);
    }
    if (IMidiTrackOutput* output = m_tracks.front()->m_pMidiOut) {
        if (IMidiSyncResolution* sync = output->GetSync()) sync->SetResolution(GetResolution());
    }
    return true;
}

bool CMidiFile::ReadTrack(CMidiTrack* track) {
    const int index = IndexOf(track);
    if (!IsOpenForReading() || index < 0) return false;
    MidiFileHandle& h = *m_hFile;
    std::vector<MidiEvent>& events = track->m_events;
    size_t count = 0;
    while (!MidiTrackEnded(h, index)) {
        // Every event takes at least one byte of the track, so a batch never needs more room
        // than the bytes left (and one slot to find the end in).
        const size_t room = std::clamp<uint32_t>(MidiTrackBytesLeft(h, index), 1, CMidiTrack::kBatch);
        // The buffer grows only when fewer than `room` slots are free past `count`, to at least
        // count + room and roughly double: at size 8192, all filled, with room 8192 it becomes
        // 16384.
        if (events.size() - count < room) {
            try {
                events.resize(std::max(count + room, events.size() + count));
            } catch (const std::bad_alloc&) {
                break;  // keep what was read
            }
        }
        // The reader's result is added to the count of events written; the loop ends when the
        // track reports its end.
        count += static_cast<size_t>(
            ReadMidiEvents(h, index, events.data() + count, static_cast<int>(room)));
    }
    track->m_nCount = static_cast<int>(count);
    track->m_nFirst = 0;
    // Clearing the flag makes GetName read the name again from this file.
    track->m_bNameRead = false;
    track->GetName();
    return count != 0;
}

bool CMidiFile::GetMetaEvent(const CMidiTrack* track, int type, std::string& data) {
    const int index = IndexOf(track);
    if (!IsOpenForReading() || index < 0) return false;
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (ReadMetaEvent(*m_hFile, index, type, &bytes, &length) != 0) return false;
    data.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

// ---- CMidiTrack ----

CMidiTrack::~CMidiTrack() {
    Free();
}

void CMidiTrack::Free() {
    // Leaving the file and then the output means neither keeps a pointer to this track once it is
    // freed.
    if (m_pFile) m_pFile->RemoveTrack(this);
    if (IMidiTrackOutput* output = m_pMidiOut) {
        output->DetachTrack(this);
        m_pMidiOut = nullptr;
    }
    // Swapping with an empty vector releases the buffer's memory, which clear would keep.
    std::vector<MidiEvent>().swap(m_events);
    m_nCount = 0;
    m_nFirst = 0;
}

const MidiEvent* CMidiTrack::GetEvent(int i) const {
    // Bounded by the count read, not the buffer size, so slots past the last event are never
    // returned.
    return i >= 0 && i < m_nCount ? &m_events[static_cast<size_t>(i)] : nullptr;
}

MidiEvent* CMidiTrack::GetEvent(int i) {
    return i >= 0 && i < m_nCount ? &m_events[static_cast<size_t>(i)] : nullptr;
}

std::vector<MidiEvent> CMidiTrack::CopyEvents(int position, int& n) const {
    uint64_t time = 0;
    // Sums the deltas of events before `position`, capped at the count, as the start time for the
    // other overload.
    for (int i = 0; i < std::min(position, m_nCount); ++i)
        time += m_events[static_cast<size_t>(i)].time;
    return CopyEvents(position, n, time);
}

std::vector<MidiEvent> CMidiTrack::CopyEvents(int position, int& n, uint64_t timeBefore) const {
    if (position < 0 || position >= m_nCount || n <= 0) {
        n = 0;
        return {};
    }
    n = std::min(n, m_nCount - position);
    uint64_t time = timeBefore;
    // Example: timeBefore 100 and deltas 10 and 20 give absolute times 110 and 130; sums past the
    // 32-bit maximum are held at it.
    std::vector<MidiEvent> copy(m_events.begin() + position, m_events.begin() + position + n);
    for (MidiEvent& e : copy) {
        time += e.time;
        e.time = static_cast<uint32_t>(std::min<uint64_t>(time, std::numeric_limits<uint32_t>::max()));
    }
    return copy;
}

const std::string& CMidiTrack::GetName() {
    // While the file is not open for reading the flag stays clear, so a later call still tries; a
    // missing type-3 event leaves the name empty.
    if (!m_bNameRead && m_pFile && m_pFile->IsOpenForReading()) {
        if (!m_pFile->GetMetaEvent(this, 3, m_name)) m_name.clear();
        m_bNameRead = true;
    }
    return m_name;
}

}  // namespace ko
