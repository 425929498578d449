// Identified list items, the owning intrusive list, and the container with its children and
// holders: the ownership and link protocol every scene object lives by.
#include "scene/lists.h"

#include "scene/errors.h"

#include <cassert>

namespace glintara {

void TLItem::Destroy() {
  assert(!destroying && "item destroyed twice");
  destroying = true;
  Teardown();
  delete this;
}

// ---- tlist ----

TLItem* tlist::Find(ItemId wanted) const {
  for (TLItem* at = head; at != nullptr; at = at->next) {
    if (at->id == wanted) return at;
  }
  return nullptr;
}

// Destroying an item may change this list again (a child that dies tells its holders), so
// each round searches from the head and holds no pointer across a destruction.
void tlist::Remove(ItemId wanted) {
  while (TLItem* match = tlist::Find(wanted)) {
    Unlink(match);
    match->Destroy();
  }
}

void tlist::Add(TLItem* item) {
  if (item == nullptr) return;
  assert(item->next == nullptr && item != head && "item already stands in a list");
  item->next = head;
  head = item;
  ++count;
}

void tlist::Clear() {
  walkNext = nullptr;
  while (TLItem* first = head) {
    head = first->next;
    first->next = nullptr;
    --count;
    first->Destroy();
  }
  count = 0;
}

bool tlist::Unlink(TLItem* item) {
  TLItem* previous = nullptr;
  for (TLItem* at = head; at != nullptr; previous = at, at = at->next) {
    if (at != item) continue;
    if (walkNext == at) walkNext = at->next;
    if (previous == nullptr) {
      head = at->next;
    } else {
      previous->next = at->next;
    }
    at->next = nullptr;
    --count;
    return true;
  }
  return false;
}

void tlist::Teardown() { Clear(); }

// ---- tptrLitem ----

namespace {
tcontainer* RequireObject(tcontainer* obj) {
  if (obj == nullptr) throw Exception("NIL WAS ADDED");
  return obj;
}
}  // namespace

tptrLitem::tptrLitem(tcontainer* obj, bool isRef)
    : TLItem(RequireObject(obj)->id), obj(obj), isRef(isRef) {}

void tptrLitem::Teardown() {
  assert(!(attacher != nullptr && !isRef) && "an attach entry never owns its object");
  if (!isRef) obj->Destroy();
  if (attacher != nullptr) obj->RemoveHolder(attacher);
}

// ---- tcontainer ----

tcontainer::tcontainer(ItemId id) : TLItem(id), items(new tlist(id)) {}

tcontainer* tcontainer::GetItem(ItemId wanted) const {
  TLItem* item = items->Find(wanted);
  return item == nullptr ? nullptr : static_cast<tptrLitem*>(item)->obj;
}

void tcontainer::RemoveItem(ItemId wanted) {
  items->Remove(wanted);
  count = items->Count();
}

// The list the removal ends with may be a fresh one (a dying child can clear this container);
// its walk item is null then, which ends the walk.
const TLItem* tcontainer::RemoveItemDuringWalk(ItemId wanted, const TLItem* following) {
  items->SetWalkNext(following);
  RemoveItem(wanted);
  const TLItem* next = items->WalkNext();
  items->SetWalkNext(nullptr);
  return next;
}

void tcontainer::AddItem(tptrLitem* item) {
  items->Add(item);
  count = items->Count();
}

void tcontainer::Add(tcontainer* obj) { AddItem(new tptrLitem(obj, false)); }

void tcontainer::AddRef(tcontainer* obj) { AddItem(new tptrLitem(obj, true)); }

void tcontainer::Attach(tcontainer* obj) {
  Owned<tptrLitem> item(new tptrLitem(obj, true));
  obj->AddHolder(this);
  item->attacher = this;
  AddItem(item.release());
}

void tcontainer::AddHolder(tcontainer* holder) {
  if (!holders) holders.reset(new tlist(0));
  holders->Add(new tptrLitem(holder, true));
}

void tcontainer::RemoveHolder(tcontainer* holder) {
  if (!holders || holders->Head() == nullptr) throw Exception("ADDP PROTECTION FAULT");
  for (TLItem* at = holders->Head(); at != nullptr; at = at->Next()) {
    if (static_cast<tptrLitem*>(at)->obj != holder) continue;
    holders->Unlink(at);
    at->Destroy();
    return;
  }
}

void tcontainer::Clear() {
  if (items->Head() == nullptr) return;
  // The old list stays in place while it empties: a dying child may still reach it.
  items->Clear();
  items.reset(new tlist(id));
  count = 0;
}

// Each holder drops every child carrying this id; each dropped attach item takes its holder
// entry with it. The walk restarts from the head after every holder, because more entries
// than the visited one can go (an object attached twice, or a holder that dies along the
// way). Entries that no attach item accounts for are dropped by hand, so every round ends
// with no entry left for that holder.
void tcontainer::TellHolders() {
  if (!holders) return;
  while (TLItem* first = holders->Head()) {
    tcontainer* holder = static_cast<tptrLitem*>(first)->obj;
    holder->RemoveItem(id);
    for (TLItem* at = holders->Head(); at != nullptr;) {
      TLItem* following = at->Next();
      if (static_cast<tptrLitem*>(at)->obj == holder) {
        holders->Unlink(at);
        at->Destroy();
      }
      at = following;
    }
  }
  holders.reset();
}

void tcontainer::Teardown() {
  TellHolders();
  Clear();
}

}  // namespace glintara
