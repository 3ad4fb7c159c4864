// Every test program runs headless under one QApplication.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // A run meant for a regional setting fails when the machine lacks it,
    // rather than passing under C.
    if (const char* wanted = std::getenv("TARVO_TEST_LOCALE")) {
        const char* inForce = std::setlocale(LC_ALL, nullptr);
        if (!inForce || std::strcmp(inForce, wanted) != 0) {
            std::fprintf(stderr, "The locale %s is not available (in force: %s); scripts/install-deps makes it.\n",
                         wanted, inForce ? inForce : "none");
            return 1;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
