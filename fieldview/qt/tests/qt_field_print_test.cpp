/*
 * Prints a small show to a PDF through PrintFieldView and counts the pages, checking which steps
 * each print mode covers and at which step the show is left afterwards. The fixture puts one red
 * rectangle at each of steps 0, 16 and 40, so the default mode's three pages match those three
 * steps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <memory>
#include <string>

#include "fieldview/koview.h"
#include "fieldview/qt/qt_field_print.h"
#include "model/document.h"
#include "platform/qt/tests/qt_app.h"

namespace ko {
namespace {


using testing::PdfPageCount;

class FieldPrint : public ::testing::Test {
protected:
    void SetUp() override {
        testing::TestApp();
        for (int step : {0, 16, 40}) {
            auto* f = new CDrawRect(CRect(1440, 1440, 2880, 2160));
            f->m_nKind = kindRectangle;
            f->m_logbrush = {BS_SOLID, RGB(200, 0, 0), 0};
            doc.AddFormationAtStep(f, step);
            f->RecalcOutline();
        }
        // Recomputed only after all three formations are in, so the show's last step takes the one
        // at step 40 into account.
        doc.RecalcLastStep();
        // Built here rather than as a member initialiser, because TestApp must run first; each
        // test then writes one landscape PDF at its own path, which TearDown removes.
        printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPageOrientation(QPageLayout::Landscape);
    }
    void TearDown() override { QFile::remove(path); }

    CKoDoc doc;
    CKoView view{&doc};
    std::unique_ptr<QPrinter> printer;  // made once the application exists
    // One file per test and process: the tests may run at once, also from other checkouts.
    QString path = QString::fromStdString(
        ::testing::TempDir() + "field_print_" + std::to_string(::getpid()) + "_" +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf");
};

TEST_F(FieldPrint, OnePagePerPictureEndingOnTheLast) {
    ASSERT_TRUE(PrintFieldView(view, *printer));
    EXPECT_EQ(PdfPageCount(path), 3);
    EXPECT_EQ(doc.m_nCurrentStep, 40);  // the step stays at the last printed page's
}

TEST_F(FieldPrint, CurrentStepAndARangeOfSteps) {
    doc.m_nPrintMode = printCurrentStep;
    doc.SetCurrentStep(16);
    ASSERT_TRUE(PrintFieldView(view, *printer));
    EXPECT_EQ(PdfPageCount(path), 1);
    EXPECT_EQ(doc.m_nCurrentStep, 16);
    doc.m_nPrintMode = printSteps;
    // Steps 5 to 7 inclusive give three pages. The file from the first print in this test is
    // written over, so the count is of this range alone.
    ASSERT_TRUE(PrintFieldView(view, *printer, 5, 7));
    EXPECT_EQ(PdfPageCount(path), 3);
    EXPECT_EQ(doc.m_nCurrentStep, 6);
}

}  // namespace
}  // namespace ko
