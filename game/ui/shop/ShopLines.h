#pragma once
// The shop's localized lines; without a localization service (tools, tests) the line id.

#include <string>

#include "Framework/core/localization/LocalizationHandler.h"

namespace zor::shop {

inline std::string line(const std::string& id) {
    return LocalizationHandler::exists() ? LocalizationHandler::instance().getLine(id) : id;
}

} // namespace zor::shop
