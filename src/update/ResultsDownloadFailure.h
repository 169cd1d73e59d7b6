#pragma once

#include <QString>

namespace resultsdownload {

// Says why a download failed, once, on standard error and in the log: every
// failure in the one wording "results download failed: " and the reason.
void reportFailure(const QString& reason);

} // namespace resultsdownload
