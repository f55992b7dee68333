#pragma once

#include <string>

#include "query/query.h"

namespace velmora {

class Terminal;

// A failed question as the terminal says it, in its language, everything typed or stored escaped;
// without "velmora: ".
std::string DescribeFailure(const QueryFailure& failure, const Terminal& terminal);

}  // namespace velmora
