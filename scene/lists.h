// Identified list items, the owning intrusive list, and the container with its children and
// holders: the ownership and link protocol every scene object lives by.
#pragma once

#include <cstdint>
#include <memory>

namespace glintara {

// A 16-bit group name. Not unique: every lookup and removal acts on all items whose id is
// equal in all 16 bits.
using ItemId = std::uint16_t;

// The root of everything a list can hold. An item stands in at most one tlist at a time.
//
// Items are destroyed only through Destroy(), never with delete: Destroy runs Teardown while
// the object is still complete, so every override along the class chain takes part. An
// override of Teardown does its own step first and then calls its parent's Teardown.
class TLItem {
 public:
  explicit TLItem(ItemId id) : id(id) {}
  TLItem(const TLItem&) = delete;
  TLItem& operator=(const TLItem&) = delete;

  // Runs the teardown, then frees the object. The owner calls this exactly once.
  void Destroy();

  // The following item in the list that holds this one; null at the end or when in no list.
  TLItem* Next() const { return next; }

  const ItemId id;

 protected:
  virtual ~TLItem() = default;
  // The destruction steps of this class; runs before any part of the object is gone.
  virtual void Teardown() {}

 private:
  friend class tlist;
  TLItem* next = nullptr;  // not owned
  bool destroying = false;
};

// Destroys an item for std::unique_ptr; null is ignored.
struct ItemDestroyer {
  void operator()(TLItem* item) const {
    if (item != nullptr) item->Destroy();
  }
};

// Sole ownership of an item outside any list (the main window's scene root, for one).
template <class T>
using Owned = std::unique_ptr<T, ItemDestroyer>;

// An intrusive singly linked list that owns its items; the newest item is the head.
class tlist : public TLItem {
 public:
  explicit tlist(ItemId id) : TLItem(id) {}

  // The first item from the head whose id equals; null when there is none.
  virtual TLItem* Find(ItemId id) const;
  // Unlinks and destroys every item whose id equals, wherever it stands.
  virtual void Remove(ItemId id);
  // Takes ownership of the item and puts it at the head; null is ignored.
  virtual void Add(TLItem* item);
  // Destroys every item from the head on; the count drops to 0.
  virtual void Clear();
  // Takes item out of the list without destroying it; the caller owns it afterwards.
  // Returns false when item is not in this list.
  bool Unlink(TLItem* item);

  TLItem* Head() const { return head; }
  // +1 per Add, −1 per removed item, 0 after Clear; a 16-bit counter that wraps at 65536.
  std::uint16_t Count() const { return count; }

  // The next item of a walk that destroys items on its way: while set, unlinking that item
  // moves it on to the item after it, and Clear makes it null, so it never names a dead item.
  void SetWalkNext(const TLItem* item) { walkNext = item; }
  const TLItem* WalkNext() const { return walkNext; }

 protected:
  ~tlist() override = default;
  void Teardown() override;

 private:
  TLItem* head = nullptr;  // owned, and so is every item after it
  std::uint16_t count = 0;
  const TLItem* walkNext = nullptr;  // not owned; an item of this list or null
};

class tcontainer;

// A list entry standing for a container: it owns the container (isRef false) or only refers
// to it (isRef true). Its id is a copy of obj's id.
class tptrLitem : public TLItem {
 public:
  // Throws glintara::Exception("NIL WAS ADDED") when obj is null.
  tptrLitem(tcontainer* obj, bool isRef);

  tcontainer* const obj;  // owned when isRef is false; never null
  const bool isRef;
  tcontainer* attacher = nullptr;  // the container whose Attach made this entry; not owned

 protected:
  ~tptrLitem() override = default;
  // Destroys obj when owned; then, for an attach entry, drops obj's holder entry for attacher.
  void Teardown() override;
};

// A view of a container's children (the objects of its items), newest first, as T. Adding or
// removing children while it is walked is not allowed.
template <class T>
class ChildRange {
 public:
  class iterator {
   public:
    explicit iterator(const TLItem* at) : at(at) {}
    T* operator*() const { return static_cast<T*>(static_cast<const tptrLitem*>(at)->obj); }
    iterator& operator++() {
      at = at->Next();
      return *this;
    }
    bool operator==(const iterator& other) const = default;

   private:
    const TLItem* at;  // not owned; null at the end
  };

  explicit ChildRange(const TLItem* head) : head(head) {}
  iterator begin() const { return iterator(head); }
  iterator end() const { return iterator(nullptr); }

 private:
  const TLItem* head;  // not owned: the container's first child item
};

// An item with children and holders. Children are owned (Add), only referred to (AddRef), or
// linked both ways (Attach): an attached object keeps one holder entry per Attach, and
// whichever end is destroyed first unlinks the other, so neither is left pointing at a dead
// object. AddRef makes no such link: its object must outlive the container.
//
// Destroying a container: tell the holders (each drops every child with this id), then the
// most derived Clear, then the lists. The same object may be attached more than once; it then
// has one item and one holder entry per Attach.
class tcontainer : public TLItem {
 public:
  explicit tcontainer(ItemId id);

  // The object of the first child whose id equals; null when there is none.
  virtual tcontainer* GetItem(ItemId id) const;
  // Removes every child whose id equals: owned ones are destroyed, attached ones unlinked.
  virtual void RemoveItem(ItemId id);
  // Takes ownership of obj. Throws "NIL WAS ADDED" for null.
  virtual void Add(tcontainer* obj);
  // Refers to obj without owning or tracking it. Throws "NIL WAS ADDED" for null.
  virtual void AddRef(tcontainer* obj);
  // Links obj as a child that this container acts on, and records this container among obj's
  // holders. Throws "NIL WAS ADDED" for null.
  virtual void Attach(tcontainer* obj);
  // Records holder as a container that attached this one. Throws "NIL WAS ADDED" for null
  // (the holder list is created first and stays).
  virtual void AddHolder(tcontainer* holder);
  // Drops the first holder entry for holder. Throws "ADDP PROTECTION FAULT" when there are
  // no holder entries at all; does nothing when holder is not among them.
  virtual void RemoveHolder(tcontainer* holder);
  // Destroys every child item; a non-empty child list is replaced by a fresh one.
  virtual void Clear();
  // RemoveItem(id) in the middle of a walk over the children: returns `following`, or, when
  // the removal took that item too (a dying child can take others with it), the first item
  // after it that is left; null when none is.
  const TLItem* RemoveItemDuringWalk(ItemId id, const TLItem* following);

  // Number of children, refreshed at the end of Add, AddRef, Attach, RemoveItem and Clear.
  std::uint16_t Count() const { return count; }
  const tlist& Items() const { return *items; }
  // Null until the first AddHolder.
  const tlist* Holders() const { return holders.get(); }
  ChildRange<tcontainer> Children() const { return ChildRange<tcontainer>(items->Head()); }

 protected:
  ~tcontainer() override = default;
  void Teardown() override;

 private:
  void AddItem(tptrLitem* item);
  void TellHolders();

  Owned<tlist> items;    // the children, newest first; never null
  Owned<tlist> holders;  // one referring entry per Attach of this container; null until needed
  std::uint16_t count = 0;
};

}  // namespace glintara
