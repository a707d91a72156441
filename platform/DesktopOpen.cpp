#include "platform/DesktopOpen.h"

#include <QDesktopServices>

namespace
{
DesktopOpener& Opener()
{
    static DesktopOpener o;
    return o;
}
} // namespace

bool OpenWithDesktop(const QUrl& url)
{
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

void ReplaceDesktopOpener(DesktopOpener opener)
{
    Opener() = std::move(opener);
}
