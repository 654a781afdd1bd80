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


def moment(event, name, tz):
    prop = event[name]
    value = event.decoded(name)
    params = ";".join(f"{k}={v}" for k, v in sorted(prop.params.items()))
    if isinstance(value, datetime.datetime) and name not in ("DTSTAMP", "LAST-MODIFIED"):
        value = tz.localize(value.replace(tzinfo=None))
    return f"{params}:{value.isoformat()}"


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
        print("  SEQUENCE", event.decoded("SEQUENCE"))
        for name in ("STATUS", "SUMMARY", "DESCRIPTION"):
            print(" ", name, str(event[name]))


main()
