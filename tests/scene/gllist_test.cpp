// Display-list objects on the real GL: which lists are alive through construction, Rebuild,
// Assign and destruction, what they draw, and the failure when no list name can be had.
#include "scene/gllist.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "scene/errors.h"
#include "support/gl_fixture.h"

namespace glintara {
namespace {

// A list object whose geometry is one quad over the whole viewport in its colour, set by its
// constructor before the recording runs.
class FilledQuad : public tgllist {
 public:
  FilledQuad(CreationKey key, ItemId id, GLubyte red, GLubyte green, GLubyte blue)
      : tgllist(key, id, 0, 0, 0), red(red), green(green), blue(blue) {}

  void BuildList() override {
    ++builds;
    glColor3ub(red, green, blue);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
  }

  GLubyte red, green, blue;
  int builds = 0;

 protected:
  ~FilledQuad() override = default;
};

// The names among the first 64 that are display lists now.
std::vector<GLuint> LiveLists() {
  std::vector<GLuint> live;
  for (GLuint name = 1; name <= 64; ++name)
    if (glIsList(name)) live.push_back(name);
  return live;
}

using Names = std::vector<GLuint>;

class GLListTest : public test::GLTest {
 protected:
  // Clears to black and draws the object once; returns the centre pixel.
  test::RGBA8 DrawnCentre(tglobj* object) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    object->Draw();
    return Pixel(kWidth / 2, kHeight / 2);
  }
};

TEST_F(GLListTest, ConstructionRecordsTheMostDerivedGeometryOnce) {
  FilledQuad* quad = tgllist::Create<FilledQuad>(1, 200, 40, 10);
  EXPECT_EQ(1, quad->builds);
  EXPECT_EQ(Names{quad->listId}, LiveLists());
  EXPECT_EQ((test::RGBA8{200, 40, 10, 255}), DrawnCentre(quad));

  tgllist* plain = tgllist::Create(2, 0, 0, 0);  // an empty list: one call that draws nothing
  EXPECT_EQ((Names{quad->listId, plain->listId}), LiveLists());
  EXPECT_EQ((test::RGBA8{0, 0, 0, 255}), DrawnCentre(plain));
  plain->Destroy();
  quad->Destroy();
  EXPECT_EQ(Names{}, LiveLists());
}

// Each Rebuild deletes the old list before it generates the new one, so exactly one stays
// alive, and it records the fields as they are now.
TEST_F(GLListTest, RebuildKeepsExactlyOneListWithTheCurrentGeometry) {
  FilledQuad* quad = tgllist::Create<FilledQuad>(1, 200, 40, 10);
  struct Case {
    test::RGBA8 expected;
    GLubyte red;
  } cases[] = {{{90, 40, 10, 255}, 90}, {{90, 40, 10, 255}, 90}, {{0, 40, 10, 255}, 0}};
  int builds = 1;
  for (const Case& c : cases) {
    quad->red = c.red;
    quad->Rebuild();
    EXPECT_EQ(++builds, quad->builds);
    EXPECT_EQ(Names{quad->listId}, LiveLists());
    EXPECT_EQ(c.expected, DrawnCentre(quad));
  }
  quad->DeleteList();
  EXPECT_EQ(Names{}, LiveLists());
  EXPECT_NE(0u, quad->listId) << "the name is kept after DeleteList";
  quad->Destroy();
}

// After Assign both objects call the source's list; the first of them destroyed without
// borrowed deletes it, the other then draws nothing and deletes nothing.
TEST_F(GLListTest, AssignSharesTheListUntilOneOwnerGoes) {
  struct Case {
    const char* name;
    bool listSurvives;             // the shared list after the copy's destruction
    test::RGBA8 sourceDrawsAfter;  // centre pixel drawn by the source after it
    bool borrowed;                 // the copy's
  } cases[] = {{"owning copy destroyed", false, {0, 0, 0, 255}, false},
               {"borrowing copy destroyed", true, {10, 200, 30, 255}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilledQuad* source = tgllist::Create<FilledQuad>(1, 10, 200, 30);
    FilledQuad* copy = tgllist::Create<FilledQuad>(2, 250, 0, 0);
    const GLuint copysOwn = copy->listId;
    copy->Assign(*source);
    EXPECT_EQ(source->listId, copy->listId);
    EXPECT_EQ(Names{source->listId}, LiveLists()) << "the copy's own list " << copysOwn << " is deleted";
    EXPECT_EQ((test::RGBA8{10, 200, 30, 255}), DrawnCentre(copy));

    copy->borrowed = c.borrowed;
    copy->Destroy();
    EXPECT_EQ(c.listSurvives, static_cast<bool>(glIsList(source->listId)));
    EXPECT_EQ(c.sourceDrawsAfter, DrawnCentre(source));
    source->Destroy();
    EXPECT_EQ(Names{}, LiveLists());
  }
}

TEST_F(GLListTest, CreateFromTakesTheSourcesListAndMaterial) {
  FilledQuad* source = tgllist::Create<FilledQuad>(1, 10, 200, 30);
  source->SetColor(0.5f, 0.5f, 0.5f, 1);
  tgllist* copy = tgllist::CreateFrom(2, 1, 2, 3, *source);
  EXPECT_EQ(source->listId, copy->listId);
  EXPECT_EQ(Names{source->listId}, LiveLists()) << "the list it recorded first is gone";
  EXPECT_EQ(source->color, copy->color);
  EXPECT_FLOAT_EQ(3, copy->pos.z);
  copy->borrowed = true;
  copy->Destroy();
  source->Destroy();
  EXPECT_EQ(Names{}, LiveLists());
}

TEST_F(GLListTest, AssignFromAnObjectWithoutAListCopiesOnlyTheMaterial) {
  tglobj* colored = new tglobj(3, 5, 6, 7);
  colored->SetColor(0.1f, 0.2f, 0.3f, 0.4f);
  FilledQuad* quad = tgllist::Create<FilledQuad>(1, 200, 40, 10);
  const GLuint own = quad->listId;
  quad->Assign(*colored);
  quad->Assign(*quad);  // assigning itself keeps its list
  EXPECT_EQ(own, quad->listId);
  EXPECT_EQ(Names{own}, LiveLists());
  EXPECT_TRUE(quad->hasColor);
  EXPECT_FLOAT_EQ(0.3f, quad->color.b);
  EXPECT_FLOAT_EQ(0.0f, quad->pos.x);
  quad->Destroy();
  colored->Destroy();
}

// Between glBegin and glEnd the context hands out no list name: construction fails with a
// message and leaves no list and no open recording behind.
TEST_F(GLListTest, NoListNameFailsConstructionCleanly) {
  glBegin(GL_POINTS);
  std::string message;
  try {
    tgllist::Create<FilledQuad>(1, 200, 40, 10);
  } catch (const Exception& e) {
    message = e.what();
  }
  glEnd();
  EXPECT_EQ("CANT CREATE DISPLAY LIST", message);
  EXPECT_EQ(Names{}, LiveLists());
  GLint mode = -1;
  glGetIntegerv(GL_LIST_MODE, &mode);
  EXPECT_EQ(0, mode) << "no list is being compiled";
}

// A descendant's BuildList that fails closes the recording, so later commands execute.
TEST_F(GLListTest, FailingBuildListClosesTheRecording) {
  class Failing : public tgllist {
   public:
    using tgllist::tgllist;
    bool fail = false;
    void BuildList() override {
      if (fail) throw Exception("BUILD FAILED");
    }
  };
  Failing* object = tgllist::Create<Failing>(1, 0, 0, 0);
  object->fail = true;
  EXPECT_THROW(object->Rebuild(), Exception);
  GLint mode = -1;
  glGetIntegerv(GL_LIST_MODE, &mode);
  EXPECT_EQ(0, mode);
  object->Destroy();
}

}  // namespace
}  // namespace glintara
