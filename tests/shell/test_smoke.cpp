/*
 * Checks that GoogleTest and QString build and run together.
 */
#include <gtest/gtest.h>
#include <QString>

// Eight letters, a space and a digit give 10.
TEST(Smoke, Builds) { EXPECT_EQ(QString("Kalvento 7").size(), 10); }
