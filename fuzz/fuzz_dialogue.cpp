// The whole dialogue over in-memory console input and output, with real files in a scratch
// folder: whatever the list and the answers, the run ends with status 0 or 1, reports no fault,
// leaves no temporary file, and every calendar it announces is there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialogue/dialogue.hpp"
#include "memory.hpp"
#include "run/calendar.hpp"

namespace fs = std::filesystem;

namespace {

fs::path scratch;

void leave_scratch() {
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

// A fresh folder that holds only the list.
void lay_folder(const std::string& list) {
  for (const auto& entry : fs::directory_iterator(scratch)) fs::remove_all(entry.path());
  std::FILE* f = std::fopen(kListFile, "wb");
  if (f == nullptr || std::fwrite(list.data(), 1, list.size(), f) != list.size()) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

bool known_file(const std::string& name) {
  if (name == kListFile || name == kStageFile) return true;
  for (const FileFormat& f : kFileFormats)
    if (f.stage != Stage::none && name == f.dialogue_file) return true;
  return false;
}

void check_folder(const std::string& out) {
  for (const auto& entry : fs::directory_iterator(scratch))
    if (!known_file(entry.path().filename().string())) std::abort();
  const std::string success = "Complimenti! Il tuo calendario si trova nel file ";
  for (size_t at = out.find(success); at != std::string::npos; at = out.find(success, at + 1)) {
    size_t start = at + success.size();
    if (!fs::exists(out.substr(start, out.find('\n', start) - start))) std::abort();
  }
}

// The run, in the scratch folder; the fuzzer's own files stay where it was started.
int run_in_scratch(const std::string& list, std::string answer_bytes) {
  fs::path home = fs::current_path();
  fs::current_path(scratch);
  lay_folder(list);
  MemorySource answers(std::move(answer_bytes), 1);
  TextReader in(answers);
  MemorySink out_sink, err_sink;
  TextWriter out(out_sink, LineEnds::lf), err(err_sink, LineEnds::lf);
  ConsoleText con{in, out, err};
  int status = run_dialogue(con, {kListFile, "."});
  if (!err_sink.bytes.empty()) std::abort();
  check_folder(out_sink.bytes);
  fs::current_path(home);
  return status;
}

}  // namespace

// Memory where the system has a file system of it: on a disk, making, flushing and removing the
// files of every run is most of what a run costs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char in_memory[] = "/dev/shm/calendario-fuzz-XXXXXX";
  char on_disk[] = "/tmp/calendario-fuzz-XXXXXX";
  const char* made = mkdtemp(in_memory);
  if (made == nullptr) made = mkdtemp(on_disk);
  if (made == nullptr) std::abort();
  scratch = made;
  std::atexit(leave_scratch);
  return 0;
}

// data[0] and data[1]: the length of the list, which follows; the answers are the rest.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t list_len = (static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8);
  if (list_len > size - 2) list_len = size - 2;
  const char* bytes = reinterpret_cast<const char*>(data) + 2;
  int status = run_in_scratch(std::string(bytes, list_len),
                              std::string(bytes + list_len, size - 2 - list_len));
  if (status != 0 && status != 1) std::abort();
  return 0;
}
