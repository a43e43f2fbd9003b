#include "platform/qt/qt_print.h"

#include <algorithm>
#include <limits>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/dc/qpainter_dc.h"
#include "platform/qt/qt_ports.h"

namespace ko {

namespace {

CSize PagePixels(const QPrinter& printer) {
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    return {page.width(), page.height()};
}

}  // namespace

void BeginPrinting(IPrintable& printable, QPrinter& printer) {
    // Text is measured the same on any painter: a scratch image stands in for the printer.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    QPainterDC dc(&painter, PagePixels(printer));
    dc.SetPrinting(true);
    printable.BeginPrinting(&dc);
}

bool PrintPages(IPrintable& printable, QPrinter& printer, int first, int last) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const CSize size = PagePixels(printer);
    {
        QPainterDC dc(&painter, size);
        dc.SetPrinting(true);
        printable.BeginPrinting(&dc);
    }
    const int pages = std::max(printable.PrintPageCount(), 1);  // never nothing
    first = std::clamp(first, 1, pages);
    last = std::clamp(last, first, pages);
    for (int n = first; n <= last; ++n) {
        if (n > first) printer.newPage();
        QPainterDC dc(&painter, size);
        dc.SetPrinting(true);
        printable.PrintPage(&dc, n);
    }
    painter.end();
    return true;
}

bool PrintPages(IPrintable& printable, QPrinter& printer) {
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        return PrintPages(printable, printer, printer.fromPage(),
                          printer.toPage() > 0 ? printer.toPage() : printer.fromPage());
    return PrintPages(printable, printer, 1, std::numeric_limits<int>::max());
}

void OfferPdfWhenNoPrinter(QPrinter& printer, const std::string& title) {
    if (printer.outputFormat() != QPrinter::NativeFormat) return;
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString name = FromCp1252(title).trimmed();
    name.replace('/', '_');
    if (name.isEmpty()) name = "Korvell";
    printer.setOutputFileName(QDir::home().filePath(name + ".pdf"));
}

bool RunPrintDialog(QPrinter& printer, int pages) {
    QPrintDialog dialog(&printer, DialogParent());
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintPort::Print(IPrintable& printable, const std::string& title) {
    QPrinter& printer = m_printer(printable.PrintKind());
    BeginPrinting(printable, printer);
    const int pages = std::max(printable.PrintPageCount(), 1);
    printer.setDocName(FromCp1252(title));
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, pages);
    OfferPdfWhenNoPrinter(printer, title);
    const bool go = askPrinter ? askPrinter(printer, pages) : RunPrintDialog(printer, pages);
    if (!go) return false;
    if (!PrintPages(printable, printer)) {
        ShowMessage("The printer could not be opened.", kIconExclamation, kButtonsOk, "Print");
        return false;
    }
    return true;
}

void QtPrintPort::PrintPreview(IPrintable& printable, const std::string& title) {
    QPrinter& printer = m_printer(printable.PrintKind());
    printer.setDocName(FromCp1252(title));
    printer.setPrintRange(QPrinter::AllPages);
    BeginPrinting(printable, printer);
    printer.setFromTo(1, std::max(printable.PrintPageCount(), 1));
    OfferPdfWhenNoPrinter(printer, title);
    QPrintPreviewDialog dialog(&printer, DialogParent());
    dialog.setWindowTitle(QString("%1 - Print Preview").arg(FromCp1252(title)));
    dialog.resize(900, 680);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&printable](QPrinter* p) { PrintPages(printable, *p); });
    dialog.exec();
}

}  // namespace ko
