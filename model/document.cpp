#include "model/document.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "model/filestore.h"
#include "model/geometry.h"
#include "model/show_limits.h"
#include "platform/base/numbers.h"
#include "platform/base/ports.h"
#include "platform/base/text1252.h"

namespace ko {

namespace {

// One stored value in either direction. WORD-coded ints load zero-extended.
void XWord(CArchive& ar, int& v) {
    if (ar.IsStoring())
        ar.WriteWordInt(v);
    else
        v = ar.ReadWordInt();
}

void XDouble(CArchive& ar, double& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

void XColor(CArchive& ar, COLORREF& v) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(v);
    } else {
        DWORD d = 0;
        ar >> d;
        v = d;
    }
}

void XString(CArchive& ar, std::string& s) {
    if (ar.IsStoring())
        ar << s;
    else
        ar >> s;
}

// A file error's text naming the file. Messages are Windows-1252 and file names the file
// system's UTF-8.
std::string ReplaceFileName(const char* pattern, const std::string& file) {
    std::string text = pattern;
    const auto at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, Utf8ToCp1252(file));
    return text;
}

}  // namespace

CKoDoc::CKoDoc() { LoadBitmaps(); }

CKoDoc::~CKoDoc() {
    // The people's places are pointed at by the formations' slots: nothing may walk them while
    // either list goes.
    m_selection.clear();
    m_pStepViewPerson = nullptr;
    m_people.clear();
    m_formations.clear();
    m_undoPeople.clear();
    m_undoFormations.clear();
}

// ---------------------------------------------------------------------------------------------
// The show file

