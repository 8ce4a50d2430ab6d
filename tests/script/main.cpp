/*
 * Runs the registered tests inside one offscreen QApplication.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/dialogs.h"

int main(int argc, char** argv) {
    // Must precede QApplication, whose constructor reads it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    use_german_texts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
