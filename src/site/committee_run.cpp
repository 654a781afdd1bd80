/*
 * Makes the files of a committee's own folders in temporaries and builds the record that lists
 * them. load_own copies the earlier record into stale, and keep_file moves an entry from there to
 * the new record. own_file makes each new file, and own_record comes last, since it lists whatever
 * w.files and the kept entries hold by then.
 */
#include "site/committee_run.hpp"

#include <algorithm>
#include <memory>

#include "io/hash.hpp"
#include "io/path.hpp"
#include "site/publish.hpp"
#include "site/tap.hpp"

// Room for every file is made first, as the temporary keeps its target's name where w.files holds
// it.
bool own_file(SiteWriting& w, std::string path, std::string told, std::string_view bytes) {
  if (w.fault) return false;
  w.files.push_back({std::move(path), std::move(told), {}, 0});
  std::unique_ptr<Replacement> r(new Replacement);
  if ((w.fault = r->open(".", w.files.back().path.c_str()))) return false;
  HashSink hash(r->descriptor());
  r->route(hash);
  r->out().raw(bytes);
  w.fault = r->finish();
  // The hash sink is a local while the temporary lives on in w.written, so its output must not be
  // left pointing at the sink.
  r->route(r->descriptor());
  if (w.fault) return false;
  w.files.back().hash = hash.value();
  w.written.push_back(std::move(r));
  return true;
}

void keep_file(OwnFolder& f, const std::string& name) {
  std::vector<RecordFile>& files = f.stale.files;
  const auto at = std::find_if(files.begin(), files.end(),
                               [&name](const RecordFile& r) { return r.name == name; });
  if (at == files.end()) return;
  f.record.files.push_back(*at);
  files.erase(at);
}

void load_own(OwnFolder& f, bool held) {
  if (held && load_record(f.path, f.before) == RecordState::read) {
    f.earlier = &f.before;
    f.stale = f.before;
  }
}

bool own_record(OwnFolder& f, const CommitteeRun& run) {
  // The length of what path_in puts before a name, so that substr leaves the name alone.
  const size_t prefix = path_in(f.path, "").size();
  for (const SiteFile& file : f.w.files)
    f.record.files.push_back({file.path.substr(prefix), file.hash});
  f.record.address = run.request.address;
  f.record.season_given = run.request.season != 0;
  f.record.first_year = run.first_year;
  f.record.published = run.committee.published;
  // Made after the loop above, so the record neither lists nor counts itself.
  return own_file(f.w, path_in(f.path, kRecordName), record_told(f.record.files.size()),
                  record_text(f.record));
}
