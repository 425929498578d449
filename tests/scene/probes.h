// Test nodes of the scene library: objects that record when they are drawn or destroyed and
// what GL state they saw at that moment, and readers of the GL state they record.
#pragma once

#include "scene/globj.h"

#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

namespace glintara::test {

inline TRGBA MaterialNow(GLenum pname) {
  GLfloat v[4] = {-1, -1, -1, -1};
  glGetMaterialfv(materialFace, pname, v);
  return TRGBA{v[0], v[1], v[2], v[3]};
}

inline float ShininessNow() {
  GLfloat v = -1;
  glGetMaterialfv(materialFace, GL_SHININESS, &v);
  return v;
}

inline std::array<float, 16> ModelviewNow() {
  std::array<float, 16> m{};
  glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
  return m;
}

inline int ModelviewDepthNow() {
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  return depth;
}

// The GL state a probe saw in its DrawSelf.
struct Snapshot {
  std::string name;
  std::array<float, 16> modelview{};
  int depth = 0;
  TRGBA ambient, diffuse, specular, emission;
  float shininess = 0;
};

// What happened to the probes of one test, in order.
struct Journal {
  std::vector<Snapshot> drawn;
  std::vector<std::string> destroyed;

  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (const Snapshot& s : drawn) names.push_back(s.name);
    return names;
  }
  const Snapshot* Find(const std::string& name) const {
    for (const Snapshot& s : drawn) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }
};

// A scene object that records the GL state in its DrawSelf and its own destruction.
class Probe : public tglobj {
 public:
  Probe(ItemId id, std::string name, Journal* journal, float x = 0, float y = 0, float z = 0)
      : tglobj(id, x, y, z), name(std::move(name)), journal(journal) {}

  void DrawSelf() override {
    Snapshot s;
    s.name = name;
    s.modelview = ModelviewNow();
    s.depth = ModelviewDepthNow();
    s.ambient = MaterialNow(GL_AMBIENT);
    s.diffuse = MaterialNow(GL_DIFFUSE);
    s.specular = MaterialNow(GL_SPECULAR);
    s.emission = MaterialNow(GL_EMISSION);
    s.shininess = ShininessNow();
    journal->drawn.push_back(s);
  }

  const std::string name;

 protected:
  void Teardown() override {
    journal->destroyed.push_back(name);
    tglobj::Teardown();
  }

 protected:
  Journal* journal;  // not owned; outlives the probe
};

// Names of a container's children, newest first, for containers made of probes.
inline std::vector<std::string> ChildNames(const tcontainer& c) {
  std::vector<std::string> names;
  for (tcontainer* child : c.Children()) names.push_back(static_cast<Probe*>(child)->name);
  return names;
}

}  // namespace glintara::test