void CKoDoc::SerializeSettings(CArchive& ar, WORD& version) {
    XDouble(ar, m_dDefaultStepSize);
    XDouble(ar, m_dDefaultInterval);
    XDouble(ar, m_dSnapDistance);

    for (COLORREF* c : {&m_crSelected, &m_crFlag, &m_crFuture, &m_crPast, &m_crField,
                        &m_crLines8, &m_crIdNumbers, &m_crFormationLine, &m_crPeople})
        XColor(ar, *c);

    for (int* w : {&m_bSaveStepsToMemory, &m_nTempo, &m_bStepBeep, &m_bShowBitmaps,
                   &m_bShowFlags, &m_bShowIds, &m_bOutlineFuture, &m_bOutlinePast,
                   &m_bShowSnapPoints, &m_bSnapOnSizeAndDraw, &m_bFormationSnapOnMove,
                   &m_bVertical4, &m_bVertical8, &m_bUndoEnabled, &m_bUndoToMemory,
                   &m_bPrintColor, &m_bSticky, &m_nCurrentStep, &m_bOutlineFill3D, &m_bFill3D,
                   &m_nLabelSide, &m_nIdSize, &m_n3DHeight, &m_n3DDepth, &m_b3DHeightOption,
                   &m_nShapeSize, &m_nPrintMode, &m_bDirectionalIndicators, &m_bDrawOnAnimate,
                   &m_bIdAsIndex, &m_bShowMarchModes, &m_bShowStepSizes, &m_bLetterFill,
                   &m_bShowPaths, &m_bLoopAtEnd, &m_bStopAtEnd, &m_bPlaySongs,
                   &m_bStopAtPicture})
        XWord(ar, *w);

    SerializeObjectList(ar, m_formations,
                        {RUNTIME_CLASS(CFormation), RUNTIME_CLASS(CDrawRect),
                         RUNTIME_CLASS(CDrawPoly)});
    if (ar.IsLoading())
        for (auto& f : m_formations) f->m_pDocument = this;
    SerializeObjectList(ar, m_people, {RUNTIME_CLASS(CPerson)});
    if (ar.IsLoading())
        for (auto& p : m_people) p->m_pDocument = this;
    SerializeStringList(ar, m_comments);
    SerializeStringList(ar, m_songs);
    for (std::string& path : m_strPicturePath) XString(ar, path);
    XWord(ar, m_nMidiDevice);

    // Items added by later format versions; an older file gets the values tabled for it.
    if (version >= 2) {
        XWord(ar, m_nPeopleSize);
    } else {
        m_nPeopleSize = 50;
    }
    if (version >= 3) {
        XWord(ar, m_nControlHandleSize);
        XWord(ar, m_nShapeHandleSize);
    } else {
        m_nControlHandleSize = 24;
        m_nShapeHandleSize = 24;
    }
    if (version >= 4) {
        XWord(ar, m_bHorizontal8);
    } else {
        m_bHorizontal8 = 1;
    }
    if (version >= 5) {
        for (std::string& info : m_strInfo) XString(ar, info);
    }
    if (version >= 6) {
        XColor(ar, m_crPeopleFill);
    } else {
        m_crPeopleFill = 0xFFFFFF;
    }
    if (version >= 7) {
        XWord(ar, m_bVertical1);
    } else {
        m_bVertical1 = 0;
    }
    if (version >= 8) {
        XDouble(ar, m_dFieldWidth);
        XDouble(ar, m_dFieldHeight);
    } else {
        m_dFieldWidth = 7200.0;
        m_dFieldHeight = 3780.0;
    }
    if (version >= 9) {
        XDouble(ar, m_dHash1);
        XDouble(ar, m_dHash2);
        for (int* w : {&m_bDotted8, &m_bDotted4, &m_bDotted2, &m_bDotted1, &m_bHorizontal4,
                       &m_bHorizontal1, &m_bVertical2, &m_bHorizontal2})
            XWord(ar, *w);
        for (COLORREF* c : {&m_crLines4, &m_crLines2, &m_crLines1, &m_crHash}) XColor(ar, *c);
        XWord(ar, m_nFieldPreset);
    } else {
        m_dHash1 = MulDiv(360, 7, 2);
        m_dHash2 = MulDiv(360, 14, 2);
        m_bDotted8 = m_bDotted4 = m_bDotted2 = m_bDotted1 = 0;
        m_bVertical4 = m_bHorizontal4 = 0;
        m_bVertical1 = m_bHorizontal1 = 0;
        m_bVertical2 = m_bHorizontal2 = 0;
        m_crLines4 = m_crLines8;
        m_crHash = m_crLines8;
        m_crLines2 = 0x828282;
        m_crLines1 = 0xC8C8C8;
        m_nFieldPreset = 0;
    }
    if (version >= 10) {
        XWord(ar, m_bShowHash1);
        XWord(ar, m_bShowHash2);
    } else {
        m_bShowHash1 = m_bShowHash2 = 1;
    }
    if (version >= 11) {
        XWord(ar, m_bBold8);
    } else {
        m_bBold8 = 0;
    }
    if (version >= 12) {
        XWord(ar, m_bCenterHorizontal);
    } else {
        m_bCenterHorizontal = 0;
    }
}

void CKoDoc::Serialize(CArchive& ar) {
    ar.m_pDocument = this;
    if (ar.IsStoring()) {
        m_wFileVersion = kFileVersion;
        RenumberFormations();
        WORD version = kFileVersion;
        ar << WORD{1} << version;
        SerializeSettings(ar, version);
        RecalcLastStep();
        m_nCurrentStep = std::min(m_nCurrentStep, m_nLastStep);
        return;
    }
    // The leading WORD means nothing; the version only steers this read (a later version is
    // read as the latest).
    WORD lead = 0;
    WORD version = 0;
    ar >> lead >> version;
    SerializeSettings(ar, version);
    AfterLoad();
}

void CKoDoc::AfterLoad() {
    RelinkPlaces();
    for (auto& f : m_formations) {
        f->m_pDocument = this;
        if (f->m_nStep == m_nCurrentStep) f->PlacePeople(FALSE);
        m_nLastStep = std::max(m_nLastStep, f->m_nStep);
    }
    InvalidateAllPositions();
    ParkPeople(nullptr);
    LoadBitmaps();
    RecalcLastStep();
    m_nCurrentStep = std::min(m_nCurrentStep, m_nLastStep);
}

