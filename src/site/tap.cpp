#include "site/tap.hpp"

#include <string_view>

namespace {

// Lines of the program's own calendar: a value never holds a bare line end, so these are whole
// lines wherever they are met.
constexpr std::string_view kEventBegin = "\r\nBEGIN:VEVENT\r\n";
constexpr std::string_view kEventEnd = "\r\nEND:VEVENT\r\n";
constexpr std::string_view kCalendarBegin = "BEGIN:VCALENDAR";
constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";

}  // namespace

int HashSink::write(const char* p, long n) {
  hash_.add({p, static_cast<size_t>(n)});
  return to_.write(p, n);
}

int EventTap::write(const char* p, long n) {
  pending_.append(p, static_cast<size_t>(n));
  cut();
  return to_->write(p, n);
}

// Each event that has ended read back in a calendar of its own, and dropped with what came before
// it.
void EventTap::cut() {
  size_t done = 0;
  for (size_t end; (end = pending_.find(kEventEnd, scanned_)) != std::string::npos;) {
    end += kEventEnd.size();
    const size_t begin = pending_.rfind(kEventBegin, end - kEventEnd.size());
    if (begin != std::string::npos && begin >= done) {
      const std::string_view event(pending_.data() + begin, end - begin);
      std::string one;
      one.reserve(kCalendarBegin.size() + event.size() + kCalendarEnd.size());
      one.append(kCalendarBegin).append(event).append(kCalendarEnd);
      IcalFile file;
      if (read_ical(std::move(one), file) && file.events.size() == 1) take_(file.events.event(0));
    }
    done = scanned_ = end - 2;  // the next event's CR LF before its BEGIN stays
  }
  pending_.erase(0, done);
  scanned_ = pending_.size() < kEventEnd.size() ? 0 : pending_.size() - kEventEnd.size() + 1;
}
