// The site's record of its publication: the settings it was made with, its teams and the files
// it wrote, kept in its folder as plain UTF-8 text so that the next publication knows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/dates.hpp"

/// The record's file in the site's folder: no team's page or calendar ends in .txt.
constexpr std::string_view kRecordName = "pubblicazione.txt";

/// The record's first line, which says what it is.
constexpr std::string_view kRecordHead =
    "# calendario --sito: la registrazione di questa pubblicazione. Non modificarla: la "
    "prossima pubblicazione la legge e la riscrive.";

/// A team as the record knows it, its names Windows-1252.
struct RecordTeam {
  /// In the list; gone from it, its calendar cancelled; or a slug that follows a renamed team.
  enum State : char { present, departed, follows };
  State state = present;
  std::string slug;
  uint64_t games = 0;    ///< the hash of its games, round by round, with their opponents
  std::string name;      ///< its name now (of the team followed, for `follows`)
  std::string uid_name;  ///< the name its events' UIDs are made from: the first one published
};

/// A file the publication wrote, by its name in the folder, with the FileHash of its bytes.
struct RecordFile {
  std::string name;
  uint64_t hash = 0;
};

/// What a publication leaves for the next.
struct Record {
  std::string league;         ///< as --campionato gave it, Windows-1252; empty when not given
  std::string uid_league;     ///< the league's part of every UID, fixed at the first publication
  std::string address;        ///< as --indirizzo gave it, ending in '/'; empty when none
  std::string grounds;        ///< the grounds file as --campi gave it; empty when none
  std::string penalties;      ///< the penalties file as --penalita gave it; empty when none
  std::string criteria;       ///< as --criteri gave them (criteria_text); empty when none
  bool season_given = false;  ///< whether --stagione gave the season
  int first_year = 0;         ///< the season's first year
  Date published;
  std::vector<RecordTeam> teams;
  std::vector<RecordFile> files;     ///< the record itself not among them
  std::vector<std::string> notices;  ///< the notices' lines, UTF-8, without CR or LF
};

/// The record's bytes: UTF-8, CR LF.
std::string record_text(const Record& record);

/// The record the bytes hold, exactly as record_text wrote it (LF line ends taken too); false,
/// and record untouched, for bytes that are no whole record.
bool read_record(std::string_view bytes, Record& record);