void CKoDoc::TakeShowFrom(CKoDoc& other) {
    std::swap(static_cast<CKoDocShow&>(*this), static_cast<CKoDocShow&>(other));
    for (auto& f : m_formations) f->m_pDocument = this;
    for (auto& p : m_people) p->m_pDocument = this;
    for (auto& f : other.m_formations) f->m_pDocument = &other;
    for (auto& p : other.m_people) p->m_pDocument = &other;
}

void CKoDoc::ReadShowInto(CKoDoc& fresh, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    MemorySource source(bytes);
    CArchive ar(source);
    fresh.Serialize(ar);
}

void CKoDoc::LoadShow(const std::vector<uint8_t>& bytes) {
    CKoDoc fresh;
    ReadShowInto(fresh, bytes);
    TakeShowFrom(fresh);
}

void CKoDoc::ReplaceShowWith(CKoDoc& fresh) {
    ForgetShowObjects();  // the views let go of the objects about to be deleted
    TakeShowFrom(fresh);
    m_undoFile.DiscardSnapshot();  // an undo never brings back another show
}

std::vector<uint8_t> CKoDoc::SaveShow() {
    MemorySink sink;
    {
        CArchive ar(sink);
        Serialize(ar);
        ar.Flush();
    }
    return sink.TakeBytes();
}

bool CKoDoc::OnNewDocument() {
    CKoDoc fresh;
    ReplaceShowWith(fresh);
    SetModifiedFlag(false);
    return true;
}

