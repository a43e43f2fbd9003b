/*
 * Loads a show and puts it under a field view wired to fake ports and a fake window. It drives the
 * view as a user would: setting steps, selecting, drawing flat and in 3-D, moving the mouse,
 * hit-testing and copying and pasting through commands. Dialogs those commands open are answered
 * by a fake dialog host preset per command. The clipboards are global, so the clipboard check
 * empties them before returning. Only a show that fails to read again after the commands is
 * reported; crashes and sanitizer faults surface on their own.
 */
#include "fuzz/view_input.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/copy_show_dlg.h"
#include "dialogs/engine/fake_host.h"
#include "dialogs/paste_show_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/testing/view_harness.h"
#include "model/clipboards.h"
#include "model/document.h"
#include "platform/base/command_ids.h"
#include "platform/base/recording_dc.h"

namespace ko::fuzz {
namespace {

// The ports a view and its commands talk to, installed while it lives, and its window.
struct ViewPortsAndWindow : test::BasicViewPorts<test::kAllPorts> {
    // The window the view is constructed with. The base's ports live for as long as this object
    // does.
    test::FakeViewWindow window;
};

// The show the bytes give, or null when they are no show.
std::unique_ptr<CKoDoc> Load(const uint8_t* data, size_t size) {
    auto doc = std::make_unique<CKoDoc>();
    try {
        // Any exception means the bytes are no show, and the input is then ignored.
        doc->LoadShow(std::vector<uint8_t>(data, data + size));
    } catch (...) {
        return nullptr;  // refused with its message, as opening the file would be
    }
    return doc;
}

// Draws the view, moves the mouse over a grid of points and hit-tests them.
void DrawAndProbe(CKoView& view, CKoDoc& doc) {
    RecordingDC dc;
    // The device clip, which the grid below extends past.
    dc.SetDeviceClip(CRect(0, 0, 8640, 4320));
    view.OnDraw(&dc);
    // 10 rows (y from -360 to 4680 in 540s) by 14 columns (x from -360 to 9000 in 720s), 140
    // points. These include points outside the clip on every side.
    for (int y = -360; y <= 4680; y += 540)
        for (int x = -360; x <= 9000; x += 720) {
            const CPoint point(x, y);
            view.OnMouseMove(0, point);
            const CPoint field = view.ClientToDoc(point);
            view.PositionReadout(field);
            // Only receive the hit results, which go unchecked.
            int segment = 0, handle = 0;
            doc.HitTestFormation(field.x, field.y, &segment);
            doc.HitTestHandle(field, &handle, &view);
            doc.FindSelectablePersonAt(field, &view);
        }
    for (const auto& p : doc.m_people) {
        // One corner of each member's and formation's rectangle is projected, and its area is
        // invalidated.
        view.ProjectPoint(p->m_rcPosition.TopLeft());
        view.InvalObj(p.get());
    }
    for (const auto& f : doc.m_formations) {
        view.ProjectPoint(f->m_rcPosition.BottomRight());
        view.InvalObj(f.get());
    }
}

const char* SavesAndReads(CKoDoc& doc) {
    try {
        CKoDoc again;
        // The edited show is saved and loaded into a fresh document, and any exception counts as a
        // failure.
        again.LoadShow(doc.SaveShow());
    } catch (...) {
        return "the show does not read again after the commands";
    }
    return nullptr;
}

}  // namespace

const char* CheckViewInput(const uint8_t* data, size_t size) {
    std::unique_ptr<CKoDoc> doc = Load(data, size);
    if (!doc) return nullptr;
    ViewPortsAndWindow ports;
    CKoView view(doc.get(), &ports.window);
    view.m_bActive = true;
    // A negative or very large stored last step still gives usable step numbers, from 0 to 30000.
    const int last = std::clamp(doc->m_nLastStep, 0, 30000);
    // The stored current step, the first, the middle and the last. Repeats are harmless.
    for (int step : {doc->m_nCurrentStep, 0, last / 2, last}) {
        doc->SetCurrentStep(step);
        view.SelectFormation(nullptr, false);
        for (const auto& f : doc->m_formations)
            if (f->m_nStep == doc->m_nCurrentStep) view.SelectFormation(f.get(), true);
        view.SelectPerson(nullptr, false);
        for (const auto& p : doc->m_people) view.SelectPerson(p.get(), true);
        DrawAndProbe(view, *doc);
        // Called twice so each step is drawn once in 3-D and the next step starts flat again.
        view.On3DMode();
        DrawAndProbe(view, *doc);
        view.On3DMode();
    }
    // Leaves nothing selected before the view is destroyed, ahead of the document it was declared
    // after.
    view.SelectFormation(nullptr, false);
    view.SelectPerson(nullptr, false);
    return nullptr;
}

const char* CheckClipboardInput(const uint8_t* data, size_t size) {
    std::unique_ptr<CKoDoc> doc = Load(data, size);
    if (!doc) return nullptr;
    const char* problem = nullptr;
    {
        ViewPortsAndWindow ports;
        CKoView view(doc.get(), &ports.window);
        view.m_bActive = true;
        view.RunCommand(ID_EDIT_SELECT_ALL);
        view.RunCommand(ID_EDIT_COPY);
        // A second paste lands the same formations again on the same step.
        view.RunCommand(ID_EDIT_PASTE);
        view.RunCommand(ID_EDIT_PASTE);
        const int last = std::clamp(doc->m_nLastStep, 0, 30000);
        for (bool merge : {true, false}) {
            // A fresh host for each command: a command that opens no dialog leaves no answer
            // behind for the next one.
            std::optional<dlg::testing::FakeDialogHost> dialogs;
            dialogs.emplace();
            // The copy dialog answers with the whole show, steps 0 through last.
            dialogs->PresetAs<dlg::CCopyShowDlg>(
                [last](dlg::CCopyShowDlg& d) {
                    d.m_nFromStep = 0;
                    d.m_nToStep = last;
                },
                IDOK);
            view.RunCommand(ID_EDIT_COPY_SHOW);
            dialogs.reset();
            dialogs.emplace();
            dialogs->PresetAs<dlg::CPasteShowDlg>(
                [last, merge](dlg::CPasteShowDlg& d) {
                    // The paste starts 16 steps after the last step, capped at 30000, and runs
                    // once with merging and once without.
                    d.m_nStep = std::min(last + 16, 30000);
                    d.m_bMergePeople = merge;
                    d.m_bPreserveAssignments = TRUE;
                },
                IDOK);
            view.RunCommand(ID_EDIT_PASTE_SHOW);
        }
        problem = SavesAndReads(*doc);
    }
    // The clipboards are global and would carry this input's objects into the next one.
    FormationClipboard().RemoveAll();
    PeopleClipboard().clear();
    return problem;
}

}  // namespace ko::fuzz
