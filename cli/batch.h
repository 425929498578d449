// `glintara --batch JOBS.jsonl`: every line's picture or mesh written by one process (or a few
// worker processes), on one GL context each, the outline fonts built once per face and reused
// by the jobs after.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glintara {

// The part of a batch one run takes: the jobs whose number (from 0, in file order, blank lines
// being no jobs) leaves `index` when divided by `count`.
struct TBatchShard {
  int index = 0;
  int count = 1;
};

// "I/N" with 0 ≤ I < N; nothing for any other text.
std::optional<TBatchShard> ParseBatchShard(std::string_view text);

// The most worker processes a batch runs.
constexpr int kMostBatchWorkers = 64;

// Runs the shard's jobs of the batch file, in order, in this process or, with more than one
// worker, split over that many processes (each with its own context and fonts, their reports
// interleaved). A job that fails is reported on standard error with the file's name, its line
// number (from 1) and the reason, and the batch goes on. Ends with the line
// "N jobs: W written, F failed" on standard error; with `verbose`, each file written and the
// fonts built and reused too. Returns 0 when every job was written, 1 when any failed, 2 when
// the batch file cannot be read (nothing is run).
int RunBatch(const std::string& path, TBatchShard shard, bool verbose, int workers = 1);

}  // namespace glintara
