// One QApplication for the whole test program, made on first use (offscreen platform) and
// deleted when the tests end.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace ko::testing {

QApplication& TestApp();

// The pages of a PDF file (-1 when it does not open).
int PdfPageCount(const QString& path);

// A test whose members may be widgets: the application exists before them.
struct QtTest : ::testing::Test {
    QtTest() { TestApp(); }
};

}  // namespace ko::testing
