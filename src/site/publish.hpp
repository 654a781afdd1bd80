// What a publication does with the files of the site's folder: reads them back, tells its own from
// a club's, settles its settings with the record, moves its files into place as a whole and
// removes only what the earlier publication wrote and nobody changed since.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/folder.hpp"
#include "run/messages.hpp"
#include "run/site_request.hpp"
#include "site/files.hpp"
#include "site/record.hpp"

/// The bytes of a file, up to cap of them; 0, or the errno of why it could not be read
/// (ENOENT: there is none; EINVAL: the name holds no file, a FIFO or a device).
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

/// The request a publication runs with, and what it says of it.
struct Settled {
  SiteRequest request;                       ///< as given, with what the record gave it
  std::vector<SettingText> taken, replaced;  ///< the settings remembered, and those changed
};

/// The request given, the settings it leaves out (--campionato, --indirizzo, --campi,
/// --penalita, --criteri, and --stagione when it gave the season) taken from the earlier record,
/// if any; --senza-indirizzo, --senza-campi and --senza-penalita drop what it had.
Settled settle_settings(const SiteRequest& given, const Record* earlier);

/// The site's written files moved into folder as a whole, then the earlier publication's stale
/// ones removed (into stale) and the folder flushed, the signals that end a run held throughout:
/// one that comes meanwhile ends it with the new site whole.
WholeMove put_site_in_place(const std::string& folder, const Record* earlier,
                            const std::vector<SiteFile>& files, const Replacements& written,
                            Stale& stale);

/// One folder's files in a publication of several folders: its earlier record (whose stale files
/// are removed, into stale), the files it writes and their replacements; none for a folder whose
/// earlier publication is dropped whole.
struct FolderPart {
  std::string folder;
  const Record* earlier = nullptr;
  const std::vector<SiteFile>* files = nullptr;
  const Replacements* written = nullptr;
  Stale stale;
};

/// The files of every part moved into place as one whole, with one journal in root (each part's
/// folder root or one in it), then each part's stale files removed and its folder flushed, the
/// signals that end a run held throughout.
WholeMove put_folders_in_place(const std::string& root, std::vector<FolderPart>& parts);
