"""Reads an iCalendar file with python3-icalendar and prints what a reader finds in it, one line a
property, for the clients test to compare: the bytes' form, the calendar's properties, the time
zone's offsets around its changes (from the file's own VTIMEZONE) and every event."""
import datetime
import sys

import icalendar


def check_bytes(raw):
    text = raw.decode("utf-8")  # strict: fails on anything but UTF-8
    assert not text.startswith("\ufeff"), "byte-order mark"
    assert raw.endswith(b"\r\n"), "no CR LF at the end"
    lines = raw.split(b"\r\n")[:-1]
    assert all(b"\n" not in l and b"\r" not in l for l in lines), "a line end other than CR LF"
    assert max(len(l) for l in lines) <= 75, "a line over 75 octets"
    print("bytes UTF-8, CR LF, folded")


def show_zone(cal):
    zones = cal.walk("VTIMEZONE")
    print("zones", " ".join(str(z["TZID"]) for z in zones))
    tz = zones[0].to_tz()
    for when in ("2027-03-28T01:59", "2027-03-28T03:00", "2026-10-25T01:59", "2026-10-25T03:00",
                 "2026-07-01T12:00", "2027-01-01T12:00"):
        local = tz.localize(datetime.datetime.fromisoformat(when))
        print("zone", when, local.strftime("%z"), local.tzname())
    return tz


def instant(event, name, tz):
    """The property's time as Italy's clock shows it: a local time read in the file's zone, a UTC
    one moved into it."""
    prop = event[name]
    value = event.decoded(name)
    if not isinstance(value, datetime.datetime) or name in ("DTSTAMP", "LAST-MODIFIED"):
        return value
    if "TZID" in prop.params:
        return tz.localize(value.replace(tzinfo=None))
    return value.astimezone(tz)


def moment(event, name, tz):
    params = ";".join(f"{k}={v}" for k, v in sorted(event[name].params.items()))
    return f"{params}:{instant(event, name, tz).isoformat()}"


def length(event, tz):
    """A game's length in real time, a rest's in days."""
    span = instant(event, "DTEND", tz) - instant(event, "DTSTART", tz)
    if isinstance(event.decoded("DTSTART"), datetime.datetime):
        return f"{span.total_seconds() / 3600:g} ore"
    return f"{span.days} giorni"


def main():
    raw = open(sys.argv[1], "rb").read()
    check_bytes(raw)
    cal = icalendar.Calendar.from_ical(raw)
    for name in ("VERSION", "PRODID", "CALSCALE", "X-WR-CALNAME"):
        print("calendar", name, str(cal[name]))
    tz = show_zone(cal)
    for event in cal.walk("VEVENT"):
        print("event", str(event["UID"]))
        for name in ("DTSTART", "DTEND", "DTSTAMP", "LAST-MODIFIED"):
            print(" ", name, moment(event, name, tz))
        print("  lasts", length(event, tz))
        print("  SEQUENCE", event.decoded("SEQUENCE"))
        for name in ("STATUS", "SUMMARY", "DESCRIPTION", "TRANSP"):
            if name in event:
                print(" ", name, str(event[name]))


main()
