// The list views' printouts: a listing built afresh for every print job and preview, and the
// drill sheets of one member or of every member. Their pages are counted by the page printer on
// the printer's own page, wrapped lines included.
#pragma once

#include <functional>
#include <string>

#include "listviews/drill_sheet_print.h"
#include "platform/base/ports.h"

namespace ko {

class CListingPrintout : public IPrintable {
public:
    // `title` gives the footer's title and `text` the listing, each asked for every job.
    CListingPrintout(PrintoutKind kind, std::function<std::string()> title,
                     std::function<std::string()> text)
        : m_kind(kind), m_title(std::move(title)), m_text(std::move(text)) {}

    PrintoutKind PrintKind() const override { return m_kind; }
    void BeginPrinting(DrawContext* dc) override;
    int PrintPageCount() override { return m_nPages; }
    void PrintPage(DrawContext* dc, int page) override;

    const std::string& Text() const { return m_strText; }

private:
    PrintoutKind m_kind;
    std::function<std::string()> m_title;
    std::function<std::string()> m_text;
    std::string m_strText;
    std::string m_strTitle;
    int m_nPages = 1;
    CWrapCache m_wraps;
};

class CDrillSheetPrintout : public IPrintable {
public:
    // Prints `person`'s sheet, or with `thisPerson` false every member's.
    CDrillSheetPrintout(CKoDoc& doc, CPerson* person, bool thisPerson)
        : m_doc(doc), m_pPerson(person), m_bThisPerson(thisPerson) {}

    PrintoutKind PrintKind() const override { return PrintoutKind::kDrillSheets; }
    void BeginPrinting(DrawContext* dc) override;
    int PrintPageCount() override { return m_print.GetPages(); }
    void PrintPage(DrawContext* dc, int page) override;

    const CDrillSheetPrint& Job() const { return m_print; }

private:
    CKoDoc& m_doc;
    CPerson* m_pPerson;
    bool m_bThisPerson;
    CDrillSheetPrint m_print;
};

}  // namespace ko
