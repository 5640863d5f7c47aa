/*
 * Turns the words of a scenario line into numbers and values, then compares and prints those
 * values. Numbers are read as any finite decimal or as a 64-bit whole number, and both readers
 * report a bad word by returning false. A word that is not a boolean, number or list stays text,
 * so reading a value always yields something.
 */
#include "app/ScenarioWords.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace gk {

bool scenarioNumber(const std::string& word, double& out) {
    // Decimal only: strtod would also read "0x10", "inf" and "nan".
    if (word.find_first_not_of("0123456789+-.eE") != std::string::npos || word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // The whole word must be consumed: "1-2" passes the character filter, but strtod stops at the
    // minus. "1e999" overflows to infinity and is refused. `out` may be written even when the
    // result is false.
    return *end == '\0' && std::isfinite(out);
}

bool scenarioInteger(const std::string& word, long long& out) {
    const char* first = word.data();
    const char* last = first + word.size();
    auto [end, ec] = std::from_chars(first, last, out);
    if (ec == std::errc() && end == last) return true;
    if (ec == std::errc::result_out_of_range) return false;
    // "1e3" gets here because from_chars stops at the e, and "+5" because it takes no plus sign;
    // they give 1000 and 5.
    double d;
    if (!scenarioNumber(word, d) || d != std::floor(d) || std::abs(d) > 9007199254740992.0) return false;
    out = static_cast<long long>(d);
    return true;
}

bool scenarioWhole(const std::string& word, long long least, long long most, long long& out) {
    return scenarioInteger(word, out) && out >= least && out <= most;
}

long long scenarioWholeOf(const std::string& word) {
    long long n = 0;
    scenarioInteger(word, n);
    return n;
}

long long scenarioFramesIn(double seconds, double dt) {
    // The small deduction absorbs division noise: a quotient of 3.0000000001 gives 3 frames, not
    // 4.
    double frames = std::ceil(seconds / dt - 1e-6);
    // Written as a negation so that NaN also gives 0.
    if (!(frames > 0)) return 0;
    return frames >= static_cast<double>(kScenarioMostFrames) ? kScenarioMostFrames : static_cast<long long>(frames);
}

float scenarioFloat(const std::string& word) { return static_cast<float>(std::strtod(word.c_str(), nullptr)); }

Value scenarioValue(const std::string& word) {
    if (word == "true") return Value::of(true);
    if (word == "false") return Value::of(false);
    double d;
    if (scenarioNumber(word, d)) return Value::of(d);
    if (word.empty() || word[0] != '[') return Value::of(word);
    try {
        auto j = nlohmann::json::parse(word);
        std::vector<Value> items;
        for (const auto& e : j) items.push_back(e.is_number() ? Value::of(e.get<double>()) : Value::of(e.dump()));
        return Value::list(std::move(items));
    } catch (const std::exception&) { return Value::of(word); }
}

namespace {

bool compareNumbers(double x, const std::string& op, double y) {
    if (op == "=") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    if (op == ">=") return x >= y;
    return std::abs(x - y) <= 1e-4; // "~"
}

} // namespace

bool compareValues(const Value& a, const std::string& op, const Value& b) {
    if (a.type == Value::Number && b.type == Value::Number) return compareNumbers(a.number, op, b.number);
    if (a.type == Value::Array && b.type == Value::Array && op == "~" && a.items.size() == b.items.size()) {
        for (size_t i = 0; i < a.items.size(); ++i)
            if (!compareValues(a.items[i], "~", b.items[i])) return false;
        return true;
    }
    // Lists of different lengths and values of mixed types are compared by their JSON; the
    // ordering operators are false for them.
    bool equal = a.json() == b.json();
    if (op == "=" || op == "~") return equal;
    if (op == "!=") return !equal;
    return false;
}

std::string shown(const Value& v) { return v.type == Value::String ? "\"" + v.text + "\"" : v.json(); }

} // namespace gk
