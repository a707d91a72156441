#include "platform/GraphicsProbe.h"
#include "platform/SingleInstance.h"
#include "shell/TfrmPrincipale.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // One instance per user: a second start ends at once, silently.
    SingleInstanceGuard guard(QStringLiteral("Quilmo3D"));
    const auto acquired = guard.TryAcquire();
    if (acquired == SingleInstanceGuard::Result::OtherInstance ||
        acquired == SingleInstanceGuard::Result::NoAccess)
        return 0;

    // Must run before Qt creates its first OpenGL context.
    ProbeGraphics();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilmo3D"));
    QApplication::setOrganizationName(QStringLiteral("Quilmo3D"));

    // The decimal comma comes from our own formatting routines, never from the C or Qt locale.
    TfrmPrincipale mainWindow;
    frmPrincipale = &mainWindow;
    mainWindow.show();
    const int rc = app.exec();
    frmPrincipale = nullptr;
    guard.Release();
    return rc;
}
