// One open show: its formations, people, step comments and songs, the people pictures and the
// show-level settings, with the show file record and the document's lookups and upkeep.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/archive.h"
#include "model/doc_dialogs.h"
#include "model/docview.h"
#include "model/formation.h"
#include "model/person.h"
#include "model/pictures.h"
#include "model/show_entries.h"
#include "model/undo_file.h"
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
    BYTE m_bUndoInMemory = 0;  // the snapshot taken last is the one in the undo lists
    int m_nUndoLastStep = 0;   // the last step when the snapshot was taken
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
    // and the file is left as it was; so it is, and nothing is written, when a value the file
    // stores in 16 bits does not fit (TooLargeToSaveText).
    bool OnSaveDocument(const std::string& path);
    // What the file would not give back: the first value it stores in 16 bits that lies
    // outside them (a formation of more than 65535 members, more than 65535 formations or
    // vertices, a step, an ID or a setting past 65535), as the message a save shows; empty when
    // the show fits.
    std::string TooLargeToSaveText() const;
    // File > New: the constructor's defaults, and nothing else.
    bool OnNewDocument();

    // The show read from the bytes of a show file, replacing this one only on success (an
    // empty buffer gives a new show). Throws what the read throws (CArchiveException). The
    // views are not told: this is for shows without views (undo's copy, tools, tests).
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
    // The document takes many formations over at once, each with the step and number it has
    // (the caller keeps them apart): the line colour and interval of new formations and this
    // document, then the list is put in (step, number) order once.
    void AppendFormations(std::vector<std::unique_ptr<CFormation>> formations);
    CFormation* FindFormation(int number) const;
    CPerson* FindPerson(int number) const;
    // Takes the formation out of the show and deletes it. The field views are told first; any
    // place still on it is then taken away from its member, whose next place marches in Float.
    void RemoveFormation(CFormation* formation);
    // RemoveFormation for each of the formations at once: the field views are told of them all
    // together (and re-place the people once), then their places are taken away in list order.
    void RemoveFormations(const std::vector<CFormation*>& formations);
    // Every place still on the formation goes from its member, whose next place then marches in
    // Float; slots without a member are passed over.
    void DetachPlacesOn(CFormation* formation);
    // Takes the person out of the show, with any place it still has, and deletes it.
    void RemovePerson(CPerson* person);
    // After steps of formations changed in place: the formations back in (step, number) order
    // and every member's places in step order, each sort stable.
    void SortByStep();
    int NextFreePersonNumber() const;
    // The numbers `count` new members take when added one after another: each is what
    // NextFreePersonNumber gives once those before it are in the show. Found in one pass.
    std::vector<int> NextFreePersonNumbers(int count) const;
    int MaxPersonNumber() const;
    void RenumberPeople();
    void RenumberFormations();
    // Renumbering would change nothing: each member (formation) has the number of its place in
    // the list, and every place names it by that number.
    bool PeopleNumberedInOrder() const;
    bool FormationsNumberedInOrder() const;
    // Points every place at its formation and person and enters it in its formation's slot
    // array; then every formation's slots are compacted so that each is filled exactly once.
    // Throws CArchiveException(badIndex) for a place that names no formation or slot.
    void RelinkPlaces();
    void SortPeopleByNumber();
    void SortPeopleByRow(IFieldView* view);
    // The person dropped between two neighbouring slots at `point`, or null.
    CPerson* FindGapAt(CPoint point, IFieldView* view, CFormation* formation) const;

    // ---- Step changes keep the show's order (model/step_order.cpp): the formations by
    // (step, number), each member's places by step, one a step

    // None of the formation's members has a place on another formation at `step`.
    bool CanMoveFormationToStep(const CFormation* formation, int step) const;
    // The formation and the places on it go to `step`, each re-inserted at its sorted position;
    // false, with nothing changed, when a member would get two places on one step.
    bool MoveFormationToStep(CFormation* formation, int step);
    // After a formation's step was changed in place: the formation, and every place on it
    // (which takes the formation's step), go back to their sorted positions.
    void ResortFormation(CFormation* formation);

    // Repaints the object in every view (hint formation).
    void InvalidateObject(CFormation* object) { UpdateAllViews(nullptr, hintFormation, object); }

    // ---- Positions (document operations)

    // Every person forgets its cached positions; they are computed again on demand.
    void InvalidateAllPositions();
    // The view rescales every formation, in list order (nothing without a view).
    void ForEachFormation(IFieldView* view);
    // Every person without a position at the current step goes to a parking spot: a column at
    // x 72 from y 216 down (then the next column, 144 on), or with a 3-D view a row at y 144
    // from x 216 on (then the row 144 nearer).
    void ParkPeople(IFieldView* view);
    // After an edit that may move anyone: every position is worked out afresh, whoever has none
    // at the current step is parked (as `view` shows the field, or 2-D without a view), and
    // every view is told with `hint`.
    void RepositionPeople(IFieldView* view, int hint = hintAll);

    // ---- Undo

    // The snapshot before an edit: copies of the formations and people in memory, or the whole
    // show in this document's private scratch file. Nothing while undo is off. A snapshot that
    // cannot be completed is discarded (file: with the save's message); the current step stays.
    void SaveUndo();
    // The memory snapshot's halves; each replaces its list, and false leaves it empty.
    bool SaveUndoPeople();
    bool SaveUndoFormations();
    // Restores the snapshot taken last (a snapshot drops the older one of the other kind), of
    // whichever kind Undo To Memory now asks for: the formations, the people and the last step
    // (at least the last formation's step and the end of every song), the same from memory and
    // from the file. The comments, the songs, the pictures and every setting stay as they
    // stand, and so does the current step, unless it lies beyond the last step restored (it
    // then goes to that step). A memory snapshot is used up; the file's stays. A
    // snapshot that cannot be read is reported and leaves the show as it was. The views are
    // told (OnShowReplaced) before anything is deleted, and the formation selection and the
    // step view's member are cleared.
    void Undo();
    // There is a snapshot that Undo would restore.
    bool HasUndoSnapshot() const;
    // The snapshot that stands, put aside by a command that takes its own and may still give up
    // and leave the show as it was (Esc): PutBackUndoSnapshot makes it the snapshot again, so
    // that Undo takes back what it took back before the command.
    struct KeptUndo {
        OwnedList<CFormation> formations;
        OwnedList<CPerson> people;
        bool inMemory = false;
        bool inFile = false;
        std::vector<uint8_t> fileBytes;
        int lastStep = 0;
    };
    KeptUndo KeepUndoSnapshot();
    void PutBackUndoSnapshot(KeptUndo kept);

    // ---- Animation and the current step

    // Sets the animating flag (Show Paths first turns Save Steps To Memory on) and has the
    // field views start or stop playback: when starting the active one, when stopping all.
    void SetAnimate(BOOL on);
    // One step back (not before 0), after stopping animation.
    void PreviousStep();
    // One step on, raising the last step when needed; animation goes on.
    void NextStep();
    // To the last step, after stopping animation.
    void GoToEnd();
    // The Go To Step dialog, preset with the current step; ApplyGoToStep on OK.
    void DoGoToStep();
    // Stops animation and goes to `step` (0 to 30000), forgetting every cached position.
    void ApplyGoToStep(int step);
    // Status-bar pane 0 := "Step: " and the current step.
    void ShowStepText() const;

    // ---- Step queries (step -1: the current step)

    // The step of the nearest formation after `step` (with includeStep, `step` itself when a
    // formation stands there); -1 when none comes later.
    int NextPictureStep(int step, BOOL includeStep) const;
    BOOL HasFormationAtStep(int step) const;
    BOOL HasFormationBetween(int first, int last) const;

    // ---- Comments and songs

    // The text of the first comment entry of `step`; empty when none.
    std::string GetStepComment(int step) const;
    static SongEntry ParseSongEntry(const std::string& entry);
    // The path and (in `steps`) the length of the first song that begins at `begin`; an empty
    // path, and `steps` untouched, when none.
    std::string FindSong(int begin, int& steps) const;
    // The song that plays at `step`, with its begin and steps: of the songs covering the step,
    // the one with the greatest begin (the later entry on equal begins). Empty when Play Songs
    // is off or no song covers the step.
    std::string GetSongAtStep(int step, int& begin, int& steps) const;

    // ---- View Options and help

    // The View Options dialog, filled from the show; ApplyViewOptions on OK.
    void DoViewOptions();
    ViewOptionsValues LoadViewOptions() const;
    // Copies the values back (shape size at least 10; lengths typed in inches; unchanged or
    // unreadable length text keeps the stored value), then marks the show modified,
    // invalidates positions, parks people and updates every view.
    void ApplyViewOptions(const ViewOptionsValues& values);
    // The help's contents page.
    void ShowHelpIndex();

    // This show's private undo scratch file.
    UndoScratchFile m_undoFile;

    // ---- Drawing and hit tests

    // The formations of the current step (with past and future outlines, trackers and pivots in
    // full mode) and the people.
    void Draw(DrawContext* dc, IFieldView* view);
    // The formation of the current step whose outline passes through the field point; the
    // smallest by area wins. `segment` (may be null) gets the vertex segment of the winner.
    CFormation* HitTestFormation(int x, int y, int* segment);
    // The selected formation of the current step with a handle under the point.
    CFormation* HitTestHandle(CPoint point, int* handle, IFieldView* view);
    // The selected formation of the current step whose pivot is within 72 of the point.
    CFormation* FindFormationNear(int x, int y, IFieldView* view);
    // The last person whose marker covers the point (FindSelectablePersonAt: of those the view
    // has not selected).
    CPerson* FindPersonAt(CPoint point) const;
    CPerson* FindSelectablePersonAt(CPoint point, IFieldView* view) const;
    // The group's picture stretched onto the rectangle, with the key colour transparent.
    void DrawPeopleBitmap(int group, DrawContext* dc, int x, int y, int w, int h, COLORREF key);

    // ---- Pictures

    void LoadBitmaps();
    void FreeBitmaps();
    // New picture files for the eight groups (empty: the built-in picture): when any differs,
    // the show is marked modified and the paths stored; the pictures are loaded again in any
    // case (a file may have changed on disk). No undo snapshot: Undo does not bring pictures
    // back, and the one the user took last stays the one Undo restores.
    void ApplyPicturePaths(const std::array<std::string, kPersonGroupCount>& paths);
    bool UseBitmaps() const { return !m_bAnimating && m_bShowBitmaps; }

