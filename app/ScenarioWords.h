#pragma once
// The words of scenario lines: numbers, values to compare against, and how values are shown.

#include "engine/Value.h"

#include <climits>
#include <string>

namespace gk {

bool scenarioNumber(const std::string& word, double& out);
// A whole number: digits as written ("-12", "9223372036854775807") exactly, or a number in another
// form ("1e3") that is whole and within 2^53 either side of 0.
bool scenarioInteger(const std::string& word, long long& out);
// A whole number from `least` to `most`. The check of a line and its run both read the word with
// this, so a line that passed its check runs with the number it was checked with.
bool scenarioWhole(const std::string& word, long long least, long long most, long long& out);
// The number of a word its line's check has accepted with scenarioWhole or scenarioInteger.
long long scenarioWholeOf(const std::string& word);
// Frames that `seconds` of play take at `dt` a frame, rounded up; a time limit far beyond any
// run is clamped rather than overflowing.
long long scenarioFramesIn(double seconds, double dt);
constexpr long long kScenarioMostFrames = 1LL << 53;
float scenarioFloat(const std::string& word); // a word already checked to be a number
// "true", "false", a number, a JSON list of numbers, or else the text itself.
Value scenarioValue(const std::string& word);
// OP is one of = != < <= > >= ~ (~: numbers within 0.0001, lists item by item).
bool compareValues(const Value& a, const std::string& op, const Value& b);
// Texts in quotes, everything else as JSON.
std::string shown(const Value& v);

} // namespace gk
