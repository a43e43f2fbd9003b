// One open show: its formations, people, step comments and songs, the people pictures and the
// show-level settings, with the show file record and the document's lookups and upkeep.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/archive.h"
#include "model/docview.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/pictures.h"
#include "model/wintypes.h"

namespace ko {

// The stored settings of a show, in declaration order, with their defaults:
// X(type, member, default).
#define KO_DOC_SETTINGS(X) \
    X(double, m_dDefaultStepSize, 45.0) \
    X(double, m_dDefaultInterval, 90.0) \
    X(double, m_dSnapDistance, 90.0) \
    X(double, m_dFieldWidth, 7200.0) \
    X(double, m_dFieldHeight, 3780.0) \
    X(double, m_dHash1, 1260.0) \
    X(double, m_dHash2, 2520.0) \
    X(int, m_bShowHash1, 1) \
    X(int, m_bShowHash2, 1) \
    X(int, m_bVertical8, 1) \
    X(int, m_bHorizontal8, 1) \
    X(int, m_bVertical4, 0) \
    X(int, m_bHorizontal4, 0) \
    X(int, m_bVertical2, 0) \
    X(int, m_bHorizontal2, 0) \
    X(int, m_bVertical1, 0) \
    X(int, m_bHorizontal1, 0) \
    X(int, m_bDotted8, 0) \
    X(int, m_bDotted4, 0) \
    X(int, m_bDotted2, 0) \
    X(int, m_bDotted1, 0) \
    X(int, m_bBold8, 0) \
    X(int, m_nFieldPreset, 0) \
    X(int, m_bCenterHorizontal, 0) \
    X(COLORREF, m_crField, 0xFFFFFF) \
    X(COLORREF, m_crLines8, 0x000000) \
    X(COLORREF, m_crLines4, 0x414141) \
    X(COLORREF, m_crLines2, 0x828282) \
    X(COLORREF, m_crLines1, 0xC8C8C8) \
    X(COLORREF, m_crHash, 0x000000) \
    X(COLORREF, m_crFuture, 0x969696) \
    X(COLORREF, m_crPast, 0x969696) \
    X(COLORREF, m_crIdNumbers, 0x000000) \
    X(COLORREF, m_crFormationLine, 0x000000) \
    X(COLORREF, m_crPeople, 0x000000) \
    X(COLORREF, m_crPeopleFill, 0xFFFFFF) \
    X(COLORREF, m_crSelected, 0x00FF00) \
    X(COLORREF, m_crFlag, 0xFFFFFF) \
    X(int, m_bSaveStepsToMemory, 1) \
    X(int, m_nTempo, 300) \
    X(int, m_bStepBeep, 0) \
    X(int, m_bShowBitmaps, 0) \
    X(int, m_bShowFlags, 1) \
    X(int, m_bShowIds, 0) \
    X(int, m_bOutlineFuture, 0) \
    X(int, m_bOutlinePast, 1) \
    X(int, m_bShowSnapPoints, 0) \
    X(int, m_bSnapOnSizeAndDraw, 0) \
    X(int, m_bFormationSnapOnMove, 0) \
    X(int, m_bUndoEnabled, 1) \
    X(int, m_bUndoToMemory, 1) \
    X(int, m_bPrintColor, 0) \
    X(int, m_bSticky, 1) \
    X(int, m_nCurrentStep, 0) \
    X(int, m_bOutlineFill3D, 0) \
    X(int, m_bFill3D, 1) \
    X(int, m_nLabelSide, 3) \
    X(int, m_nIdSize, 50) \
    X(int, m_n3DHeight, 1200) \
    X(int, m_n3DDepth, 1700) \
    X(int, m_b3DHeightOption, 1) \
    X(int, m_nShapeSize, 24) \
    X(int, m_nPrintMode, 2) \
    X(int, m_bDirectionalIndicators, 1) \
    X(int, m_bDrawOnAnimate, 0) \
    X(int, m_bIdAsIndex, 0) \
    X(int, m_bShowMarchModes, 0) \
    X(int, m_bShowStepSizes, 0) \
    X(int, m_bLetterFill, 0) \
    X(int, m_bShowPaths, 0) \
    X(int, m_nPeopleSize, 50) \
    X(int, m_nControlHandleSize, 36) \
    X(int, m_nShapeHandleSize, 36) \
    X(int, m_bLoopAtEnd, 0) \
    X(int, m_bStopAtEnd, 1) \
    X(int, m_bPlaySongs, 1) \
    X(int, m_bStopAtPicture, 0) \
    X(int, m_nMidiDevice, 0)

// Everything a show holds, apart from the document's views, file name and modified flag: what
// opening a file replaces as a whole.
struct CKoDocShow {
    // ---- Owned collections

