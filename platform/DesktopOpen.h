#pragma once

// Opening a file, a folder or an address with the desktop's own program (PDF viewer, file manager,
// browser). Tests replace it, so that no viewer ever starts from a test and the request is seen.

#include <QUrl>

#include <functional>

bool OpenWithDesktop(const QUrl& url);

using DesktopOpener = std::function<bool(const QUrl&)>;
// nullptr: the desktop again.
void ReplaceDesktopOpener(DesktopOpener opener);
