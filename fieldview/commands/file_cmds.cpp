// The File menu's commands of the field view: Document Info and printing.
#include <array>
#include <string>

#include "dialogs/doc_info_dlg.h"
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"

namespace ko {

namespace {

// The Document Information dialog's texts in the order the show keeps them.
std::array<std::string*, 8> InfoTexts(dlg::CDocInfoDlg& d) {
    return {&d.m_strClient, &d.m_strClientContact, &d.m_strCompany, &d.m_strDate,
            &d.m_strDesigner, &d.m_strContact,      &d.m_strOther,   &d.m_strTitle};
}

// Printing by steps or by pictures leaves the show at the step of the last page printed (or
// shown in the preview). The pages moved the step as they were painted, with no word to the rest
// of the program: now every view, the step text and the Time Line show the step the show is at,
// so that the next step command goes on from the step they show.
void ShowStepAfterPrinting(CKoView& view, int stepBefore) {
    CKoDoc* doc = view.GetDocument();
    if (!doc || doc->m_nCurrentStep == stepBefore) return;
    doc->ParkPeople(&view);
    doc->UpdateAllViews(nullptr, hintAll, nullptr);
    view.UpdateStepStatus();
    view.RefreshTimeLine();
}

}  // namespace

void CKoView::RegisterFileCommands() {
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnCommand(ID_FILE_DOCUMENT_INFO, [this] { OnDocumentInfo(); });
}

void CKoView::PrintPage(DrawContext* dc, int page) {
    CPrintInfo info;
    info.m_nCurPage = page;
    OnPrepareDC(dc, &info);
    OnDraw(dc);
}

void CKoView::OnFilePrint() {
    CViewCommand cmd(*this, "Print");
    const int step = m_pDocument ? m_pDocument->m_nCurrentStep : 0;
    Printing().Print(*this, m_pDocument ? m_pDocument->GetTitle() : std::string());
    ShowStepAfterPrinting(*this, step);
}

void CKoView::OnFilePrintPreview() {
    CViewCommand cmd(*this, "Print Preview");
    const int step = m_pDocument ? m_pDocument->m_nCurrentStep : 0;
    Printing().PrintPreview(*this, m_pDocument ? m_pDocument->GetTitle() : std::string());
    ShowStepAfterPrinting(*this, step);
}

void CKoView::OnDocumentInfo() {
    if (!m_pDocument) return;
    CKoDoc& doc = *m_pDocument;
    CViewCommand cmd(*this, "Document Info", CViewCommand::kKeepPlayback);
    dlg::CDocInfoDlg dialog;
    const std::array<std::string*, 8> texts = InfoTexts(dialog);
    for (size_t i = 0; i < texts.size(); ++i) *texts[i] = doc.m_strInfo[i];
    if (dialog.DoModal() != IDOK) return;
    bool changed = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        changed = changed || doc.m_strInfo[i] != *texts[i];
        doc.m_strInfo[i] = *texts[i];
    }
    // The texts are no part of what Undo restores: no snapshot.
    if (changed) cmd.FinishModifiedOnly();
}

}  // namespace ko
