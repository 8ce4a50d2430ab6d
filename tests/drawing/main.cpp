// The drawing tests render text through Qt, which needs an application object; no window is
// shown (offscreen platform). Set OBERTON_TEST_PNG_DIR to keep a PNG of every drawing looked at.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
