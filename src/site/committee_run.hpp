// What a committee's run holds from its start to its moves: each girone on its way, the
// committee's own folders (its root, the clubs'), and the files of its own it writes.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/folder.hpp"
#include "league/gironi.hpp"
#include "run/league.hpp"
#include "run/site_request.hpp"
#include "site/committee_pages.hpp"
#include "site/record.hpp"
#include "site/site.hpp"
#include "site/write.hpp"

// A girone on its way to publication: its request, its league, its earlier record and what its
// publication writes. A girone whose inputs did not change is kept: none of its files written.
struct GironeRun {
  Girone girone;
  SiteRequest request;
  std::unique_ptr<League> league = std::make_unique<League>();  // let go once its files are made
  Record record;
  Continuity c;
  SiteWriting w;
  std::vector<SiteTeam> teams;  // until its files are written
  std::vector<uint32_t> named;
  uint64_t inputs = 0;
  bool kept = false;
  std::vector<std::string> notes;
};

// A folder of the committee's own (its root, the clubs'): its earlier record and its files.
struct OwnFolder {
  std::string path;
  Record before;
  const Record* earlier = nullptr;  // before, when it was read
  Record stale;                     // before without the files kept: those the moves may remove
  Record record;
  SiteWriting w;
};

// What the committee's run holds throughout: its folder's lock, its record, its gironi, its
// clubs and the pages they make.
struct CommitteeRun {
  SiteRequest request;  // settled with the committee's record
  FolderLock lock;
  bool held = false;
  OwnFolder root, clubs_folder;
  std::deque<OwnFolder> dropped;  // the folders of gironi the earlier publication had
  std::deque<GironeRun> gironi;
  std::map<std::string, Club, std::less<>> clubs;
  Committee committee;
  int first_year = 0;  // the first girone's season, the committee's
};

/// One file of the committee's own made into its temporary, hashed for the record; false with
/// the fault in w.fault.
bool own_file(SiteWriting& w, std::string path, std::string told, std::string_view bytes);

/// A file the earlier record lists and this publication keeps as it is: listed again in the
/// record, neither written nor removed.
void keep_file(OwnFolder& f, const std::string& name);

/// The own folder's earlier record, if one is there to read.
void load_own(OwnFolder& f, bool held);

/// The record of an own folder written last of its files: those it wrote now and those it keeps.
bool own_record(OwnFolder& f, const CommitteeRun& run);
