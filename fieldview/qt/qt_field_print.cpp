#include "fieldview/qt/qt_field_print.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "fieldview/koview.h"
#include "platform/qt/dc/qpainter_dc.h"

namespace ko {

bool PrintFieldView(CKoView& view, QPrinter& printer, int first, int last) {
    const int pages = view.OnPreparePrinting();
    first = std::clamp(first, 1, pages);
    last = std::clamp(last, first, pages);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int n = first; n <= last; ++n) {
        if (n > first) printer.newPage();
        QPainterDC dc(&painter, {page.width(), page.height()});
        dc.SetPrinting(true);
        CPrintInfo info;
        info.m_nCurPage = n;
        view.OnPrepareDC(&dc, &info);
        view.OnDraw(&dc);
    }
    painter.end();
    return true;
}

bool PrintFieldView(CKoView& view, QPrinter& printer) {
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        return PrintFieldView(view, printer, printer.fromPage(),
                              printer.toPage() > 0 ? printer.toPage() : printer.fromPage());
    return PrintFieldView(view, printer, 1, view.OnPreparePrinting());
}

void PreviewFieldView(CKoView& view, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setFromTo(1, view.OnPreparePrinting());
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&view](QPrinter* p) { PrintFieldView(view, *p); });
    dialog.exec();
}

}  // namespace ko
