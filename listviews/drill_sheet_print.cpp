/*
 * Builds the text drill sheets for one member or for every member, counts their pages on the
 * device, and later prints any page by finding the member whose range of pages holds it. Prepare
 * must run before PrintPage: it fills the members, texts, first pages and page count that
 * PrintPage reads. Both share one wrap cache, so lines wrap the same way when pages are counted
 * and when they are printed.
 */
#include "listviews/drill_sheet_print.h"

#include <algorithm>
#include <limits>

#include "model/document.h"
#include "model/person.h"

namespace ko {

std::string CDrillSheetPrint::SheetTitle(const CKoDoc& doc, const CPerson& person) {
    return doc.GetTitle() + " Steps for person " + std::to_string(person.m_nIdNumber) + " (" +
           person.m_strName + ")";
}

std::string CDrillSheetPrint::SheetHeaderLabel(const CPerson& person) {
    return "Steps for person " + std::to_string(person.m_nIdNumber) + " (" + person.m_strName +
           ") -- Page ";
}

std::vector<int> CDrillSheetPrint::FirstPagesOf(const std::vector<std::string>& texts,
                                               IPageDevice& device, int& pages,
                                               CWrapCache* cache) {
    // Example: two sheets whose counters end at 2 and 3 give {1, 3, 6, 105} and 5 pages.
    std::vector<int> first{1};
    int total = 0;
    for (const std::string& text : texts) {
        // The page counter once the sheet is laid out: its full pages and one page more.
        CPagePrinter layout(std::string(), &device, std::numeric_limits<int>::max());
        layout.SetWrapCache(cache);
        layout.PrintText(text);
        // Each sheet adds its counter to the running total, so the next sheet starts on a page of
        // its own.
        total += layout.GetPage();
        first.push_back(total + 1);
    }
    first.push_back(total + 100);
    // With no members the total is 0, and the job still has one page.
    pages = std::max(1, total);
    return first;
}

void CDrillSheetPrint::Prepare(CKoDoc& doc, CPerson* person, bool thisPerson,
                               IPageDevice& device) {
    m_pDoc = &doc;
    m_bThisPerson = thisPerson;
    m_members.clear();
    m_printTexts.clear();
    m_firstPage.assign(1, 1);
    m_nPages = 1;
    m_wraps = CWrapCache();  // the page may have changed
    int lines = 0;
    if (thisPerson) {
        if (person) {
            m_members.push_back(person);
            m_printTexts.push_back(person->BuildDrillSheet(lines));
            // This Person keeps the single first-page entry of 1 and counts its pages alone.
            m_nPages = CountTextPages(device, m_printTexts.back(), &m_wraps);
        }
    } else {
        for (const auto& member : doc.m_people) {
            m_members.push_back(member.get());
            m_printTexts.push_back(member->BuildDrillSheet(lines));
        }
        m_firstPage = FirstPagesOf(m_printTexts, device, m_nPages, &m_wraps);
    }
    doc.InvalidateAllPositions();
    doc.UpdateAllViews(nullptr, hintAll);
}

void CDrillSheetPrint::PrintPage(IPageDevice& device, int page) {
    if (!m_pDoc) return;
    if (m_bThisPerson) {
        if (!m_members.empty())
            PrintTextPage(device, m_printTexts.front(), page, SheetTitle(*m_pDoc, *m_members.front()),
                          std::string(), &m_wraps);
    } else {
        for (size_t i = 0; i < m_members.size(); ++i) {
            // Pages before member i's first page end the search. A page below member i+1's first
            // page belongs to member i and is numbered from that member's start. Example: with {1,
            // 3, 6, 105}, page 4 is page 2 of member 1's sheet.
            if (page < m_firstPage[i]) break;
            if (page < m_firstPage[i + 1]) {
                PrintTextPage(device, m_printTexts[i], page - m_firstPage[i] + 1,
                              SheetTitle(*m_pDoc, *m_members[i]),
                              SheetHeaderLabel(*m_members[i]), &m_wraps);
                break;
            }
        }
    }
    // Only the job's last page, or any page past it, parks the members again.
    if (page >= m_nPages) m_pDoc->ParkPeople(nullptr);
}

}  // namespace ko
