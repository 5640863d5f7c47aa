#pragma once
// An agent that walks the navigation mesh: set a destination, and each frame it moves its object
// along the path's corners at its speed.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

#include <vector>

namespace gk {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // metres per second; default 3.5
    float stoppingDistance = 0.1f; // metres from the destination at which it stops; default 0.1
    float angularSpeed = 360.0f;   // degrees per second it turns towards its way; default 360

    // Plans a path; false (and the agent stops) when there is none.
    bool setDestination(const vec3& destination);
    void stop();
    bool hasPath() const { return !corners_.empty(); }
    const std::vector<vec3>& corners() const { return corners_; }
    vec3 destination() const { return destination_; }
    float remainingDistance() const;

    void update() override;
    static void describe(Fields<NavMeshAgent>& f);

private:
    std::vector<vec3> corners_;
    size_t next_ = 0;
    vec3 destination_{0.0f};
};

} // namespace gk
