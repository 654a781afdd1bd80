// Loads iCalendar files one after the other into one KCalendarCore calendar, as a KDE calendar
// takes a file imported again, and prints every event it then holds, by start: its start and end
// in Italy, summary, description, status and revision, and its location if any, one line each.
#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>
#include <QTimeZone>
#include <cstdio>

namespace {

const char* status_of(const KCalendarCore::Incidence& e) {
  switch (e.status()) {
    case KCalendarCore::Incidence::StatusConfirmed:
      return "CONFIRMED";
    case KCalendarCore::Incidence::StatusCanceled:
      return "CANCELLED";
    case KCalendarCore::Incidence::StatusNone:
      return "NONE";
    default:
      return "OTHER";
  }
}

QString shown(const QDateTime& t, bool all_day, const QTimeZone& zone) {
  return all_day ? t.date().toString(Qt::ISODate) : t.toTimeZone(zone).toString("yyyy-MM-dd HH:mm");
}

}  // namespace

int main(int argc, char** argv) {
  const QTimeZone rome("Europe/Rome");
  KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(rome));
  KCalendarCore::ICalFormat format;
  for (int i = 1; i < argc; ++i) {
    if (!format.load(calendar, QString::fromLocal8Bit(argv[i]))) {
      std::fprintf(stderr, "KCalendarCore could not load %s\n", argv[i]);
      return 1;
    }
  }
  const auto events =
      calendar->events(KCalendarCore::EventSortStartDate, KCalendarCore::SortDirectionAscending);
  for (const auto& e : events) {
    const QString line = shown(e->dtStart(), e->allDay(), rome) + ' ' +
                         shown(e->dtEnd(), e->allDay(), rome) + ' ' + e->summary() + " | " +
                         e->description() + " | " + status_of(*e) + ' ' +
                         QString::number(e->revision()) +
                         (e->location().isEmpty() ? QString() : " @ " + e->location());
    std::printf("%s\n", line.toUtf8().constData());
  }
  return 0;
}
