#include "platform/qt/qt_print.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include "platform/base/atomic_file.h"
#include "platform/base/text1252.h"
#include "platform/qt/dc/qpainter_dc.h"
#include "platform/qt/qt_ports.h"

namespace ko {

namespace {

CSize PagePixels(const QPrinter& printer) {
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    return {page.width(), page.height()};
}

constexpr QSize kPreviewSize(900, 680);

// The margins of a window's frame around its inside; none before the window system framed it.
QMargins FrameOf(const QWidget& window) {
    const QRect inside = window.geometry(), outside = window.frameGeometry();
    return {inside.left() - outside.left(), inside.top() - outside.top(),
            outside.right() - inside.right(), outside.bottom() - inside.bottom()};
}

std::string WithFile(const char* pattern, const std::string& path) {
    std::string text = pattern;
    text.replace(text.find("%1"), 2, Utf8ToCp1252(path));
    return text;
}

}  // namespace

QRect PreviewFrameGeometry(const QRect& available, const QMargins& frame, const QRect& over) {
    const int framesX = frame.left() + frame.right(), framesY = frame.top() + frame.bottom();
    const QSize inside(std::clamp(available.width() - framesX, 1, kPreviewSize.width()),
                       std::clamp(available.height() - framesY, 1, kPreviewSize.height()));
    QRect outside(QPoint(0, 0), inside.grownBy(frame));
    outside.moveCenter(over.isValid() ? over.center() : available.center());
    // Within the area: its right and bottom edges first, so that its top left stays on it.
    outside.moveRight(std::min(outside.right(), available.right()));
    outside.moveBottom(std::min(outside.bottom(), available.bottom()));
    outside.moveLeft(std::max(outside.left(), available.left()));
    outside.moveTop(std::max(outside.top(), available.top()));
    return outside;
}

std::string UnfinishedPdfText(const std::string& path) {
    // Only a regular file that can be read back is judged: a device or a pipe printed to, or a
    // file that may be written but not read, holds what the writer gave it as far as can be told.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    // A PDF file ends with its end-of-file marker, and the writer writes it last.
    char tail[32] = {};
    const off_t size = st.st_size;
    const off_t from = std::max<off_t>(size - off_t{sizeof tail}, 0);
    const ssize_t n = ::pread(fd, tail, sizeof tail, from);
    ::close(fd);
    const std::string_view end(tail, n > 0 ? static_cast<size_t>(n) : 0);
    if (end.find("%%EOF") != std::string_view::npos) return {};
    // Why the rest is missing, as far as can be told afterwards: the process's file-size limit,
    // which the file reached, or the disk, which has no room left.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) >= limit.rlim_cur)
        return WithFile("File size limit exceeded while accessing %1.", path);
    struct statvfs disk {};
    if (::statvfs(FolderOfPath(path).c_str(), &disk) == 0 && disk.f_bavail == 0)
        return WithFile("Disk full while accessing %1.", path);
    return WithFile("An unexpected error occurred while accessing %1.", path);
}

namespace {

// After a printout to a PDF file: a file that did not get all of it is no printout. The user
// hears why and the answer is false; the file goes where it stands at the name itself (a link
// stays, and so does what it leads to).
bool PdfFileWhole(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    const std::string path = printer.outputFileName().toStdString();
    const std::string unfinished = UnfinishedPdfText(path);
    if (unfinished.empty()) return true;
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode)) ::unlink(path.c_str());
    ShowMessage(unfinished, kIconExclamation, kButtonsOk, "Print");
    return false;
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
    return PdfFileWhole(printer);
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
    // Its page and scroll bars on the screen, a small one too: within the area that the screen
    // of the program's window leaves to windows, framed as that window is.
    QWidget* parent = DialogParent();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QWidget* window = parent ? parent->window() : nullptr;
        const QMargins frame = window ? FrameOf(*window) : QMargins();
        const QRect at = PreviewFrameGeometry(screen->availableGeometry(), frame,
                                              window ? window->frameGeometry() : QRect());
        dialog.resize(at.size().shrunkBy(frame));
        dialog.move(at.topLeft());
    } else {
        dialog.resize(kPreviewSize);
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&printable](QPrinter* p) { PrintPages(printable, *p); });
    // The preview closes accepted when its Print button printed.
    if (dialog.exec() == QDialog::Accepted) PdfFileWhole(printer);
}

}  // namespace ko
