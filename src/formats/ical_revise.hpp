// A calendar's events revised against the file it replaces: what of that file is in the program's
// own form, each event's earlier version found, its sequence kept or raised, and the events the
// list no longer holds cancelled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ical.hpp"
#include "formats/ical_cache.hpp"
#include "formats/ical_event.hpp"
#include "formats/icalread.hpp"

/// Where an event stands against the earlier file: its sequence and when it last changed.
struct Revision {
  int sequence = 0;
  std::string last_modified;
};

/// An event as reading its file back gives it: what the one who sees a calendar's events learns.
IcalEvent read_back(const Event& e, std::string_view uid, const Revision& r);

/// Revises one calendar's events against its earlier file.
class Reviser {
 public:
  /// The events of earlier in the program's own form taken; `stamp` is the run's time.
  Reviser(const Season& season, const IcalFile& earlier, const EventMaker& maker,
          IcalCacheState& cache, const Stamp& stamp, CalendarReport& report);
  /// Appends the event of line `at` (its entry, and its bytes as a new event) revised: its lines
  /// of a new event replaced, and its UID the earlier one's when that named it otherwise (a
  /// league renamed, or named where it was not); `seen`, when given, is told it.
  void write_revised(std::string& out, size_t at, const IcalEntry& entry, const char* text,
                     const IcalEventSeen* seen);
  /// The positions of the earlier events the list no longer holds at all, in the file's order.
  std::vector<size_t> gone() const;
  /// Appends the earlier event at that position as cancelled.
  void write_cancelled(std::string& out, size_t position);

 private:
  Revision revision(const Event& e, const IcalEvent* old);
  void list_uids() const;
  bool listed(std::string_view uid) const;
  void carry(const IcalFile& earlier);
  size_t earlier_of(const Event& e) const;

  const Season& season_;
  const IcalFile& previous_;
  const EventMaker& maker_;
  IcalCacheState& cache_;
  const Stamp& stamp_;
  CalendarReport& report_;
  // By the earlier file's positions: the events written over, and those in the program's own
  // form; these in its order, and by where they stand in the season (round and pair, the
  // league's part of the UID and its hash left out), each made from the file only when needed.
  std::vector<bool> used_, is_carried_;
  // Each carried event's places: its position, and where in its UID the place lies.
  struct Spot {
    uint32_t position;
    uint16_t at, size;  // a carried UID is of kMostUid bytes at most
  };
  std::string_view spot(const Spot& s) const {
    return previous_.events.uid(s.position).substr(s.at, s.size);
  }
  std::vector<Spot> by_place_;
};
