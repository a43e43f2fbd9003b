// Printing through the page printer to a PDF file on a Letter page at the printer's high
// resolution: a listing of 2,000 lines, and the drill sheet of every member of a 400-member
// show. Each page lays the text out from its start, as every page printer does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <string>

#include "listviews/printouts.h"
#include "model/demo_show.h"
#include "model/document.h"
#include "platform/qt/qt_print.h"

namespace ko {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "list_print_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void PrintToPdf(benchmark::State& state, IPrintable& printout, const char* file) {
    const QString path = QDir::temp().filePath(file);
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        if (!PrintPages(printout, printer)) state.SkipWithError("the PDF file did not open");
        pages = printout.PrintPageCount();
    }
    state.counters["pages"] = pages;
    QFile::remove(path);
}

void BM_Listing2000LinesToPdf(benchmark::State& state) {
    App();
    std::string text;
    for (int i = 1; i <= 2000; ++i)
        text += "Formation " + std::to_string(i) + "  ID " + std::to_string(i) + "  Company front  Step " +
                std::to_string(i * 8) + "\r\n";
    CListingPrintout listing(PrintoutKind::kFormationList,
                             [] { return std::string("Bench List Of Formations"); },
                             [&text] { return text; });
    PrintToPdf(state, listing, "ko_listing_bench.pdf");
}
BENCHMARK(BM_Listing2000LinesToPdf)->Unit(benchmark::kMillisecond);

void BM_AllDrillSheetsOf400MembersToPdf(benchmark::State& state) {
    App();
    CKoDoc doc;
    BuildDemoShow(doc, DemoShowOptions{400, 192, 16});
    CDrillSheetPrintout all(doc, nullptr, false);
    PrintToPdf(state, all, "ko_drill_sheets_bench.pdf");
}
BENCHMARK(BM_AllDrillSheetsOf400MembersToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
