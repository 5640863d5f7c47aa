#pragma once
// The role-playing numbers of an AI character: three base attributes and a multiplier, from which
// hit points, a movement speed and four damage values are derived. A plain value holder owned by
// its `Character`; writing an accessor stores the value and derives nothing.

namespace gk {

class CharacterStats {
public:
    // A multiplier of 0 or above 10 becomes 1.75; any other, negatives included, is kept.
    CharacterStats(float multiplier, int strength, int intelligence, int faith);

    // One level more: strength + 5, intelligence + 3, faith + 1. The derived values stay as they
    // were until the next derivation.
    void LevelUp();

    int Level() const { return m_Level; }
    int Strength() const { return m_Strength; }
    int Intelligence() const { return m_Intelligence; }
    int Faith() const { return m_Faith; }
    float HitPoints() const { return m_HitPoints; }
    float MovementSpeed() const { return m_MovementSpeed; }
    float AttackDamage() const { return m_AttackDamage; }
    float PhysicalDamage() const { return m_PhysicalDamage; }
    float MentalDamage() const { return m_MentalDamage; }
    float SpiritualDamage() const { return m_SpiritualDamage; }

    float StatsMultiplier() const { return m_StatsMultiplier; }
    void StatsMultiplier(float v) { m_StatsMultiplier = v; }
    float DetectionRadius() const { return m_DetectionRadius; }
    void DetectionRadius(float v) { m_DetectionRadius = v; }
    float AttackRange() const { return m_AttackRange; }
    void AttackRange(float v) { m_AttackRange = v; }
    float DamageAngle() const { return m_DamageAngle; }
    void DamageAngle(float v) { m_DamageAngle = v; }

    static constexpr float kDefaultMultiplier = 1.75f; // stands in for 0 and anything above 10
    static constexpr float kMaxMultiplier = 10.0f;     // the largest multiplier kept as given

protected:
    // Hit points, movement speed and the four damage values from the attributes.
    void CalculateExtensionStats();

private:
    int m_Level = 0;                // levels gained; 0 when created
    float m_StatsMultiplier = 0.0f; // scales the attributes into damage
    int m_Strength = 0;             // base attribute: hit points, physical damage
    int m_Intelligence = 0;         // base attribute: hit points, mental damage
    int m_Faith = 0;                // base attribute: hit points, spiritual damage
    float m_HitPoints = 0.0f;       // strength × intelligence × faith, saturated to 32-bit range
    float m_MovementSpeed = 0.0f;   // tenths of each attribute (remainders dropped) + 3
    float m_AttackDamage = 0.0f;    // the three damage values summed
    float m_PhysicalDamage = 0.0f;  // multiplier × strength
    float m_MentalDamage = 0.0f;    // multiplier × intelligence
    float m_SpiritualDamage = 0.0f; // multiplier × faith
    float m_DetectionRadius = 0.0f; // metres; copied in by the owning character
    float m_AttackRange = 0.0f;     // metres; copied in by the owning character
    float m_DamageAngle = 0.0f;     // degrees, full width; copied in by the owning character
};

} // namespace gk
