// The field view: the football field with the formations and people of the current step, flat or
// in a 3-D perspective, at a zoom the user chooses. This is the view's core: its state, the
// mapping between field units and window pixels, zoom, the projection, the two selections, the
// update hints, the status-bar text, the window events and the pattern of its editing commands.
// It draws and is driven through the ports of fieldview/view_ports.h.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fieldview/field_draw.h"
#include "fieldview/view_ports.h"
#include "midi/midi_file.h"
#include "midi/output/midi_out.h"
#include "model/docview.h"
#include "model/wintypes.h"
#include "platform/base/command_ids.h"
#include "platform/base/command_target.h"
#include "platform/base/dc.h"
#include "platform/base/geometry.h"
#include "platform/base/ports.h"

namespace ko {

class CFormation;
class CKoDoc;
class CPerson;
namespace test {
struct ViewProbe;
}

// The view's private message that maximises its child frame and docks the Time Line.
constexpr int kMsgMaximizeChildFrame = 0x476;
// The animation timer.
constexpr int kAnimationTimer = 1;

// Zoom: field units across the window's width.
constexpr int kZoomNormal = 8640;
constexpr int kZoomStep = 864;
constexpr int kZoomMin = 2592;
constexpr int kZoomMax = 25920;

// The print information that preparing a printing context passes.
struct CPrintInfo {
    int m_nCurPage = 1;
};

// The view is the first command target on a command's route while its frame is active: it
// registers its command and update handlers itself, one file per menu (fieldview/commands/).
class CKoView : public IDocView, public IFieldView, public CCmdTarget, public IMidiBeatTarget,
                public IPrintable {
public:
    // A view of the show, among the show's views until it is destroyed; the window may come
    // later (SetWindow). With a Time Line in the main frame the view binds it to itself, with no
    // show yet.
    explicit CKoView(CKoDoc* doc, IViewWindow* window = nullptr);
    ~CKoView() override;
    CKoView(const CKoView&) = delete;
    CKoView& operator=(const CKoView&) = delete;
    IViewWindow* GetWindow() const { return m_pWnd; }
    CKoDoc* GetDocument() const { return m_pDocument; }

private:
    void SetWindow(IViewWindow* window) { m_pWnd = window; }

    // ---- IDocView

public:
    void OnUpdate(IDocView* sender, int hint, const HintObject& object) override;
    IFieldView* AsFieldView() override { return this; }
    void OnShowReplaced() override;

    // ---- IFieldView: what the model asks of the view

    void RemoveFormation(CFormation* formation) override;
    void RemoveFormations(const std::vector<CFormation*>& formations) override;
    void RemovePerson(CPerson* person) override;
    bool IsSelectedPerson(const CPerson* person) const override;
    void InvalObj(CFormation* object) override;
    bool Is3DMode() const override { return m_b3DMode; }
    bool IsActive() const override { return m_bActive; }
    void Animate() override;
    void RescaleFormation(CFormation* formation) override;
    bool IsSelectedFormation(const CFormation* formation) const override;
    // The point through the perspective in 3-D mode, else the point itself.
    CPoint ProjectPoint(CPoint point) const override;
    const FontSpec* IdFont() const override { return &m_idFont; }
    const FontSpec* PeopleFont() const override { return &m_peopleFont; }
    void InvalidateWindow() override { InvalidateAll(true); }

    // ---- Mapping

    // Prepares a context: the scroll origin (screen contexts), then the isotropic mapping with
    // window extent (w, w / 2) and the device's size as viewport extent. With print information
    // its page is kept in m_nPrintPage.
    void OnPrepareDC(DrawContext* dc, const CPrintInfo* info = nullptr);
    CPoint ClientToDoc(CPoint point) const;
    CRect ClientToDoc(const CRect& rect) const;
    CPoint DocToClient(CPoint point) const;
    // Normalised.
    CRect DocToClient(const CRect& rect) const;
    // The scrolled area for the screen at the current zoom.
    CSize ScrollSizes() const;

    // ---- Initial update, zoom, 3-D

    void OnInitialUpdate();
    // The private message 0x476.
    void OnMaximizeChildFrame();
    bool CanZoomIn() const { return m_nZoomWidth > kZoomMin; }
    bool CanZoomOut() const { return m_nZoomWidth < kZoomMax; }
    void On3DMode();

private:
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomNormal();

    // ---- Selections

public:
    void SelectFormation(CFormation* formation, bool add);
    void SelectPerson(CPerson* person, bool add);
    // The rectangle in window pixels.
    void SelectFormationsWithinRect(const CRect& rect, bool add);
    void SelectPeopleWithinRect(const CRect& rect, bool add);
    void DeselectFormation(CFormation* formation);
    void DeselectPerson(CPerson* person);
    // Each selected formation is copied into the show in place.
    void CloneSelection();
    // The show's only formation, else the current step's only formation, becomes the selection.
    void AutoSelectSingleFormation();
    // The selected formations that lie on the current step, in selection order.
    std::vector<CFormation*> SelectedFormationsOnStep() const;
    // The formations a command of the field view acts on: those of SelectedFormationsOnStep,
    // as the view shows them. A show with a single formation is the exception: when that
    // formation is selected it counts whatever its step, as AutoSelectSingleFormation chooses
    // it wherever it stands. A formation selected on another step is never changed unseen.
    std::vector<CFormation*> CommandFormations() const;

    // ---- Maneuver commands (fieldview/commands/maneuver_cmds.cpp)

    // Formation > Maneuver (M): the selected formations and their people to a later step.
    void OnManeuver();
    // Gives the people on the chosen slots of the source a new place at the end of the
    // target's slots, in slot order; returns how many. Modes: 0 every slot, 1 people in the
    // people selection, 2 people not in it, 3 slots start, start + n, ... (n at least 1), 4
    // slots start .. start + n - 1.
    int TransferPeople(CFormation* source, CFormation* target, int mode, int n, int start);
    // The people selection in ascending, stable order of x (0), y (1), ID (2) or group (3).
    void SortSelectedPeople(int divideMode);

private:
    // People > Maneuver (N): the selected people onto new formations at a later step.
    void OnManeuverPeople();
    // The full Maneuver dialog, pre-filled with the small dialog's values, and its maneuver.
    void FullManeuver(int steps, int stepOfShow, BOOL flex, BOOL reverse, BOOL clockwise,
                      BOOL simple, int degrees, int quickMode);
    // The shared update handler of the formation and people commands that edit on the field
    // (Formation Properties, People Properties, Maneuver, Assign, March Mode, People Maneuver,
    // Select By March Mode, Show Steps, Reassign): enabled unless in 3-D.
    void OnUpdatePeopleCommands(CCmdUI& ui) const { ui.Enable(!m_b3DMode); }

    // ---- Whole-show checks (fieldview/commands/check_cmds.cpp)

public:
    // Animate > Collision Detect: from the current step to the first step where two members'
    // markers meet; the first of them (in list order) becomes the people selection.
    void OnCollisionDetect();
    // Animate > Step Size Check: to the first step where a member's step is longer than the
    // maximum, with every such member selected; or Fix Long Steps.
    void OnStepSizeCheck();

private:
    // Delays the first formation (from the current step on) that a member reaches with a step
    // longer than `maximum` inches, with every formation after it, one step at a time until no
    // such formation is left. False when that would move a formation past the last step a show
    // can have (the delays made so far stay, and a box says so).
    // With `stopped`, whether Esc stopped it (the show then as it was before).
    bool FixLongSteps(double maximum, bool* stopped = nullptr);

    // ---- Whole-show edits (fieldview/commands/show_cmds.cpp)

public:
    // The middle of the field rectangle, halves truncated: what the mirror commands mirror about.
    CPoint FieldCenter() const;
    // Edit > Mirror Show: a mirrored copy of every formation and member, flagged as copies.
    void OnMirrorShow();
    // Edit > Unmirror Show: what Mirror Show made goes.
    void OnUnmirrorShow();
    // The flagged formations and members go (copies), or the others go and the flags are
    // cleared (originals).
    void RemoveMirrorCopies();
    void RemoveMirrorOriginals();

private:
    // Edit > Mirror Formations: a mirrored copy of each selected formation on the current step.
    void OnMirrorFormations();
    // Edit > Insert or Delete Steps (I): the formations from a step up to a limit step move
    // later or earlier.
    void OnInsertDeleteSteps();
    // Edit > Copy Show: every member, and the formations of a range of steps with their places,
    // onto the application's clipboards, the steps counted from the first one copied.
    void OnCopyShow();
    // Edit > Paste Show: the copied steps into this show from a step on, with their members
    // (added or merged by ID) and, when asked, their places.
    void OnPasteShow();
    // Edit > Clear Mirror Status: copies and originals become ordinary formations and members.
    void OnClearMirrorStatus();

    // ---- Selection, Delete and the clipboard (fieldview/commands/edit_cmds.cpp)

    // Edit > Delete: the selected formations of the current step, then the selected people,
    // each after its question; one undo snapshot once something is to go. Other commands
    // (Cut, Mirror's Delete Original, the list views) run it as well.
    // `saveUndo` false: the caller took the snapshot this deletion belongs to.
    void OnEditClear(bool saveUndo = true);
    // Clones of the selected formations of the current step onto the formation clipboard,
    // without people; the next Paste here is one yard off.
    void OnEditCopy();
    // Clones of the clipboard's formations at the current step, each moved the view's paste
    // count of yards right and down; they are not selected and carry no people.
    void OnEditPaste();
    // Formation > Select All: every formation of the current step, and only those.
    void OnEditSelectAll();
    void OnEditCut();
    // Update handlers: the show has formations; something is selected (in 3-D too); the
    // formation clipboard has something; not in 3-D, with formations for a command to act on
    // (CommandFormations: those of the current step, or the show's only one), which every
    // command on the selected formations shares, its menu item and its keys alike.
    void OnUpdateNeedFormations(CCmdUI& ui) const;
    void OnUpdateEditClear(CCmdUI& ui) const;
    void OnUpdateEditPaste(CCmdUI& ui) const;
    void OnUpdateFormationCommands(CCmdUI& ui) const;

    // ---- People: selection, assignment and order (fieldview/commands/people_cmds.cpp)

public:
    // Two of the order rules Reassign On Selected Formations offers, with no command of their
    // own.
    void OnSortByNextIndex();
    void OnReverseToShortestDistance();

private:
    // The selected people of one formation in reverse order among themselves: the one in the
    // highest slot goes before the one in the lowest, and so on; nobody stays selected.
    void ReverseSelectedPeople();
    // The people of every slot of the selected formations become the people selection.
    void OnSelectFormationPeople();
    void OnAssign();
    // People > Reassign On Selected Formations: one of the order rules through its dialog.
    void OnReassignOnSelectedFormations();
    void OnSelectAllPeople();
    // Each adds every member of its group to the people selection (not in 3-D).
    void OnSelectGroupBaton();
    void OnSelectGroupBrass();
    void OnSelectGroupDrums();
    void OnSelectGroupFlags();
    void OnSelectGroupHonorGuard();
    void OnSelectGroupHorns();
    void OnSelectGroupRifles();
    void OnSelectGroupWoodwinds();
    void OnDeassign();
    // The order rules on every selected formation of the current step that has people.
    void OnInterleavePeople();
    void OnShiftToShortestPath();
    void OnSortToShortestPath();
    void OnSortByPreviousIndex();
    void OnSortByPreviousHorizontal();
    void OnSortByPreviousVertical();
    void OnSortByHeight();
    void OnSortById();
    void OnFlipToMinimumPath();
    void OnRandomizePeople();
    // Everyone one slot on (slot 0 to the end), one slot back, m_nShiftCount slots on; the order
    // backwards. The members keep their places and march settings.
    void OnShiftPeople();
    void OnUnshiftPeople();
    void OnShiftPeopleBy();
    void OnReversePeople();
    void OnReverseSelectedPeople() { ReverseSelectedPeople(); }
    void OnUpdateDeassign(CCmdUI& ui) const;
    void OnUpdateSelectAllPeople(CCmdUI& ui) const;
    void OnUpdateReverseSelectedPeople(CCmdUI& ui) const;

    // ---- Formation layout (fieldview/commands/layout_cmds.cpp): the selected formations
    // aligned to each other, to the field's edges or its centre, lines straightened, the
    // assignment direction reversed, vertices thinned or doubled, pivots moved, rotation
    // removed, flips, and the keyboard's nudges and scrolling.

public:
    // A key (VirtualKey) goes down or comes up in this view; a held key comes up once.
    void OnKeyDown(int key);
    void OnKeyUp(int key);

private:
    void OnFlipHorizontal();
    void OnFlipVertical();
    // Edit > Align Selected Formations...: the dialog, then the handler of the choice made.
    void OnAlignSelectedFormations();
    // To each other: the smallest left, largest right, smallest top or largest bottom of the
    // drawn outlines.
    void OnAlignLeft();
    void OnAlignRight();
    void OnAlignTop();
    void OnAlignBottom();
    // Lines only: straight up and down (or across) between their drawn end points.
    void OnMakeVertical();
    void OnMakeHorizontal();
    // To the edges of the field rectangle.
    void OnAlignToFieldLeft();
    void OnAlignToFieldRight();
    void OnAlignToFieldTop();
    void OnAlignToFieldBottom();
    // On the 50-yard line, between the sidelines, or both.
    void OnCenterHorizontal();
    void OnCenterVertical();
    void OnCenterBoth();
    // Every later selected formation pivots about the first one's pivot.
    void OnAlignPivotPoints();
    void OnReverseAssignDirection();
    void OnThinPoints();
    void OnDoublePoints();
    void OnCenterPivot();
    void OnCornerPivot();
    void OnUnrotate();

    // ---- Formation and people dialog commands (fieldview/commands/formation_dlg_cmds.cpp,
    // fieldview/commands/people_dlg_cmds.cpp)

public:
    // The Master List's lines, the show's people sorted by number first.
    std::vector<std::string> MasterListLines();

private:
    // Formation > Formation Properties: the dialog for every selected formation at once.
    void OnFormationProperties();
    // People > People Properties, Add People, March Mode, Step Mode, Show Steps, Select By
    // March Mode, Advanced Select; View > Master List.
    void OnPeopleProperties();
    void OnAddPeople();
    void OnMarchMode();
    void OnStepMode();
    void OnShowSteps();
    void OnSelectByMarchMode();
    void OnAdvancedSelect();
    void OnMasterList();

    // ---- Options, undo, renumbering and help, each in its menu's file under fieldview/commands/:
    // View Options, Field Options, Set Bitmaps and the 3-D eye in view_cmds.cpp, Document Info
    // in file_cmds.cpp, Undo and its switches in edit_cmds.cpp, Renumber and Reset People in
    // people_cmds.cpp, Renumber Formations in formation_dlg_cmds.cpp, the Help menu in
    // help_cmds.cpp

public:
    // Edit > Undo: enabled while undo is on and the show is modified.
    bool CanUndo() const;
    // The view's window was made: every other show stops animating.
    void OnCreate();

private:
    void OnViewOptions();
    void OnFieldOptions();
    void OnSetBitmaps();
    void OnDocumentInfo();
    void OnEditUndo();
    void OnIncrease3dHeight();
    void OnDecrease3dHeight();
    void OnIncrease3dDepth();
    void OnDecrease3dDepth();
    void OnUndoEnabled();
    void OnUndoToMemory();
    void OnRenumberPeople();
    void OnRenumberFormations();
    void OnResetPeople();
    void OnHelp();
    // Help > Web Site: the program's web address (http or https only) opened by the desktop.
    void OnWebSite();
    void OnReferralRebate();

    // ---- Status bar

public:
    // Pane 0 := text with the wait cursor; an empty text restores "Step: n" and ends it.
    void SetStatusText(const std::string& text, bool stopAnimation = false);
    void UpdateStepStatus();

    // ---- Time Line

    void RefreshTimeLine();
    bool IsTimeLineChecked() const;

private:
    // The Time Line command: hides a shown bar, else creates it.
    void OnTimeLine();
    void CreateTimeLine();

    // ---- Window events

public:
    void OnActivateView(bool activate);
    void OnSetFocus();
    // True when the view scrolled.
    bool OnScrollBy(CSize amount, bool doScroll = true);
    // What follows every scroll: positions recomputed, people parked, every view repainted.
    void OnScrolled();
    void OnDestroy();
    bool IsShowIdsChecked() const;

private:
    void OnCancelEdit();
    void OnShowIds();
    void OnTogglePositionReadout() { m_bShowPositionReadout = !m_bShowPositionReadout; }
    // Comments: the current step's comment edited in the Comments dialog.
    void OnViewComments();

    // ---- The mouse (fieldview/tools/view_mouse.cpp); flags MK_*, points in window pixels

public:
    void OnLButtonDown(unsigned flags, CPoint point);
    // Drops dragged people, then the current tool's button-up.
    void OnLButtonUp(unsigned flags, CPoint point);
    void OnLButtonDblClk(unsigned flags, CPoint point);
    void OnMouseMove(unsigned flags, CPoint point);
    void OnRButtonDown(unsigned flags, CPoint point);
    void OnRButtonUp(unsigned flags, CPoint point);
    // The window is shown: a show without formations starts with the Line tool.
    void OnShowWindow();
    // The status-bar text for the mouse at the field point.
    std::string PositionReadout(CPoint docPoint);

    // Assigns the selected people to the only selected formation, before `before` (null: at
    // the end).
    void AssignSelectedPeople(CPerson* before);
    // Every selected person has a place at the current step, all on one formation (true when
    // no person is selected).
    bool SelectedPeopleShareFormation() const;
    // The finished lasso (no formation of the show) selects the people its outline encloses
    // (Shift in flags adds them); no formation stays selected.
    void SelectPeopleInLasso(CFormation* lasso, unsigned flags);
    // Vertex editing of m_pPopupTarget: Add and Delete at m_nPopupHandle, and a vertex
    // inserted at a field point (double click on an outline).
    void OnPopupAddPoint();
    void OnPopupDeletePoint();
    void AddPointAt(int handle, int x, int y);

private:
    // The window lost the mouse (another window took it, or the view was deactivated): a drag
    // in progress ends where it is.
    void OnCaptureLost();
    // The focus rectangle of a rubber band, drawn over the show while one is dragged.
    void DrawRubberBand(DrawContext* dc);

    // Stops the song this view plays: the sync, the song file and tracks, the playing flag
    // (fieldview/playback.cpp).
    void CloseSong();

    // ---- Playback: the animation timer and the songs that drive it (fieldview/playback.cpp)

public:
    // Window timer 1.
    void OnTimer(int id);
    // The posted animation tick arrives (at most one is pending at a time).
    void OnPostedAnimationTick();
    // A beat of the playing song (from the song sync).
    void OnMidiBeat(int beatNumber) override;
    // Measures a song without touching the one playing: its beats from `offset` steps in.
    bool CountMidiBeats(const std::string& path, int offset, int* beats) const;
    // The main frame's song sync and output (null before the first use of MIDI).
    CSongSync* SongSync() const;
    CMidiOut* MidiOut() const;

private:
    // One animation step (command 104).
    void OnAnimationTick();
    bool PlaySong(const std::string& path, int begin);
    bool PlayMidiFile(const std::string& path, int offset);
    // Song times rescaled to at most 480 ticks a quarter note.
    void LimitMidiResolution(int& division);
    void SetSongLengthFromMidi(int beats);
    bool CreateMidiObjects();
    bool OpenMidiDevice(int device);
    // Has the show's output device made ready in the background when the show has songs.
    void PrepareSongDevice() const;
    void FreeSongTracks();

    // ---- The Animate menu and the show's comments and songs (fieldview/commands/animate_cmds.cpp)

public:
    void OnAnimateStart();
    void OnAnimateStop();
    // The song dialog of Song At Step.
    bool EditSongAtStep(int step);
    bool CanAnimateStart() const;
    bool CanAnimatePreviousStep() const;
    bool CanNextPicture() const;

    std::string GetCommentAtStep(int step) const;
    void SetCommentAtStep(int step, const std::string& entry);
    void SetSongEntry(int step, const std::string& path, int steps, int begin);

private:
    void OnAnimateRewind();
    void OnAnimateNextStep();
    void OnAnimatePreviousStep();
    void OnNextPicture();
    void OnPreviousPicture();
    void OnNextSong();
    void OnPreviousSong();
    void OnNextComment();
    void OnPreviousComment();
    // The song dialogs of the Animate menu, and the options.
    void OnSongList();
    void OnMidiOutputDevice();
    void OnAnimationOptions();
    void OnGoToEnd();
    void OnGoToStep();

    // ---- Painting and printing (fieldview/field_draw.h)

public:
    // Paints the view on a context prepared by OnPrepareDC (a printing context: the page of
    // m_nPrintPage).
    void OnDraw(DrawContext* dc);
    void RecalcFieldRect();
    CPoint GetGridOrigin() const;
    // The number of pages a printout has (at least 1), set as the print dialog's maximum page.
    int OnPreparePrinting() const;

private:
    void DrawGrid(DrawContext* dc, const CRect& clip);
    void DrawField(DrawContext* dc, const CRect& clip);
    // The step of the n-th picture (n from 1), 0 when there are fewer.
    int GetPictureStep(int n) const;

    // ---- IPrintable: the printout, one page per step or picture as the print mode says

public:
    PrintoutKind PrintKind() const override { return PrintoutKind::kField; }
    int PrintPageCount() override { return OnPreparePrinting(); }
    // Prepares the printing context for the page (which may move the current step) and paints.
    void PrintPage(DrawContext* dc, int page) override;

private:
    // File > Print and Print Preview: playback stops and the Time Line is refreshed first.
    void OnFilePrint();
    void OnFilePrintPreview();

    // ---- State (defaults as a new view has them)

public:
    bool m_bShiftDown = false;
    bool m_b3DMode = false;
    bool m_bDraggingPeople = false;
    std::vector<CPerson*> m_peopleSelection;  // points only
    bool m_bActive = false;
    int m_nPopupHandle = 0;
    CFormation* m_pPopupTarget = nullptr;

private:
    // What a test arranges and reads of the state below (fieldview/testing/view_probe.h).
    friend struct test::ViewProbe;

    int m_nShiftCount = 1;       // slots Shift By moves on
    int m_nPrintPage = 0;
    int m_nPasteCount = 1;
    FontSpec m_titleFont{144, 72, FW_NORMAL, false, "Arial"};
    FontSpec m_idFont{96, 48, FW_NORMAL, false, "Arial"};
    FontSpec m_peopleFont{96, 48, FW_BOLD, false, "Arial"};
    int m_nZoomWidth = kZoomNormal;
    CRect m_rcField{720, 360, 7920, 4140};
    CRect m_rcTitle{720, 4500, 7920, 5220};
    bool m_bDoubleBuffer = true;
    bool m_bShowPositionReadout = true;
    std::array<int, 40> m_yardOffsets{};
    std::unique_ptr<CMidiFile> m_pMidiFile;
    std::vector<std::unique_ptr<CMidiTrack>> m_pSongTracks;
    int m_nInterleaveCount = 2;  // groups Interleave deals into
    bool m_bInitialUpdateDone = false;
    bool m_bAnimationStarted = false;
    CPoint m_ptLastClick;
    CPoint m_ptDragOrigin;
    bool m_bButtonDown = false;
    FontSpec m_yardFont{144, 72, FW_NORMAL, false, "Arial"};
    bool m_bPrinting = false;
    int m_nTimerInterval = 0;
    SavedScreenMapping m_savedMapping;  // of the last screen paint
    int m_nSongTracks = 0;
    bool m_bTickPending = false;  // an animation tick is posted and not yet handled

    // The view state painting reads and writes.
    FieldPaintState PaintState();

    // The command map, family by family; each Register...Commands lives in the family's file
    // under fieldview/commands/ and is called once, from the constructor.
    void RegisterCommands();
    void RegisterFileCommands();             // file_cmds.cpp
    void RegisterViewCommands();             // view_cmds.cpp
    void RegisterAnimateCommands();          // animate_cmds.cpp
    void RegisterToolCommands();             // tool_cmds.cpp
    void RegisterManeuverCommands();         // maneuver_cmds.cpp
    void RegisterCheckCommands();            // check_cmds.cpp
    void RegisterShowCommands();             // show_cmds.cpp
    void RegisterShowClipboardCommands();    // show_clipboard_cmds.cpp
    void RegisterEditCommands();             // edit_cmds.cpp
    void RegisterPeopleCommands();           // people_cmds.cpp
    void RegisterLayoutCommands();           // layout_cmds.cpp
    void RegisterFormationDialogCommands();  // formation_dlg_cmds.cpp
    void RegisterPeopleDialogCommands();     // people_dlg_cmds.cpp
    void RegisterHelpCommands();             // help_cmds.cpp
    // A popup item that selects its target alone (`select`) and then runs `commandId`; it cannot
    // be chosen while the view has no handler for that command.
    void RegisterPopupRoute(int popupId, int commandId, void (*select)(CKoView&));

    // A family's own helpers that reach the view's private state, defined in the family's
    // file, where a new command of the family can be added without touching this header.
    struct LayoutCommands;  // commands/layout_cmds.cpp
    struct Playback;        // playback.cpp: the animation timer and its ticks
    struct Mouse;           // tools/view_mouse.cpp: dropping dragged people

    // A sync that would pass its beats to this view passes them to no one: the view is going.
    void ForgetSongSync();

    // RemoveFormation's two halves: the view lets go of the formation (a selected one takes its
    // places from their members first), then, once for however many went, every formation is
    // rescaled, the people are placed again and every view repaints.
    void ForgetRemovedFormation(CFormation* formation);
    void ReplaceAfterRemoval();
    // Initial-update steps 1-3: fonts, scroll sizes, every view repainted.
    void InitialUpdateSteps();
    // Zoom to `width`, scrolling by the given share of the growth (dy share 0: no vertical).
    void ZoomTo(int width, bool scrollVertically);
    void Invalidate(const CRect* rect, bool erase);
    void InvalidateAll(bool erase) { Invalidate(nullptr, erase); }
    // The old selection redrawn and emptied, then the formation the only one selected.
    void MakeOnlySelected(CFormation* formation);
    bool IsBoundToTimeLine() const;

    CKoDoc* m_pDocument;
    IViewWindow* m_pWnd;
};

}  // namespace ko
