// Band members and their drill: `CPerson` (a marker on the field with its places and step
// instructions), `CPlace` (standing in one slot of one formation on its step, and how the member
// marches there) and `CStepInst` (a manual instruction from a count on).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/archive.h"
#include "model/formation.h"

namespace ko {

class CPerson;

class CPlace : public CObject {
    KO_DECLARE_SERIAL(CPlace)

public:
    CPlace() = default;
    void Serialize(CArchive& ar) override;

    // A copy with every member.
    std::unique_ptr<CPlace> Clone() const;
    // Forgets the march into this place: no position, Float, no anchor, waits, person number,
    // selection, reverse or clockwise flags (flex and simple stay).
    void ResetTransition();

    static constexpr WORD kRecordVersion = 3;

    bool m_bSelected = false;
    int m_nStep = 0;
    int m_nFormation = 0;
    int m_nSlot = 0;
    bool m_bSimple = false;
    CFormation* m_pFormation = nullptr;  // not owned
    CPoint m_ptPos = kNoPoint;
    CPerson* m_pPerson = nullptr;  // the owner
    int m_nPersonId = 0;
    int m_nMode = modeFloat;
    bool m_bFlex = false;
    int m_nWaitBefore = 0;
    int m_nWaitAfter = 0;
    bool m_bReverse = false;
    bool m_bAnchor = false;
    bool m_bClockwise = false;
    bool m_bEndClockwise = false;
    bool m_bBeginClockwise = false;
    double m_dPathLength = 0.0;
    WORD m_wVersion = kRecordVersion;
};

class CStepInst : public CObject {
    KO_DECLARE_SERIAL(CStepInst)

public:
    CStepInst() = default;
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CStepInst> Clone() const;

    static constexpr WORD kRecordVersion = 1;

    bool m_bSelected = false;
    bool m_bTowardStands = false;
    bool m_bAwayFromStands = false;
    bool m_bLeft = false;
    bool m_bRight = false;
    int m_nSteps = 0;
    int m_nCount = 0;
    double m_dStepSize = 0.0;
    WORD m_wVersion = kRecordVersion;
};

class CPerson : public CDrawRect {
    KO_DECLARE_SERIAL(CPerson)

public:
    CPerson();
    // A member with the marker rectangle given; with a formation it gets a place on it at once.
    CPerson(const CRect& rect, CFormation* formation);
    ~CPerson() override;

    void Serialize(CArchive& ar) override;
    int GetHandleCount() const override;
    CPoint GetHandle(int handle) const override;
    void DrawTracker(DrawContext* dc, int state) override;
    BOOL OnEditProperties(IFieldView* view) override;

    // The same marker, position, group, height, name, card and selection; no places, no
    // instructions, number -1, no label, no document. Null when memory runs out.
    std::unique_ptr<CPerson> Duplicate() const;

    // Places. Step -99 for RemovePlace removes every place.
    static constexpr int kAllPlaces = -99;
    CPlace* AddPlace(CPerson* insertBefore, CFormation* formation, BOOL keepExisting);
    CPlace* GetPlace(int step) const;
    CPlace* GetNextPlace(int step) const;
    CPlace* GetPlaceAtOrBefore(int step) const;
    CPlace* GetPlaceOn(const CFormation* formation) const;
    void RemovePlace(int step);
    void SetAnchor(int step, BOOL flexGroup);
    // 0, or 1 / 2 when this member and `other` follow the same leader from the same formation
    // into the same formation (2: other is the anchor). Uses both members' from and to places.
    int GetFollowRelation(const CPerson* other) const;
    void CopyTransition(int step);
    void PasteTransition(int step);
    // CopyTransition of a given place of this member (null: nothing).
    void CopyTransitionFrom(const CPlace* place);
    // Removes that place of this member: it leaves its formation's slots, which close up, and
    // is deleted. Positions are invalidated as RemovePlace does.
    void RemovePlaceObject(CPlace* place);

    // Step instructions.
    CStepInst* GetStepInst(int count) const;
    CStepInst* FindStepInst(int step, CStepInst** firstOfRun) const;
    CStepInst* AddStepInst(int count);
    void TrimStepInsts();

    // The place's slot position, computed and cached when it is not yet known.
    CPoint GetPlacePosition(CPlace* place);
    // The member's position at `step` in `out` ((-999, -999): none); with a formation, the
    // position of that formation's slot. The last argument is not used.
    void GetPosition(CPoint& out, int step, CFormation* formation, int slot, BOOL flag);

    // Position caches.
    void InvalidatePositions() { InvalidatePositions(0, kThroughEnd); }
    void InvalidatePositions(int from) { InvalidatePositions(from, kThroughEnd); }
    void InvalidatePositions(int from, int to);
    void GrowPositionCache(int n);
    void GrowPathPoints(int n);
    void GrowPathLengths(int n);

    static constexpr WORD kRecordVersion = 1;

    CPoint m_ptPos = kNoPoint;
    OwnedList<CPlace> m_places;       // ascending step, one a step
    OwnedList<CStepInst> m_stepInsts;  // ascending count
    int m_nGroup = groupHorns;
    std::string m_strHeight = "60";
    int m_nHeight = 120;
    int m_nCachedSteps = 0;
    std::vector<CPoint> m_stepCache;  // at least m_nCachedSteps entries
    WORD m_wPersonVersion = kRecordVersion;
    int m_nFollowRelation = 0;
    CPlace* m_pFromPlace = nullptr;  // scratch, not owned
    CPlace* m_pToPlace = nullptr;    // scratch, not owned
    std::unique_ptr<CPlace> m_pClipboardPlace;
    int m_nPathPoints = 0;
    std::vector<CPoint> m_pathPoints;
    int m_nPathPointsUsed = 0;
    int m_nPathStep = -1;
    int m_nPathLengths = 0;
    std::vector<double> m_pathSegLengths;
    std::vector<double> m_pathCumLengths;

private:
    // Takes the place out of its formation's slot array (the slots close up).
    static void LeaveFormation(CPlace* place);
    // Invalidates from the step after the last place before `step` (0 when none).
    void InvalidateAfterRemoval(int step);
};

}  // namespace ko
