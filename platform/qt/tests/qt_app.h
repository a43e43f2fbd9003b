// One QApplication for the whole test program, made on first use (offscreen platform) and
// deleted when the tests end.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace ko::testing {

QApplication& TestApp();

// A test whose members may be widgets: the application exists before them.
struct QtTest : ::testing::Test {
    QtTest() { TestApp(); }
};

}  // namespace ko::testing
