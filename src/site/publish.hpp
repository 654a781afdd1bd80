// What a publication does with the files of the site's folder: reads them back, tells its own from
// a club's, and removes only what the earlier publication wrote and nobody changed since.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "options/options.hpp"
#include "run/messages.hpp"
#include "site/record.hpp"

/// The folder as the user gave it and a name (and its extension), joined as the command line shows
/// its files.
std::string path_in(const std::string& folder, std::string_view name,
                    std::string_view extension = {});

/// The bytes of a file, up to cap of them; 0, or the errno of why it could not be read
/// (ENOENT: there is none).
int read_file_bytes(const std::string& path, std::string& bytes, long cap);

/// Whether a file is there to open.
bool present(const std::string& path);

/// Whether a page or calendar carries this program's mark in its head: a page's generator
/// element before any comment, a calendar's PRODID.
bool marked_ours(const std::string& path);

/// What the folder's record said.
enum class RecordState : char { none, read, damaged };

/// The record of the folder's earlier publication.
RecordState load_record(const std::string& folder, Record& record);

/// What became of the earlier publication's files this one does not write.
struct Stale {
  std::vector<std::string> removed;  ///< paths removed: their bytes were the publication's
  std::vector<std::string> edited;   ///< paths kept: changed since they were published
};

/// The files the earlier record lists and `written` (names in the folder) does not, removed when
/// their bytes are still those it recorded; no other file is touched.
Stale remove_stale(const std::string& folder, const Record& earlier,
                   const std::vector<std::string>& written);

/// The options a publication runs with, and what it says of them.
struct Settled {
  Options options;                           ///< as given, with what the record gave them
  std::vector<SettingText> taken, replaced;  ///< the settings remembered, and those changed
};

/// The options given, those they leave out (--campionato, --indirizzo, --campi, and --stagione
/// when it gave the season) taken from the earlier record, if any; --senza-indirizzo and
/// --senza-campi drop what it had.
Settled settle_settings(const Options& given, const Record* earlier);
