// What a test arranges and reads of a field view's own state, which no other room reaches: one
// accessor per member, a reference to it (const for a const view). The probe is the view's only
// friend, and only tests include it.
#pragma once

#include "fieldview/koview.h"

namespace ko::test {

struct ViewProbe {
    template <class View> static auto& ShiftCount(View& v) { return v.m_nShiftCount; }
    template <class View> static auto& PrintPage(View& v) { return v.m_nPrintPage; }
    template <class View> static auto& PasteCount(View& v) { return v.m_nPasteCount; }
    template <class View> static auto& TitleFont(View& v) { return v.m_titleFont; }
    template <class View> static auto& IdFont(View& v) { return v.m_idFont; }
    template <class View> static auto& PeopleFont(View& v) { return v.m_peopleFont; }
    template <class View> static auto& ZoomWidth(View& v) { return v.m_nZoomWidth; }
    template <class View> static auto& FieldRect(View& v) { return v.m_rcField; }
    template <class View> static auto& TitleRect(View& v) { return v.m_rcTitle; }
    template <class View> static auto& DoubleBuffer(View& v) { return v.m_bDoubleBuffer; }
    template <class View> static auto& ShowPositionReadout(View& v) {
        return v.m_bShowPositionReadout;
    }
    template <class View> static auto& YardOffsets(View& v) { return v.m_yardOffsets; }
    template <class View> static auto& MidiFile(View& v) { return v.m_pMidiFile; }
    template <class View> static auto& SongTracks(View& v) { return v.m_pSongTracks; }
};

}  // namespace ko::test
