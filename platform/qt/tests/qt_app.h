// One QApplication for the whole test program, made on first use (offscreen platform) and
// deleted when the tests end.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <functional>
#include <vector>

namespace ko::testing {

QApplication& TestApp();

// The pages of a PDF file (-1 when it does not open).
int PdfPageCount(const QString& path);

// Runs `open`, which opens a print preview dialog and waits in it; once the preview has painted
// its pages, each page is grabbed as the preview widget shows it, one page at a time fitted to a
// window of `size`, and the dialog is closed. The pages, in order; none when no preview opened.
std::vector<QImage> PreviewPages(const std::function<void()>& open, QSize size = {850, 1100});

// A test whose members may be widgets: the application exists before them.
struct QtTest : ::testing::Test {
    QtTest() { TestApp(); }
};

}  // namespace ko::testing
