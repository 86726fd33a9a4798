#pragma once

#include "platform/browser/TransferLimit.h"

#include <QString>

namespace platform::browser {

// Result codes of DownloadToFile besides 0 (success).
constexpr long DownloadErrorGeneric = 0x80004005L;  // the file cannot be written
constexpr long DownloadErrorNotFound = 0x800C0005L; // no answer, an HTTP error, too large
constexpr long DownloadErrorTimeout = 0x800C000BL;  // silent too long, or past the deadline

// Downloads url into filePath (created or replaced), keeping the window working while it
// waits. Returns 0 on success, else one of the codes above; nothing is left behind on
// failure. timeoutSeconds: how long the server may stay silent; deadlineSeconds: how long
// the whole transfer may take; limit: the largest file taken in.
long DownloadToFile(const QString& url, const QString& filePath, int timeoutSeconds = 60,
                    int deadlineSeconds = 120, qint64 limit = DefaultTransferLimit);

// Drops url from the browser components' shared download cache, so the next fetch asks
// the server again. Returns whether a cached copy was removed.
bool RemoveFromCache(const QString& url);

} // namespace platform::browser
