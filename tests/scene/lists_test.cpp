// Item lists and containers: id groups, the holder protocol between attached objects, and the
// failures of bad arguments.
#include "scene/errors.h"
#include "scene/lists.h"
#include "probes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

// Runs act and gives back the text of the Exception it throws. An empty string stands for a call
// that went through, so a table row can write "" for success and both outcomes are compared with
// one EXPECT_EQ. Exceptions of other types are not caught here.
std::string MessageOf(const std::function<void()>& act) {
  try {
    act();
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

TEST(ListsTest, RemoveItemTakesEveryChildOfTheIdWhereverItStands) {
  // Add puts a child at the head, so {0, 2, 0, 1, 0, 0} reads 0, 0, 1, 0, 2, 0 in the list.
  // Removing 0 then has to unlink matches at the head, in the middle and at the tail, four in all,
  // and leave 1 and 2. An absent id such as 7 removes nothing.
  const struct {
    std::vector<ItemId> expectedLeft;  // newest first
    std::size_t expectedDestroyed;
    std::vector<ItemId> added;  // in the order of Add
    // In the last row the two ids differ only in the top bit, so a comparison that dropped it
    // would take both children.
    ItemId removed;
  } rows[] = {
      {{1}, 2, {0, 1, 0}, 0},
      {{1, 2}, 4, {0, 2, 0, 1, 0, 0}, 0},
      {{0, 0, 0}, 0, {0, 0, 0}, 7},
      {{}, 2, {5, 5}, 5},
      {{0x7FFF}, 1, {0xFFFF, 0x7FFF}, 0xFFFF},
  };
  for (const auto& row : rows) {
    // Must outlive parent, hence declared first: children still listed when the parent ends report
    // to this journal.
    Journal journal;
    Owned<tcontainer> parent(new tcontainer(9));
    for (std::size_t i = 0; i < row.added.size(); ++i) {
      parent->Add(new Probe(row.added[i], std::to_string(i), &journal));
    }
    parent->RemoveItem(row.removed);
    std::vector<ItemId> left;
    for (tcontainer* child : parent->Children()) left.push_back(child->id);
    EXPECT_EQ(row.expectedLeft, left) << "removed " << row.removed;
    EXPECT_EQ(row.expectedLeft.size(), parent->Count());
    EXPECT_EQ(row.expectedLeft.size(), parent->Items().Count());
    // Read while the parent still lives, so it counts what RemoveItem destroyed and not the
    // children that go with the parent later.
    EXPECT_EQ(row.expectedDestroyed, journal.destroyed.size());
  }
}

TEST(ListsTest, LookupFindsTheNewestOfTheIdAndNothingForAnAbsentOne) {
  Journal journal;
  Owned<tcontainer> parent(new tcontainer(9));
  auto* older = new Probe(3, "older", &journal);
  auto* newer = new Probe(3, "newer", &journal);
  parent->Add(older);
  parent->Add(new Probe(4, "other", &journal));
  parent->Add(newer);
  const struct {
    tcontainer* expected;
    // 9 is the parent's own id, so that row shows that the search covers the children and not the
    // container itself.
    ItemId id;
  } rows[] = {{newer, 3}, {nullptr, 9}, {nullptr, 0}};
  for (const auto& row : rows) EXPECT_EQ(row.expected, parent->GetItem(row.id)) << row.id;

  Owned<tlist> list(new tlist(0));
  // A bare tlist ignores null, where a tcontainer throws. Nothing is linked, so Find(0) has no
  // empty entry to stumble over.
  list->Add(nullptr);
  EXPECT_EQ(0, list->Count());
  EXPECT_EQ(nullptr, list->Find(0));
}

TEST(ListsTest, NullObjectsAreRefusedBeforeAnythingChanges) {
  const struct {
    // AddHolder creates the holder list before it looks at its argument, so after the refusal an
    // empty list remains. The other three calls leave Holders() null.
    bool expectedHolderList;
    const char* what;
    std::function<void(tcontainer&)> act;
  } rows[] = {
      {false, "Add", [](tcontainer& c) { c.Add(nullptr); }},
      {false, "AddRef", [](tcontainer& c) { c.AddRef(nullptr); }},
      {false, "Attach", [](tcontainer& c) { c.Attach(nullptr); }},
      {true, "AddHolder", [](tcontainer& c) { c.AddHolder(nullptr); }},
  };
  for (const auto& row : rows) {
    Owned<tcontainer> c(new tcontainer(1));
    EXPECT_EQ("NIL WAS ADDED", MessageOf([&] { row.act(*c); })) << row.what;
    EXPECT_EQ(0, c->Count()) << row.what;
    EXPECT_EQ(row.expectedHolderList, c->Holders() != nullptr) << row.what;
    if (c->Holders() != nullptr) {
      EXPECT_EQ(0, c->Holders()->Count()) << row.what;
    }
  }
}

// The fault depends on whether the target has holder entries, not on whether the given object is
// among them. With one entry for another holder, the call for a stranger returns quietly and
// leaves that entry in place.
TEST(ListsTest, RemoveHolderFaultsOnlyWithoutAnyHolderEntry) {
  const struct {
    std::string expectedMessage;
    std::uint16_t expectedHoldersLeft;
    const char* what;
    std::function<void(tcontainer& target, tcontainer& stranger)> setUp;
  } rows[] = {
      {"ADDP PROTECTION FAULT", 0, "never held", [](tcontainer&, tcontainer&) {}},
      {"ADDP PROTECTION FAULT", 0, "holder list left empty",
       [](tcontainer& t, tcontainer&) { EXPECT_ANY_THROW(t.AddHolder(nullptr)); }},
      {"", 1, "held by someone else",
       [](tcontainer& t, tcontainer&) { t.AddHolder(new tcontainer(5)); }},
  };
  std::vector<tcontainer*> others;
  for (const auto& row : rows) {
    Owned<tcontainer> target(new tcontainer(1));
    Owned<tcontainer> stranger(new tcontainer(2));
    row.setUp(*target, *stranger);
    EXPECT_EQ(row.expectedMessage, MessageOf([&] { target->RemoveHolder(stranger.get()); })) << row.what;
    const std::uint16_t left = target->Holders() == nullptr ? 0 : target->Holders()->Count();
    EXPECT_EQ(row.expectedHoldersLeft, left) << row.what;
    // The holder made in setUp belongs to nobody, and the entry in the target's list is the only
    // way to reach it, so its pointer is saved before the target goes.
    if (left == 1) others.push_back(static_cast<tptrLitem*>(target->Holders()->Head())->obj);
  }
  // By now the targets are gone. The holders had to live until then, because a target that ends
  // has itself removed from its holders.
  for (tcontainer* other : others) other->Destroy();
}

// Four probes: holder H (id 1), target T (id 0), owner P (id 2) and U (id 0, like T).
struct World {
  Journal journal;
  std::map<std::string, Probe*> probes;
  std::vector<std::string> owned;  // destroyed by their owner, never directly

  World() {
    probes["H"] = new Probe(1, "H", &journal);
    probes["T"] = new Probe(0, "T", &journal);
    probes["P"] = new Probe(2, "P", &journal);
    probes["U"] = new Probe(0, "U", &journal);
  }
  ~World() {
    // Only what is still alive and has no owner is destroyed here. Alive is asked anew for each
    // probe, since an earlier Destroy in this loop may have added names to the journal.
    for (auto& [name, probe] : probes) {
      if (Alive(name) && !IsOwned(name)) probe->Destroy();
    }
  }
  // Looks the name up in the journal instead of asking the probe, whose pointer dangles once it
  // has been destroyed.
  bool Alive(const std::string& name) const {
    for (const std::string& gone : journal.destroyed) {
      if (gone == name) return false;
    }
    return true;
  }
  bool IsOwned(const std::string& name) const {
    for (const std::string& o : owned) {
      if (o == name) return true;
    }
    return false;
  }
  Probe& operator[](const std::string& name) { return *probes.at(name); }
  // Add hands the child over to its owner. Recording the name keeps the destructor from destroying
  // the child a second time.
  void Own(const std::string& owner, const std::string& child) {
    probes.at(owner)->Add(probes.at(child));
    owned.push_back(child);
  }
  void Kill(const std::string& name) { probes.at(name)->Destroy(); }
};

TEST(ListsTest, EitherEndOfAnAttachmentMayGoFirst) {
  const struct {
    // The order counts: an owner is journalled before its child, as in P, T. A probe that is both
    // owned and attached must still appear once. U follows T because a dying target is removed
    // from its holder by id, and U shares id 0.
    std::vector<std::string> expectedDestroyed;
    std::vector<std::string> expectedChildrenOfH;  // checked while H lives
    // -1 marks rows in which T does not survive, so the value is never compared.
    int expectedHoldersOfT;                        // checked while T lives
    const char* what;
    std::function<void(World&)> act;
  } rows[] = {
      {{"T"}, {}, -1, "target destroyed first",
       [](World& w) { w["H"].Attach(&w["T"]); w.Kill("T"); }},
      {{"H"}, {}, 0, "holder destroyed first",
       [](World& w) { w["H"].Attach(&w["T"]); w.Kill("H"); }},
      {{"P", "T"}, {}, -1, "the owner destroys an attached target",
       [](World& w) { w.Own("P", "T"); w["H"].Attach(&w["T"]); w.Kill("P"); }},
      {{"T", "U"}, {}, -1, "a child of the same id goes with the target",
       [](World& w) { w.Own("H", "U"); w["H"].Attach(&w["T"]); w.Kill("T"); }},
      {{"T"}, {"P"}, -1, "children of other ids stay",
       [](World& w) { w["H"].Attach(&w["T"]); w["H"].Attach(&w["P"]); w.Kill("T"); }},
      {{"T"}, {}, -1, "attached twice, target destroyed",
       [](World& w) { w["H"].Attach(&w["T"]); w["H"].Attach(&w["T"]); w.Kill("T"); }},
      {{"H"}, {}, 0, "attached twice, holder destroyed",
       [](World& w) { w["H"].Attach(&w["T"]); w["H"].Attach(&w["T"]); w.Kill("H"); }},
      {{"T"}, {}, -1, "two holders, target destroyed",
       [](World& w) { w["H"].Attach(&w["T"]); w["P"].Attach(&w["T"]); w.Kill("T"); }},
      {{"H"}, {}, 1, "two holders, one destroyed",
       [](World& w) { w["H"].Attach(&w["T"]); w["P"].Attach(&w["T"]); w.Kill("H"); }},
      {{"H", "T"}, {}, -1, "a holder owns and attaches the target",
       [](World& w) { w.Own("H", "T"); w["H"].Attach(&w["T"]); w.Kill("H"); }},
      {{"H", "T"}, {}, -1, "a holder attaches and then owns the target",
       [](World& w) { w["H"].Attach(&w["T"]); w.Own("H", "T"); w.Kill("H"); }},
  };
  for (const auto& row : rows) {
    World w;
    row.act(w);
    EXPECT_EQ(row.expectedDestroyed, w.journal.destroyed) << row.what;
    if (w.Alive("H")) {
      EXPECT_EQ(row.expectedChildrenOfH, ChildNames(w["H"])) << row.what;
      EXPECT_EQ(row.expectedChildrenOfH.size(), w["H"].Count()) << row.what;
    }
    if (w.Alive("T")) {
      // A holder list that was never made and one that has become empty both count as 0.
      const int holders = w["T"].Holders() == nullptr ? 0 : w["T"].Holders()->Count();
      EXPECT_EQ(row.expectedHoldersOfT, holders) << row.what;
      if (holders == 0) {
        EXPECT_EQ("ADDP PROTECTION FAULT", MessageOf([&] { w["T"].RemoveHolder(&w["H"]); })) << row.what;
      }
    }
  }
}

TEST(ListsTest, ClearReplacesOnlyAListThatHasItems) {
  const struct {
    // An empty list is kept as it is. One with items gives way to another list object, which must
    // carry the container's id 42 again.
    bool expectedSameList;
    int children;
  } rows[] = {{true, 0}, {false, 2}};
  for (const auto& row : rows) {
    Journal journal;
    Owned<tcontainer> c(new tcontainer(42));
    for (int i = 0; i < row.children; ++i) c->Add(new Probe(7, std::to_string(i), &journal));
    const tlist* before = &c->Items();
    c->Clear();
    EXPECT_EQ(row.expectedSameList, before == &c->Items()) << row.children;
    EXPECT_EQ(42, c->Items().id);
    EXPECT_EQ(0, c->Count());
    EXPECT_EQ(static_cast<std::size_t>(row.children), journal.destroyed.size());
  }
}

}  // namespace
}  // namespace glintara::test
