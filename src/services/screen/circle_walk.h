#pragma once
// The midpoint walk of a circle of radius r over its first octant, from
// (0, r) until x meets y: each point it stands on is drawn in all eight
// octants. The drawing, its tests and its benchmark all take this one walk.

#include <cstdint>

namespace quombel {

struct CircleWalk {
  int x = 0;
  int y = 0;
  std::int64_t decision = 0;  // below 0: the midpoint lies inside the circle
};

inline CircleWalk start_circle_walk(int r) {
  return CircleWalk{0, r, 1 - static_cast<std::int64_t>(r)};
}

// Whether the point the walk stands on is its last.
inline bool circle_walk_ends(const CircleWalk& walk) {
  return walk.x >= walk.y;
}

// One step: x moves on, and y down when the midpoint lies outside.
inline void step_circle_walk(CircleWalk& walk) {
  if (walk.decision < 0) {
    walk.decision += 2 * walk.x + 3;
  } else {
    walk.decision += 2 * (walk.x - walk.y) + 5;
    --walk.y;
  }
  ++walk.x;
}

}  // namespace quombel