    OwnedList<CFormation> m_formations;  // ordered by (step, number)
    OwnedList<CPerson> m_people;
    std::vector<std::string> m_comments;  // "step text", one a step
    std::vector<std::string> m_songs;     // "begin steps path", one a song
    OwnedList<CFormation> m_undoFormations;
    OwnedList<CPerson> m_undoPeople;
    std::vector<CFormation*> m_selection;  // selected formations; points only
    std::array<std::unique_ptr<CTransparentBitmap>, kPersonGroupCount> m_pictures;
    std::array<std::string, kPersonGroupCount> m_strPicturePath;  // empty: built-in picture
    // Client, Client Contact Info, Company, Date, Designer, Contact Info, Other Information,
    // Title.
    std::array<std::string, 8> m_strInfo;

    // ---- State that is not stored

    int m_nLastStep = 0;
    BYTE m_bAnimating = 0;
    BYTE m_bSongPlaying = 0;
    BYTE m_bPointMode = 0;   // the Line tool makes point formations
    BYTE m_bLassoMode = 0;   // the polygon tool selects by lasso
    BYTE m_bCustomPictures = 0;
    std::string m_strPlayingSong;
    int m_nPlayingSongBegin = 0;
    WORD m_wFileVersion = 12;
    CPerson* m_pStepViewPerson = nullptr;  // the member the next step view shows
    void* m_pNewViewFrame = nullptr;       // the frame created last for a list view

    // ---- Settings (stored)

#define KO_DECLARE_SETTING(type, name, value) type name = value;
    KO_DOC_SETTINGS(KO_DECLARE_SETTING)
#undef KO_DECLARE_SETTING
};

class CKoDoc : public CDocument, public CKoDocShow {
public:
    // The format version that saving writes.
    static constexpr WORD kFileVersion = 12;

    CKoDoc();
    ~CKoDoc() override;
    CKoDoc(const CKoDoc&) = delete;
    CKoDoc& operator=(const CKoDoc&) = delete;

    // ---- The show file

    // Writes or reads the whole show record, with the renumbering before a save and the
    // relinking, placing, parking and clamping after a load. Loading appends to the lists.
    void Serialize(CArchive& ar);

    // File > Open: reads the show in `path`. An empty file opens as a new show. The show is
    // read into a fresh state that replaces this one only when the whole read succeeded; on
    // failure the message port says why and the document is left as it was.
    bool OnOpenDocument(const std::string& path);
    // File > Save: writes the show to `path` atomically. On failure the message port says why
    // and the file is left as it was.
    bool OnSaveDocument(const std::string& path);
    // File > New: the constructor's defaults, and nothing else.
    bool OnNewDocument();

    // The show read from the bytes of a show file, replacing this one only on success (an
    // empty buffer gives a new show). Throws what the read throws (CArchiveException).
    void LoadShow(const std::vector<uint8_t>& bytes);
    // The show as the bytes of a show file (renumbers and clamps as a save does).
    std::vector<uint8_t> SaveShow();

    // ---- Steps

    void SetCurrentStep(int step) { m_nCurrentStep = step; }
    void RecalcLastStep();

    // ---- Formations and people

    // The document takes the formation over: it gets the current step, the lowest free number
    // from the count of formations + 1 on, the line colour and interval of new formations and
    // this document, and goes in (step, number) order.
    void AddFormation(CFormation* formation);
    // The same with a given step in place of the current step.
    void AddFormationAtStep(CFormation* formation, int step);
    CFormation* FindFormation(int number) const;
    CPerson* FindPerson(int number) const;
    // Takes the formation out of the show and deletes it. The field views are told first; any
    // place still on it is then taken away from its member, whose next place marches in Float.
    void RemoveFormation(CFormation* formation);
    // Takes the person out of the show, with any place it still has, and deletes it.
    void RemovePerson(CPerson* person);
    int NextFreePersonNumber() const;
    int MaxPersonNumber() const;
    void RenumberPeople();
    void RenumberFormations();
    // Points every place at its formation and person and enters it in its formation's slot
    // array; then every formation's slots are compacted so that each is filled exactly once.
    // Throws CArchiveException(badIndex) for a place that names no formation or slot.
    void RelinkPlaces();
    void SortPeopleByNumber();
    void SortPeopleByRow(IFieldView* view);
    // The person dropped between two neighbouring slots at `point`, or null.
    CPerson* FindGapAt(CPoint point, IFieldView* view, CFormation* formation) const;

    // Repaints the object in every view (hint formation).
    void InvalidateObject(CFormation* object) { UpdateAllViews(nullptr, hintFormation, object); }

    // ---- Positions (document operations)

    void InvalidateAllPositions();
    void ParkPeople(IFieldView* view);

    // ---- Pictures

    void LoadBitmaps();
    void FreeBitmaps();
    bool UseBitmaps() const { return !m_bAnimating && m_bShowBitmaps; }

private:
    void SerializeSettings(CArchive& ar, WORD& version);
    void AfterLoad();
    static void KeepOnePlaceAStep(CPerson& person);
    void CompactSlots();
    void DetachPlacesOn(CFormation* formation);
    void TakeShowFrom(CKoDoc& other);
};

// The text that opening (`loading`) or saving shows for the exception in flight; call it from a
// catch block.
std::string LoadSaveErrorText(bool loading);

}  // namespace ko
