// Printing on Qt: the one page loop every printable view goes through, the print dialog with the
// printout's pages, print preview, and the application's printer. With no printer installed the
// printer writes a PDF file, which the print dialog offers.
#pragma once

#include <functional>
#include <string>

#include "platform/base/ports.h"

#include <QMargins>
#include <QRect>

class QPrinter;
class QWidget;

namespace ko {

// Lets the printout lay its pages out for the printer's page as it is set now (before the
// print dialog offers them).
void BeginPrinting(IPrintable& printable, QPrinter& printer);

// Prints pages first..last (from 1; clamped to the printout's pages) on the printer; false when
// the printer cannot be painted on.
bool PrintPages(IPrintable& printable, QPrinter& printer, int first, int last);
// Every page of the printout, or the range the printer was set to print.
bool PrintPages(IPrintable& printable, QPrinter& printer);

// A printer that has nowhere to print (none installed) writes a PDF file named after the job
// in the user's home folder, unless a file is named already.
void OfferPdfWhenNoPrinter(QPrinter& printer, const std::string& title);

class QtPrintPort : public IPrintPort {
public:
    // `printer` gives the application's printer set up for a kind of printout, as Print Setup
    // left it for that kind.
    explicit QtPrintPort(std::function<QPrinter&(PrintoutKind)> printer)
        : m_printer(std::move(printer)) {}

    bool Print(IPrintable& printable, const std::string& title) override;
    void PrintPreview(IPrintable& printable, const std::string& title) override;

    // The print dialog: pages 1..`pages` offered, the printer set up by the user; false for
    // Cancel. Tests answer it themselves.
    std::function<bool(QPrinter& printer, int pages)> askPrinter;

private:
    std::function<QPrinter&(PrintoutKind)> m_printer;
};

// The print dialog, modal on the program's window, with pages 1..`pages`.
bool RunPrintDialog(QPrinter& printer, int pages);

// Where Print Preview opens: 900 x 680, or as much of the screen's available area as its frame
// leaves where that is smaller, centred over `over` (the program's window) and moved wholly
// within the area. The window's frame rectangle; its inside is that less `frame`.
QRect PreviewFrameGeometry(const QRect& available, const QMargins& frame, const QRect& over);

// What to tell of a PDF file that a printout did not write whole (Qt's PDF writer says nothing
// when a write fails, as past the file-size limit or on a full disk): a text naming the file,
// or empty when the file ends as a PDF file does or is no regular file that can be read back
// (a device printed to).
std::string UnfinishedPdfText(const std::string& path);

}  // namespace ko
