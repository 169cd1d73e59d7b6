#include "update/ResultsDownloadFailure.h"

#include "app/TAK_Debug.h"

namespace resultsdownload {

void reportFailure(const QString& reason)
{
    TAK_Debug::report(QStringLiteral("results download failed: ") + reason);
}

} // namespace resultsdownload
