/*
 * Forwards printing of a field view to the shared page printer and builds a landscape,
 * high-resolution print preview. The preview's page range runs from 1 to the count
 * OnPreparePrinting returns, and each repaint the dialog asks for prints that range again onto the
 * dialog's own printer.
 */
#include "fieldview/qt/qt_field_print.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "fieldview/koview.h"
#include "platform/qt/qt_print.h"

namespace ko {

bool PrintFieldView(CKoView& view, QPrinter& printer, int first, int last) {
    return PrintPages(view, printer, first, last);
}

bool PrintFieldView(CKoView& view, QPrinter& printer) { return PrintPages(view, printer); }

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
