// Printing drill sheets through the page printer: one member's sheet, or every member's, each
// member starting on a page of its own with its own page numbers.
#pragma once

#include <string>
#include <vector>

#include "listviews/page_printer.h"

namespace ko {

class CKoDoc;
class CPerson;

class CDrillSheetPrint {
public:
    // Builds the sheets afresh and counts their pages on the device (wrapped lines included):
    // `thisPerson` prints `person` alone, else every member of the show in list order. Each
    // member of All People printing gets its lines rounded up to whole pages plus one page more
    // when its sheet fills its pages exactly, as the step view always printed them. Positions
    // are invalidated afterwards and every view of the show is told, so the field shows what it
    // showed before.
    void Prepare(CKoDoc& doc, CPerson* person, bool thisPerson, IPageDevice& device);

    // Draws page `page` (from 1) of the job prepared last; after its last page the members
    // without a position at the current step are parked again.
    void PrintPage(IPageDevice& device, int page);

    // The pages of the job, at least 1.
    int GetPages() const { return m_nPages; }
    // All People: member i's first page is entry i; entry n (n members) is the pages + 1 and
    // entry n + 1 the pages + 100. One entry of 1 for This Person.
    const std::vector<int>& FirstPages() const { return m_firstPage; }
    const std::vector<std::string>& Texts() const { return m_printTexts; }

    // All People's first pages of sheets printed one after another (entry i for text i, then
    // the two closing entries), and the pages they take.
    static std::vector<int> FirstPagesOf(const std::vector<std::string>& texts,
                                         IPageDevice& device, int& pages,
                                         CWrapCache* cache = nullptr);

    // The footer title of a member's sheet: the show's title, " Steps for person " and the
    // member's number and name.
    static std::string SheetTitle(const CKoDoc& doc, const CPerson& person);
    // The header label of a member's pages in All People printing.
    static std::string SheetHeaderLabel(const CPerson& person);

private:
    CKoDoc* m_pDoc = nullptr;
    bool m_bThisPerson = true;
    std::vector<CPerson*> m_members;
    std::vector<std::string> m_printTexts;
    std::vector<int> m_firstPage{1};
    int m_nPages = 1;
    CWrapCache m_wraps;
};

}  // namespace ko
