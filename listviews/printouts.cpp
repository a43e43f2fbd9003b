/*
 * Fills the list views' printouts for each print job. A listing fetches its text and title from
 * its functions at the start of every job and has the page count worked out on the job's device,
 * with the wrap cache rebuilt for it. A drill sheet hands the document, member and choice to its
 * job, which prepares and prints the pages.
 */
#include "listviews/printouts.h"

namespace ko {

void CListingPrintout::BeginPrinting(DrawContext* dc) {
    // A missing function gives an empty text or title.
    m_strText = m_text ? m_text() : std::string();
    m_strTitle = m_title ? m_title() : std::string();
    DcPageDevice device(dc);
    m_wraps = CWrapCache();  // the page may have changed
    m_nPages = CountTextPages(device, m_strText, &m_wraps);
}

void CListingPrintout::PrintPage(DrawContext* dc, int page) {
    DcPageDevice device(dc);
    PrintTextPage(device, m_strText, page, m_strTitle, std::string(), &m_wraps);
}

void CDrillSheetPrintout::BeginPrinting(DrawContext* dc) {
    DcPageDevice device(dc);
    m_print.Prepare(m_doc, m_pPerson, m_bThisPerson, device);
}

void CDrillSheetPrintout::PrintPage(DrawContext* dc, int page) {
    DcPageDevice device(dc);
    m_print.PrintPage(device, page);
}

}  // namespace ko
