// Opening the largest command dialog, View Options, on the Qt host: the window built from the
// dialog's template, filled from a show's settings, shown and painted once (offscreen platform
// unless QT_QPA_PLATFORM says otherwise).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "dialogs/qt/qt_dialog_host.h"
#include "dialogs/view_options_dlg.h"
#include "model/document.h"

namespace ko {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "dialog_open_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_OpenViewOptions(benchmark::State& state) {
    App();
    CKoDoc doc;
    const ViewOptionsValues values = doc.LoadViewOptions();
    for (auto _ : state) {
        dlg::CViewOptionsDlg dialog;
        static_cast<ViewOptionsValues&>(dialog) = values;
        dialog.SetDocument(&doc);
        dlg::QtDialogWindow window(dialog, nullptr);
        window.Prepare();
        window.show();
        QApplication::processEvents();  // exposed and painted
        benchmark::DoNotOptimize(window.isVisible());
        state.PauseTiming();
        window.hide();
        dialog.Detach();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenViewOptions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
