#include "platform/qt/qt_print.h"

#include <algorithm>

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/dc/qpainter_dc.h"
#include "platform/qt/qt_ports.h"

namespace ko {

bool PrintPages(IPrintable& printable, QPrinter& printer, int first, int last) {
    const int pages = std::max(printable.PrintPageCount(), 1);  // never nothing
    first = std::clamp(first, 1, pages);
    last = std::clamp(last, first, pages);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int n = first; n <= last; ++n) {
        if (n > first) printer.newPage();
        QPainterDC dc(&painter, {page.width(), page.height()});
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
    return PrintPages(printable, printer, 1, printable.PrintPageCount());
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
    QPrinter& printer = m_printer();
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
    QPrinter& printer = m_printer();
    printer.setDocName(FromCp1252(title));
    printer.setPrintRange(QPrinter::AllPages);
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
