// A desktop's clipboard keeper, small enough for the tests: owns CLIPBOARD_MANAGER, and when a
// program that quits asks it to (SAVE_TARGETS) copies that program's clipboard and serves it.
// Usage: clipboard_keeper (on $DISPLAY; prints "ready" once it owns the manager selection).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

Display* display = nullptr;
Window window = 0;
Atom clipboard, manager, saveTargets, targetsAtom, multiple, incr, timestamp, keptProperty;

struct Kept {
  Atom type = None;
  int format = 8;
  std::vector<unsigned char> bytes;
};
std::map<Atom, Kept> kept;  // the clipboard's contents by target, once taken over

// The property's whole value (deleted afterwards), or false when it is missing.
bool TakeProperty(Window owner, Atom property, Kept& value) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, owner, property, 0, 0x7FFFFFFF, True, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success ||
      type == None) {
    return false;
  }
  const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  value.type = type;
  value.format = format;
  value.bytes.assign(data, data + count * unit);
  XFree(data);
  return true;
}

// Waits for an event of the kind on this window; other events are dropped meanwhile.
void WaitFor(int kind, XEvent& event) {
  do {
    XNextEvent(display, &event);
  } while (event.type != kind || event.xany.window != window);
}

// The current owner's CLIPBOARD in one target (INCR transfers joined), or false.
bool Fetch(Atom target, Kept& value) {
  XConvertSelection(display, clipboard, target, keptProperty, window, CurrentTime);
  XEvent event;
  WaitFor(SelectionNotify, event);
  if (event.xselection.property == None || !TakeProperty(window, keptProperty, value)) return false;
  if (value.type != incr) return true;
  value.bytes.clear();
  for (;;) {
    do WaitFor(PropertyNotify, event);
    while (event.xproperty.atom != keptProperty || event.xproperty.state != PropertyNewValue);
    Kept chunk;
    if (!TakeProperty(window, keptProperty, chunk)) return false;
    if (chunk.bytes.empty()) return true;
    value.type = chunk.type;
    value.format = chunk.format;
    value.bytes.insert(value.bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
  }
}

void Reply(const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, 0, &reply);
}

// SAVE_TARGETS: copies every target the quitting program names (all it offers when it names
// none), then owns CLIPBOARD with the copy (again, when the program clears the selection
// on its way out).
void Save(const XSelectionRequestEvent& request) {
  std::vector<Atom> wanted;
  Kept list;
  if (request.property != None && TakeProperty(request.requestor, request.property, list) && list.format == 32) {
    wanted.assign(reinterpret_cast<const long*>(list.bytes.data()),
                  reinterpret_cast<const long*>(list.bytes.data()) + list.bytes.size() / sizeof(long));
  }
  if (wanted.empty() && Fetch(targetsAtom, list)) {
    wanted.assign(reinterpret_cast<const long*>(list.bytes.data()),
                  reinterpret_cast<const long*>(list.bytes.data()) + list.bytes.size() / sizeof(long));
  }
  std::map<Atom, Kept> copy;
  for (const Atom target : wanted) {
    if (target == targetsAtom || target == multiple || target == saveTargets || target == timestamp) continue;
    Kept value;
    if (Fetch(target, value)) copy[target] = value;
  }
  kept = copy;
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  Reply(request, request.property == None ? request.target : request.property);
}

// Serves the kept copy of CLIPBOARD to another program.
void Serve(const XSelectionRequestEvent& request) {
  const Atom property = request.property == None ? request.target : request.property;
  if (request.target == targetsAtom) {
    std::vector<long> names{static_cast<long>(targetsAtom)};
    for (const auto& [target, value] : kept) names.push_back(static_cast<long>(target));
    XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(names.data()), static_cast<int>(names.size()));
    Reply(request, property);
    return;
  }
  const auto it = kept.find(request.target);
  if (it == kept.end()) {
    Reply(request, None);
    return;
  }
  const Kept& value = it->second;
  const std::size_t unit = value.format == 32 ? sizeof(long) : static_cast<std::size_t>(value.format / 8);
  XChangeProperty(display, request.requestor, property, value.type, value.format, PropModeReplace,
                  value.bytes.data(), static_cast<int>(value.bytes.size() / unit));
  Reply(request, property);
}

}  // namespace

int main() {
  display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  clipboard = XInternAtom(display, "CLIPBOARD", False);
  manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
  saveTargets = XInternAtom(display, "SAVE_TARGETS", False);
  targetsAtom = XInternAtom(display, "TARGETS", False);
  multiple = XInternAtom(display, "MULTIPLE", False);
  incr = XInternAtom(display, "INCR", False);
  timestamp = XInternAtom(display, "TIMESTAMP", False);
  keptProperty = XInternAtom(display, "GLINTARA_KEPT", False);
  XSetSelectionOwner(display, manager, window, CurrentTime);
  if (XGetSelectionOwner(display, manager) != window) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      if (request.selection == manager && request.target == saveTargets)
        Save(request);
      else if (request.selection == clipboard)
        Serve(request);
      else
        Reply(request, None);
    } else if (event.type == SelectionClear && event.xselectionclear.selection == clipboard) {
      // The quitting program gives up the selection it no longer owns; another program that
      // copies something takes it over, and the kept copy is old.
      if (XGetSelectionOwner(display, clipboard) == None)
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
      else
        kept.clear();
    }
  }
}
