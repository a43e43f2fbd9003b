// The File menu's commands of the field view: printing.
#include "fieldview/koview.h"
#include "fieldview/view_command.h"
#include "model/document.h"

namespace ko {

void CKoView::RegisterFileCommands() {
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CKoView::PrintPage(DrawContext* dc, int page) {
    CPrintInfo info;
    info.m_nCurPage = page;
    OnPrepareDC(dc, &info);
    OnDraw(dc);
}

void CKoView::OnFilePrint() {
    CViewCommand cmd(*this, "Print");
    Printing().Print(*this, m_pDocument ? m_pDocument->GetTitle() : std::string());
}

void CKoView::OnFilePrintPreview() {
    CViewCommand cmd(*this, "Print Preview");
    Printing().PrintPreview(*this, m_pDocument ? m_pDocument->GetTitle() : std::string());
}

}  // namespace ko
