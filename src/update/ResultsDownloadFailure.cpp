/*
 * Sends a download failure to platform::report with one fixed prefix before the reason.
 */
#include "update/ResultsDownloadFailure.h"

#include "platform/system/Diagnostics.h"

namespace resultsdownload {

void reportFailure(const QString& reason)
{
    platform::report(QStringLiteral("results download failed: ") + reason);
}

} // namespace resultsdownload