private:
    // What every formation the document takes over gets: the line colour and interval of new
    // formations, and this document.
    void AdoptNewFormation(CFormation& formation);
    void SerializeSettings(CArchive& ar, WORD& version);
    void AfterLoad();
    static void KeepOnePlaceAStep(CPerson& person);
    void CompactSlots();
    void TakeShowFrom(CKoDoc& other);
    static void ReadShowInto(CKoDoc& fresh, const std::vector<uint8_t>& bytes);
    // Opening and File > New: the views are told, the show is replaced and no undo is left.
    void ReplaceShowWith(CKoDoc& fresh);

    IFieldView* ActiveFieldView() const;
    void AfterStepChange(int hint);
    std::string SnapInchesText() const;
    std::string DefaultIntervalText() const;
    bool SaveUndoFile();
    bool m_bWritingUndoSnapshot = false;  // SaveUndoFile is writing the snapshot
    void ForgetShowObjects();
    bool UndoFromMemory();
    bool UndoFromFile();
    void SettleRestoredShow();
};

// The show's members by number, found as CKoDoc::FindPerson finds them (the first member in
// the list with the number), for a command that looks many up: built in one pass over the
// members, and told of each member the command adds after it was built.
class PersonIndex {
public:
    explicit PersonIndex(const CKoDoc& doc);
    CPerson* Find(int number) const;
    // A member now at the end of the list (a number already held keeps its first member).
    void Add(CPerson* person);

private:
    std::unordered_map<int, CPerson*> m_byNumber;
};

// "Step: " and the step, as the status bar shows it.
std::string StepStatusText(int step);

// The text that opening (`loading`) or saving shows for the exception in flight; call it from a
// catch block.
std::string LoadSaveErrorText(bool loading);

// The refusal of a command that adds `count` members when memory for them cannot be had.
std::string NoMemoryForPeopleText(int count);

}  // namespace ko
