#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#ifdef QUILMO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace
{
// The offscreen platform says this each time a window's size hints change: noise, not a finding.
QtMessageHandler gAncien = nullptr;
void Filtre(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (msg.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (gAncien)
        gAncien(type, ctx, msg);
}
} // namespace

int main(int argc, char** argv)
{
    gAncien = qInstallMessageHandler(Filtre);
    // The project's fonts only, under ctest, xvfb-run or by hand, and for the programs a test starts.
    qputenv("FONTCONFIG_FILE", QUILMO_FONTCONFIG_TESTS);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
