#pragma once
// The words of scenario lines: numbers, values to compare against, and how values are shown.

#include "engine/Value.h"

#include <string>

namespace gk {

bool scenarioNumber(const std::string& word, double& out);
bool scenarioInteger(const std::string& word, long long& out);
float scenarioFloat(const std::string& word);  // a word already checked to be a number
// "true", "false", a number, a JSON list of numbers, or else the text itself.
Value scenarioValue(const std::string& word);
// OP is one of = != < <= > >= ~ (~: numbers within 0.0001, lists item by item).
bool compareValues(const Value& a, const std::string& op, const Value& b);
// Texts in quotes, everything else as JSON.
std::string shown(const Value& v);

} // namespace gk
