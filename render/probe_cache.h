// The accumulation probe's answers kept in the user's cache, one per GL driver, version and
// kind of framebuffer, so that a later run need not draw the probe's frames again.
#pragma once

#include <optional>
#include <string>

namespace glintara {

// The cache file: $XDG_CACHE_HOME/glintara/accumulation-probe, else
// $HOME/.cache/glintara/accumulation-probe; empty when neither variable is set (then nothing
// is kept).
std::string ProbeCacheFile();

// The method name (as MethodName gives it) kept for exactly this key, or nullopt when the
// file is missing, unreadable or damaged, or holds no line for the key. Lines are
// "name<TAB>key"; a line that is not one is skipped.
std::optional<std::string> CachedProbe(const std::string& key);

// Keeps `name` for `key`, replacing the key's old line and keeping the other keys' (the 15
// latest). Written to a temporary file renamed over the old, so a reader sees the old file
// or the new one; an unwritable cache is left as it is, silently (the probe is then run
// again next time). Keys and names holding a tab or a line break are not kept.
void KeepProbe(const std::string& key, const std::string& name);

}  // namespace glintara
