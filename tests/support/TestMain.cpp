#include "support/TemporaryHome.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    // Tests run offscreen with a fixed locale, whatever the machine has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Whatever reaches the shared settings or history lands in a temporary
    // home, never in the user's own.
    const pastiva::test::TemporaryHome home;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    // A widget application, so that widget tests can share this main.
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
