/*
 * Plans a path once through the navigation world, then spends each frame's walking distance along
 * its corners. An empty corner list means no path, and the next corner's index stays valid while
 * the list is not empty; planning, stopping and arriving all keep the two in step.
 */
#include "engine/NavMeshAgent.h"

#include "engine/Engine.h"
#include "engine/NavWorld.h"

namespace gk {

bool NavMeshAgent::setDestination(const vec3& destination) {
    destination_ = destination;
    corners_.clear();
    next_ = 0;
    if (!engine().nav().findPath(transform().position(), destination, corners_)) return false;
    // The first corner is where the agent already stands.
    next_ = corners_.size() > 1 ? 1 : 0;
    return true;
}

void NavMeshAgent::stop() {
    corners_.clear();
    next_ = 0;
}

float NavMeshAgent::remainingDistance() const {
    if (corners_.empty()) return 0.0f;
    float d = glm::length(corners_[next_] - transform().position());
    for (size_t i = next_ + 1; i < corners_.size(); ++i) d += glm::length(corners_[i] - corners_[i - 1]);
    return d;
}

void NavMeshAgent::update() {
    if (corners_.empty()) return;
    float step = speed * time().deltaTime;
    vec3 p = transform().position();
    while (step > 0.0f && next_ < corners_.size()) {
        vec3 target = corners_[next_];
        vec3 to = target - p;
        float d = glm::length(to);
        bool last = next_ + 1 == corners_.size();
        // Checked only on the last corner: the agent halts short of it, keeping this frame's
        // progress.
        if (last && d <= stoppingDistance) {
            stop();
            break;
        }
        if (d > step) {
            p += to / d * step;
            // Height is dropped so the agent stays upright on slopes.
            vec3 flat(to.x, 0.0f, to.z);
            if (glm::length(flat) > 1e-4f)
                transform().setRotation(
                    rotateTowards(transform().rotation(), lookRotation(flat), angularSpeed * time().deltaTime));
            break;
        }
        p = target;
        // A step of 0.5 with the corner 0.2 away leaves 0.3 for the next leg.
        step -= d;
        ++next_;
        if (next_ == corners_.size()) stop();
    }
    transform().setPosition(p);
}

void NavMeshAgent::describe(Fields<NavMeshAgent>& f) {
    f.value("speed", &NavMeshAgent::speed);
    f.value("stoppingDistance", &NavMeshAgent::stoppingDistance);
    f.value("angularSpeed", &NavMeshAgent::angularSpeed);
}

} // namespace gk
