// Painting a field view: a 400-member show at 1920 x 1080 onto an image through the QPainter
// drawing context, flat, flat with ID labels, and in 3-D. Each frame paints the whole window.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "fieldview/koview.h"
#include "model/demo_show.h"
#include "model/document.h"
#include "platform/qt/dc/qpainter_dc.h"

namespace ko {
namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "field_paint_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

void PaintShow(benchmark::State& state, bool threeD, bool ids) {
    App();
    CKoDoc doc;
    BuildDemoShow(doc, DemoShowOptions{400, 192, 16});
    doc.m_bShowIds = ids;
    CKoView view(&doc);
    view.m_b3DMode = threeD;
    view.m_bActive = true;
    doc.SetCurrentStep(40);  // between two pictures: the band on the move
    doc.ParkPeople(&view);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        QPainterDC dc(&painter, {1920, 1080});
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintFlat(benchmark::State& state) { PaintShow(state, false, false); }
void BM_PaintFlatWithIds(benchmark::State& state) { PaintShow(state, false, true); }
void BM_Paint3D(benchmark::State& state) { PaintShow(state, true, false); }

// One animation frame of a 1,000-member show with ID labels: the next step, every member's
// position on it, and the whole window painted.
void BM_AnimationFrame1000WithIds(benchmark::State& state) {
    App();
    CKoDoc doc;
    BuildDemoShow(doc, DemoShowOptions{1000, 192, 16});
    doc.m_bShowIds = true;
    CKoView view(&doc);
    view.m_bActive = true;
    doc.SetCurrentStep(0);
    doc.ParkPeople(&view);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        if (doc.m_nCurrentStep >= 190) doc.SetCurrentStep(0);
        doc.NextStep();
        QPainter painter(&image);
        QPainterDC dc(&painter, {1920, 1080});
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_AnimationFrame1000WithIds)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PaintFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFlatWithIds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint3D)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ko
