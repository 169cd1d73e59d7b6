#pragma once

#include "localization/LanguageDataTable.h"
#include "localization/Localization.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace localizationtest {

// The language data of one table entry, decoded and read with the
// property-list store from a file in the given folder.
Localization::Node readLanguage(const LanguageEntry& entry, const std::filesystem::path& folder);

// Every plain text value of a tree and its sub-trees, in tree order.
std::vector<std::string> textsOf(const Localization::Node& tree);

// The five trees of a language file's root, in the order Localization holds them.
inline const char* const kTreeKeys[] = {"Language", "UIStrings", "Teams", "Stages", "Locations"};

} // namespace localizationtest
