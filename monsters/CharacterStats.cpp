#include "monsters/CharacterStats.h"

#include <climits>

namespace gk {

namespace {

// The product of three attributes as a 32-bit integer would give it, except that a product
// beyond that range saturates instead of wrapping into the wrong sign.
float saturatedProduct(int a, int b, int c) {
    long long p = 0;
    // Two 32-bit factors always fit in 64 bits; the third may not.
    if (__builtin_mul_overflow(static_cast<long long>(a) * b, static_cast<long long>(c), &p))
        p = ((a < 0) != (b < 0)) != (c < 0) ? LLONG_MIN : LLONG_MAX;
    if (p > INT_MAX) return static_cast<float>(INT_MAX);
    if (p < INT_MIN) return static_cast<float>(INT_MIN);
    return static_cast<float>(static_cast<int>(p));
}

} // namespace

CharacterStats::CharacterStats(float multiplier, int strength, int intelligence, int faith)
    : m_Strength(strength), m_Intelligence(intelligence), m_Faith(faith) {
    bool outOfRange = multiplier == 0.0f || multiplier > kMaxMultiplier;
    m_StatsMultiplier = outOfRange ? kDefaultMultiplier : multiplier;
    CalculateExtensionStats();
}

void CharacterStats::CalculateExtensionStats() {
    m_HitPoints = saturatedProduct(m_Strength, m_Intelligence, m_Faith);
    m_MovementSpeed = static_cast<float>(m_Strength / 10 + m_Intelligence / 10 + m_Faith / 10 + 3);
    m_PhysicalDamage = m_StatsMultiplier * static_cast<float>(m_Strength);
    m_MentalDamage = m_StatsMultiplier * static_cast<float>(m_Intelligence);
    m_SpiritualDamage = m_StatsMultiplier * static_cast<float>(m_Faith);
    m_AttackDamage = m_SpiritualDamage + (m_PhysicalDamage + m_MentalDamage);
}

void CharacterStats::LevelUp() {
    ++m_Level;
    m_Strength += 5;
    m_Intelligence += 3;
    m_Faith += 1;
}

} // namespace gk
