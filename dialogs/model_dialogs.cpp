// The program's dialog host, and the model's dialog port answered with the real dialogs that
// host runs.
#include "dialogs/engine/dialog_base.h"
#include "dialogs/engine/dialog_host.h"
#include "dialogs/formation_props_dlg.h"
#include "dialogs/go_to_step_dlg.h"
#include "dialogs/people_props_dlg.h"
#include "dialogs/view_options_dlg.h"
#include "model/document.h"
#include "model/doc_dialogs.h"

namespace ko::dlg {

namespace {

class CancelEveryDialog : public IDialogHost {
public:
    int DoModal(DialogBase&) override { return IDCANCEL; }
};

CancelEveryDialog g_cancel;
IDialogHost* g_host = &g_cancel;

// What the model opens, as the dialogs of this layer.
class RealModelDialogs : public IModelDialogs {
public:
    bool RunFormationProps(FormationPropsValues& values) override {
        CFormationPropsDlg dlg;
        static_cast<FormationPropsValues&>(dlg) = values;
        if (dlg.DoModal() != IDOK) return false;
        values = dlg;
        return true;
    }
    bool RunPeopleProps(PeoplePropsValues& values) override {
        CPeoplePropsDlg dlg;
        static_cast<PeoplePropsValues&>(dlg) = values;
        if (dlg.DoModal() != IDOK) return false;
        values = dlg;
        return true;
    }
    bool RunViewOptions(CKoDoc& doc, ViewOptionsValues& values) override {
        CViewOptionsDlg dlg;
        static_cast<ViewOptionsValues&>(dlg) = values;
        dlg.SetDocument(&doc);
        // New pictures take effect at once, whatever becomes of View Options.
        dlg.m_onBitmaps = [&doc](const CViewOptionsDlg::PicturePaths& paths) {
            doc.ApplyPicturePaths(paths);
        };
        if (dlg.DoModal() != IDOK) return false;
        values = dlg;
        return true;
    }
    bool RunGoToStep(int& step) override {
        CGoToStepDlg dlg;
        dlg.m_nStep = step;
        if (dlg.DoModal() != IDOK) return false;
        step = dlg.m_nStep;
        return true;
    }
};

RealModelDialogs g_modelDialogs;

}  // namespace

IDialogHost& DialogHost() { return *g_host; }

void SetDialogHost(IDialogHost* host) {
    g_host = host ? host : &g_cancel;
    SetModelDialogs(host ? &g_modelDialogs : nullptr);
}

}  // namespace ko::dlg