bool CKoDoc::OnOpenDocument(const std::string& path) {
    const bool wasModified = IsModified();
    try {
        const std::vector<uint8_t> bytes = FileStore().ReadFile(path);
        SetModifiedFlag(true);  // while loading
        CKoDoc fresh;
        ReadShowInto(fresh, bytes);
        ReplaceShowWith(fresh);
    } catch (...) {
        SetModifiedFlag(wasModified);
        ShowMessage(LoadSaveErrorText(true), kIconExclamation);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

namespace {

// A value the file keeps whole: a count from 0, any other value from -1 (which the file holds
// as 65535 on purpose, as it holds a member without an ID).
bool CountFits(long long v) { return v >= 0 && v <= kLastWordValue; }
bool ValueFits(long long v) { return v >= -1 && v <= kLastWordValue; }

std::string NotSavedText(const std::string& why) { return "This show cannot be saved: " + why; }

std::string FormationText(const CFormation& f) {
    return "formation " + IntToStr(f.m_nIdNumber) + " on step " + IntToStr(f.m_nStep);
}

}  // namespace

std::string CKoDoc::TooLargeToSaveText() const {
    const std::string most = IntToStr(kLastWordValue);
    if (m_formations.size() > static_cast<size_t>(kMaxFormations))
        return NotSavedText("it has " + std::to_string(m_formations.size()) +
                            " formations, and a show can have at most " + most + ".");
    for (const auto& f : m_formations) {
        if (!CountFits(f->m_nPeople))
            return NotSavedText(FormationText(*f) + " holds " + IntToStr(f->m_nPeople) +
                                " people, and a formation can hold at most " + most + ".");
        if (!CountFits(f->m_nPoints))
            return NotSavedText(FormationText(*f) + " has " + IntToStr(f->m_nPoints) +
                                " vertices, and a formation can have at most " + most + ".");
        if (!CountFits(f->m_nAllocPoints))
            return NotSavedText(FormationText(*f) + " keeps room for " +
                                IntToStr(f->m_nAllocPoints) +
                                " vertices, and a formation can have at most " + most + ".");
        if (!ValueFits(f->m_nStep))
            return NotSavedText("formation " + IntToStr(f->m_nIdNumber) + " stands on step " +
                                IntToStr(f->m_nStep) + ", and the last step a show file can hold is " +
                                most + ".");
        if (!ValueFits(f->m_nEndStep))
            return NotSavedText("the end step of " + FormationText(*f) + " is " +
                                IntToStr(f->m_nEndStep) +
                                ", and the last step a show file can hold is " + most + ".");
    }
    for (const auto& p : m_people)
        if (!ValueFits(p->m_nIdNumber))
            return NotSavedText("a member has the ID " + IntToStr(p->m_nIdNumber) +
                                ", and the highest ID a show can have is " + most + ".");
    const struct {
        const char* name;
        int value;
    } settings[] = {
        {"the current step", m_nCurrentStep},
        {"the tempo", m_nTempo},
        {"the ID size", m_nIdSize},
        {"the shape size", m_nShapeSize},
        {"the people size", m_nPeopleSize},
        {"the control handle size", m_nControlHandleSize},
        {"the shape handle size", m_nShapeHandleSize},
        {"the 3-D height", m_n3DHeight},
        {"the 3-D depth", m_n3DDepth},
        {"the MIDI device", m_nMidiDevice},
        {"the label side", m_nLabelSide},
        {"the print mode", m_nPrintMode},
        {"the field preset", m_nFieldPreset},
    };
    for (const auto& setting : settings)
        if (!ValueFits(setting.value))
            return NotSavedText(std::string(setting.name) + " is " + IntToStr(setting.value) +
                                ", and a show file can hold at most " + most + ".");
    return {};
}

bool CKoDoc::OnSaveDocument(const std::string& path) {
    // Checked before anything is written: a value the file cannot hold would save a show that
    // opens as another, or not at all.
    if (const std::string tooLarge = TooLargeToSaveText(); !tooLarge.empty()) {
        ShowMessage(tooLarge, kIconExclamation);
        return false;
    }
    const int step = m_nCurrentStep;
    const int lastStep = m_nLastStep;
    bool written = true;
    try {
        const std::vector<uint8_t> bytes = SaveShow();
        FileStore().ReplaceFile(path, bytes);
    } catch (...) {
        ShowMessage(LoadSaveErrorText(false), kIconExclamation);
        written = false;
    }
    // Writing takes the show's end back to its last formation or song, and a current step past
    // it to it: every view and the Time Line follow, and the step text where one of this show's
    // views is the active one (a show saved on the way out may not be). (The undo snapshot puts
    // both back itself.)
    if (!m_bWritingUndoSnapshot && (m_nCurrentStep != step || m_nLastStep != lastStep)) {
        ParkPeople(ActiveFieldView());
        UpdateAllViews(nullptr, hintAll, nullptr);
        for (IFieldView* view : FieldViews()) view->UpdateStepStatus();  // a list view in OnUpdate
    }
    if (!written) return false;
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

std::string NoMemoryForPeopleText(int count) {
    return "There is not enough memory to add " + IntToStr(count) +
           " people. The show has not been changed.";
}

std::string LoadSaveErrorText(bool loading) {
    const char* fallback = loading ? "Failed to open document." : "Failed to save document.";
    try {
        throw;
    } catch (const CArchiveException& e) {
        switch (e.m_cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            return "Unexpected file format.";
        default:
            return fallback;
        }
    } catch (const CFileException& e) {
        switch (e.m_cause) {
        case CFileException::fileNotFound:
            return ReplaceFileName("%1 was not found.", e.m_strFileName);
        case CFileException::accessDenied:
            return ReplaceFileName("Access to %1 was denied.", e.m_strFileName);
        case CFileException::diskFull:
            return ReplaceFileName("Disk full while accessing %1.", e.m_strFileName);
        case CFileException::tooLarge:
            return ReplaceFileName("File size limit exceeded while accessing %1.", e.m_strFileName);
        case CFileException::notAFile:
            return ReplaceFileName(("%1 is " + e.m_strWhat + ".").c_str(), e.m_strFileName);
        default:
            return fallback;
        }
    } catch (...) {
        return fallback;
    }
}

// ---------------------------------------------------------------------------------------------
// Formations and people

void CKoDoc::AddFormation(CFormation* formation) { AddFormationAtStep(formation, m_nCurrentStep); }

namespace {

// (step, number) order, which the position engine, the Time Line and the step commands rely on.
bool BeforeInShow(const CFormation& a, const CFormation& b) {
    return a.m_nStep < b.m_nStep || (a.m_nStep == b.m_nStep && a.m_nIdNumber < b.m_nIdNumber);
}

}  // namespace

void CKoDoc::AdoptNewFormation(CFormation& formation) {
    formation.m_logpen.lopnColor = m_crFormationLine;
    formation.m_dInterval = m_dDefaultInterval;
    formation.m_pDocument = this;
    // A copy comes without its arc's handles; the show places them now, as reading its file
    // would, so that the arc in memory is the arc that reopens.
    if (formation.m_nKind == kindArc &&
        (formation.m_ptArcStart.x == kUnsetHandle || formation.m_ptArcEnd.x == kUnsetHandle))
        formation.RecalcOutline();
}

void CKoDoc::AddFormationAtStep(CFormation* formation, int step) {
    std::unique_ptr<CFormation> owned(formation);
    formation->m_nStep = step;

    // The first free number from the count + 1 on. A show whose numbers all lie below that (as
    // numbering from 1 leaves them) gives it at once; a set of the numbers is built only when
    // one reaches it, so that pasting many formations does not build one set for each.
    int number = static_cast<int>(m_formations.size()) + 1;
    const bool reached = std::any_of(m_formations.begin(), m_formations.end(),
                                     [number](const auto& f) { return f->m_nIdNumber >= number; });
    if (reached) {
        std::unordered_set<int> used;
        used.reserve(m_formations.size());
        for (const auto& f : m_formations) used.insert(f->m_nIdNumber);
        while (used.count(number)) ++number;
    }
    formation->m_nIdNumber = number;

    auto at = std::find_if(m_formations.begin(), m_formations.end(), [&](const auto& f) {
        return f->m_nStep > step || (f->m_nStep == step && f->m_nIdNumber > number);
    });
    m_formations.insert(at, std::move(owned));
    m_nLastStep = std::max(m_nLastStep, step);
    AdoptNewFormation(*formation);
    SetModifiedFlag();
}

void CKoDoc::AppendFormations(std::vector<std::unique_ptr<CFormation>> formations) {
    m_formations.reserve(m_formations.size() + formations.size());
    bool added = false;
    for (auto& f : formations) {
        if (!f) continue;
        AdoptNewFormation(*f);
        m_nLastStep = std::max(m_nLastStep, f->m_nStep);
        m_formations.push_back(std::move(f));
        added = true;
    }
    if (!added) return;
    std::stable_sort(m_formations.begin(), m_formations.end(),
                     [](const auto& a, const auto& b) { return BeforeInShow(*a, *b); });
    SetModifiedFlag();
}

CFormation* CKoDoc::FindFormation(int number) const {
    for (const auto& f : m_formations)
        if (f->m_nIdNumber == number) return f.get();
    return nullptr;
}

CPerson* CKoDoc::FindPerson(int number) const {
    for (const auto& p : m_people)
        if (p->m_nIdNumber == number) return p.get();
    return nullptr;
}

PersonIndex::PersonIndex(const CKoDoc& doc) {
    m_byNumber.reserve(doc.m_people.size());
    for (const auto& p : doc.m_people) m_byNumber.emplace(p->m_nIdNumber, p.get());
}

CPerson* PersonIndex::Find(int number) const {
    const auto it = m_byNumber.find(number);
    return it == m_byNumber.end() ? nullptr : it->second;
}

void PersonIndex::Add(CPerson* person) {
    if (person) m_byNumber.emplace(person->m_nIdNumber, person);
}

void CKoDoc::DetachPlacesOn(CFormation* formation) {
    const int step = formation->m_nStep;
    for (CPlace* place : formation->CopyPlaces()) {
        if (!place || !place->m_pPerson) continue;
        CPerson* person = place->m_pPerson;
        if (CPlace* next = person->GetNextPlace(step + 1)) next->m_nMode = modeFloat;
        person->RemovePlaceObject(place);
    }
}

namespace {

// The formation taken out of the list, owned by the caller; null when the list does not hold it.
std::unique_ptr<CFormation> TakeOut(OwnedList<CFormation>& formations, CFormation* formation) {
    auto it = std::find_if(formations.begin(), formations.end(),
                           [&](const auto& f) { return f.get() == formation; });
    if (it == formations.end()) return nullptr;
    std::unique_ptr<CFormation> owned = std::move(*it);
    formations.erase(it);
    return owned;
}

}  // namespace

void CKoDoc::RemoveFormation(CFormation* formation) {
    const std::unique_ptr<CFormation> owned = TakeOut(m_formations, formation);
    if (!owned) return;
    SetModifiedFlag();
    for (IFieldView* view : FieldViews()) view->RemoveFormation(formation);
    // Whatever the views left on it goes now, so no place points at a deleted formation.
    DetachPlacesOn(formation);
    std::erase(m_selection, formation);
    RecalcLastStep();
}

void CKoDoc::RemoveFormations(const std::vector<CFormation*>& formations) {
    const std::unordered_set<const CFormation*> going(formations.begin(), formations.end());
    std::vector<std::unique_ptr<CFormation>> owned;  // deleted on return, after everything else
    std::vector<CFormation*> removed;                // in list order
    auto kept = m_formations.begin();
    for (auto& f : m_formations) {
        if (going.count(f.get())) {
            removed.push_back(f.get());
            owned.push_back(std::move(f));
        } else {
            *kept++ = std::move(f);
        }
    }
    m_formations.erase(kept, m_formations.end());
    if (removed.empty()) return;
    SetModifiedFlag();
    for (IFieldView* view : FieldViews()) view->RemoveFormations(removed);
    for (CFormation* f : removed) DetachPlacesOn(f);
    std::erase_if(m_selection, [&](const CFormation* f) { return going.count(f) != 0; });
    RecalcLastStep();
}

void CKoDoc::RemovePerson(CPerson* person) {
    auto it = std::find_if(m_people.begin(), m_people.end(),
                           [&](const auto& p) { return p.get() == person; });
    if (it == m_people.end()) return;
    // No slot may go on pointing at one of its places.
    if (!person->m_places.empty()) person->RemovePlace(CPerson::kAllPlaces);
    std::unique_ptr<CPerson> owned = std::move(*it);
    m_people.erase(it);
    SetModifiedFlag();
    for (IFieldView* view : FieldViews()) view->RemovePerson(person);
    if (m_pStepViewPerson == person) m_pStepViewPerson = nullptr;
}

void CKoDoc::SortByStep() {
    std::stable_sort(m_formations.begin(), m_formations.end(),
                     [](const auto& a, const auto& b) { return BeforeInShow(*a, *b); });
    for (auto& person : m_people)
        std::stable_sort(person->m_places.begin(), person->m_places.end(),
                         [](const auto& a, const auto& b) { return a->m_nStep < b->m_nStep; });
}

int CKoDoc::NextFreePersonNumber() const {
    std::unordered_set<int> used;
    used.reserve(m_people.size());
    for (const auto& p : m_people) used.insert(p->m_nIdNumber);
    int number = static_cast<int>(m_people.size()) + 1;
    while (used.count(number)) ++number;
    return number;
}

std::vector<int> CKoDoc::NextFreePersonNumbers(int count) const {
    std::unordered_set<int> used;
    used.reserve(m_people.size());
    for (const auto& p : m_people) used.insert(p->m_nIdNumber);
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(std::max(count, 0)));
    // The k-th new member looks from the show's size + k + 1 on; every number from there up to
    // the one the member before it took is used already, so the search goes on past that one.
    long long number = 0;
    for (int k = 0; k < count; ++k) {
        number = std::max(number, static_cast<long long>(m_people.size()) + k + 1);
        while (used.count(static_cast<int>(number))) ++number;
        numbers.push_back(static_cast<int>(number));
        ++number;
    }
    return numbers;
}

int CKoDoc::MaxPersonNumber() const {
    int highest = 0;
    for (const auto& p : m_people) highest = std::max(highest, p->m_nIdNumber);
    return highest;
}

void CKoDoc::RenumberPeople() {
    int number = 1;
    for (auto& p : m_people) {
        p->m_nIdNumber = number++;
        for (auto& place : p->m_places) place->m_nPersonId = p->m_nIdNumber;
    }
}

void CKoDoc::RenumberFormations() {
    int number = 1;
    for (auto& f : m_formations) {
        f->m_nIdNumber = number++;
        // The place in a slot is its person's place on this formation.
        const size_t slots = std::min<size_t>(std::max(f->m_nPeople, 0), f->m_places.size());
        for (size_t i = 0; i < slots; ++i)
            if (CPlace* place = f->m_places[i]) place->m_nFormation = f->m_nIdNumber;
    }
}

bool CKoDoc::PeopleNumberedInOrder() const {
    int number = 1;
    for (const auto& p : m_people) {
        if (p->m_nIdNumber != number) return false;
        for (const auto& place : p->m_places)
            if (place->m_nPersonId != number) return false;
        ++number;
    }
    return true;
}

bool CKoDoc::FormationsNumberedInOrder() const {
    int number = 1;
    for (const auto& f : m_formations) {
        if (f->m_nIdNumber != number) return false;
        for (const CPlace* place : f->CopyPlaces())
            if (place && place->m_nFormation != number) return false;
        ++number;
    }
    return true;
}

void CKoDoc::RelinkPlaces() {
    const int formations = static_cast<int>(m_formations.size());
    for (auto& person : m_people) {
        for (auto& place : person->m_places) {
            if (place->m_nFormation < 1 || place->m_nFormation > formations)
                throw CArchiveException(CArchiveException::badIndex);
            CFormation* f = m_formations[static_cast<size_t>(place->m_nFormation - 1)].get();
            if (place->m_nSlot < 0 || place->m_nSlot >= f->m_nPeople)
                throw CArchiveException(CArchiveException::badIndex);
        }
    }
    for (auto& person : m_people) {
        for (auto& place : person->m_places) {
            CFormation* f = m_formations[static_cast<size_t>(place->m_nFormation - 1)].get();
            place->m_pFormation = f;
            place->m_pPerson = person.get();
            place->m_nPersonId = person->m_nIdNumber;
            place->m_nStep = f->m_nStep;  // a place stands on its formation's step
        }
        KeepOnePlaceAStep(*person);
        // The engine reads a member's step instructions in ascending count; a file may hold
        // them in any order (equal counts keep theirs).
        std::stable_sort(person->m_stepInsts.begin(), person->m_stepInsts.end(),
                         [](const auto& a, const auto& b) { return a->m_nCount < b->m_nCount; });
    }
    CompactSlots();
}

// A damaged file may give a member places out of step order, or two places on one step (on one
// formation, or on two of the same step): the places are put in step order and only the first
// of a step is kept.
void CKoDoc::KeepOnePlaceAStep(CPerson& person) {
    auto& places = person.m_places;
    auto byStep = [](const auto& a, const auto& b) { return a->m_nStep < b->m_nStep; };
    if (std::adjacent_find(places.begin(), places.end(), [](const auto& a, const auto& b) {
            return a->m_nStep >= b->m_nStep;
        }) == places.end())
        return;
    std::stable_sort(places.begin(), places.end(), byStep);
    places.erase(std::unique(places.begin(), places.end(),
                             [](const auto& a, const auto& b) { return a->m_nStep == b->m_nStep; }),
                 places.end());
}

// Every formation's slots are rebuilt from the places that stand on it, by their stored slot
// and then in the order of the people list, so that each slot is filled exactly once even when
// a damaged file has two places claim one slot or a slot that nobody claims.
void CKoDoc::CompactSlots() {
    std::unordered_map<CFormation*, std::vector<CPlace*>> standing;
    standing.reserve(m_formations.size());
    for (auto& person : m_people)
        for (auto& place : person->m_places) standing[place->m_pFormation].push_back(place.get());
    for (auto& f : m_formations) {
        std::vector<CPlace*>& places = standing[f.get()];
        std::stable_sort(places.begin(), places.end(),
                         [](const CPlace* a, const CPlace* b) { return a->m_nSlot < b->m_nSlot; });
        // Places a damaged file puts on one formation beyond what a formation holds do not fit
        // in the slots that a file can name.
        if (places.size() > static_cast<size_t>(kMaxFormationPeople))
            throw CArchiveException(CArchiveException::badIndex);
        for (size_t i = 0; i < places.size(); ++i) places[i]->m_nSlot = static_cast<int>(i);
        f->m_nPeople = static_cast<int>(places.size());
        f->m_places = std::move(places);
    }
}

namespace {

// Reorders the people by ascending key, keeping the order of equal keys (the exchange sort that
// moves a successor with a lower key in front of its predecessor until nothing moves).
template <class Key>
void StableSortPeople(OwnedList<CPerson>& people, Key key) {
    std::stable_sort(people.begin(), people.end(),
                     [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
}

}  // namespace

void CKoDoc::SortPeopleByNumber() {
    StableSortPeople(m_people, [](const CPerson& p) { return p.m_nIdNumber; });
}

void CKoDoc::SortPeopleByRow(IFieldView* view) {
    ParkPeople(view);
    StableSortPeople(m_people, [](const CPerson& p) { return p.m_ptPos.y; });
}

CPerson* CKoDoc::FindGapAt(CPoint point, IFieldView* view, CFormation* formation) const {
    auto selected = [&](const CPerson* p) { return view && view->IsSelectedPerson(p); };
    auto search = [&](CFormation* f) -> CPerson* {
        const std::vector<CPlace*> slots = f->CopyPlaces();
        for (size_t i = 0; i + 1 < slots.size(); ++i) {
            CPlace* a = slots[i];
            CPlace* b = slots[i + 1];
            if (!a || !b || !a->m_pPerson || !b->m_pPerson) continue;
            if (selected(a->m_pPerson) || selected(b->m_pPerson)) continue;
            CPlace* placeA = a->m_pPerson->GetPlace(f->m_nStep);
            CPlace* placeB = b->m_pPerson->GetPlace(f->m_nStep);
            if (!placeA || !placeB) continue;
            const CPoint pa = a->m_pPerson->GetPlacePosition(placeA);
            const CPoint pb = b->m_pPerson->GetPlacePosition(placeB);
            CRect r(pa, pb);
            r.NormalizeRect();
            r.InflateRect(m_nShapeSize, m_nShapeSize);
            if (r.left < point.x && point.x + 1 < r.right && r.top < point.y &&
                point.y + 1 < r.bottom)
                return b->m_pPerson;
        }
        return nullptr;
    };
    if (formation) return search(formation);
    for (const auto& f : m_formations)
        if (CPerson* p = search(f.get())) return p;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Pictures

void CKoDoc::LoadBitmaps() {
    FreeBitmaps();
    m_bCustomPictures = 0;
    IPictureLoader& loader = PictureLoader();
    for (int group = 0; group < kPersonGroupCount; ++group) {
        const std::string& path = m_strPicturePath[static_cast<size_t>(group)];
        std::unique_ptr<CTransparentBitmap> picture;
        if (!path.empty()) {
            m_bCustomPictures = 1;
            picture = loader.LoadFile(path);
        }
        if (!picture) picture = loader.LoadBuiltIn(BuiltInPictureId(group));
        m_pictures[static_cast<size_t>(group)] = std::move(picture);
    }
}

void CKoDoc::FreeBitmaps() {
    for (auto& p : m_pictures) p.reset();
}

void CKoDoc::ApplyPicturePaths(const std::array<std::string, kPersonGroupCount>& paths) {
    if (paths != m_strPicturePath) {
        SetModifiedFlag();
        m_strPicturePath = paths;
    }
    FreeBitmaps();
    LoadBitmaps();
}

}  // namespace ko
