// Reads iCalendar files with ical.js, Mozilla's parser (the one Thunderbird's calendar uses), and
// prints what it finds, one line a fact, for the clients test to compare: each file's name, and
// each event expanded in Europe/Rome by the file's own time zone, with its location if any. Any
// parse error, a missing or doubled property, a zone the file does not define or an event that
// does not expand to exactly one occurrence fails the run.
//
// With --subscribed, each group of files (groups parted by "--") is taken in as a subscribed
// phone takes a calendar fetched again: events by UID, one of a later file replacing the held one
// only when its SEQUENCE is higher. Each group prints "view", then every event held, as the KDE
// loader (kcal_load) prints them: start and end on Italy's clock (an all-day event's last day),
// summary, description, status, revision and location.
import ICAL from "../js/node_modules/ical.js/dist/ical.js";
import { readFileSync } from "node:fs";

const kStatuses = ["CONFIRMED", "CANCELLED", "TENTATIVE"];

function fail(file, what) {
  throw new Error(`${file}: ${what}`);
}

function only(file, component, name) {
  const props = component.getAllProperties(name.toLowerCase());
  if (props.length !== 1) fail(file, `${props.length} ${name} in ${component.name}`);
  return props[0];
}

function pad(n) {
  return String(n).padStart(2, "0");
}

// A time as Italy's clock shows it, with the offset the file's zone gives it there.
function shown(time, rome) {
  if (time.isDate) return `${time.year}-${pad(time.month)}-${pad(time.day)}`;
  // A UTC time as the file gives it: ical.js moves one into Italy an hour off on the night the
  // clock goes back.
  if (time.zone === ICAL.Timezone.utcTimezone) return time.toString();
  const local = time.convertToZone(rome);
  const offset = local.utcOffset() / 60;
  const sign = offset < 0 ? "-" : "+";
  const hm = `${pad(Math.floor(Math.abs(offset) / 60))}:${pad(Math.abs(offset) % 60)}`;
  return `${local.toString()}${sign}${hm}`;
}

function readEvent(file, vevent, rome) {
  for (const name of ["UID", "DTSTAMP", "DTSTART", "DTEND", "SUMMARY", "SEQUENCE", "STATUS"])
    only(file, vevent, name);
  const event = new ICAL.Event(vevent);
  const zone = vevent.getFirstProperty("dtstart").getParameter("tzid");
  if (zone !== undefined && event.startDate.zone.tzid !== zone)
    fail(file, `DTSTART's zone ${zone} is not the file's`);
  const sequence = vevent.getFirstPropertyValue("sequence");
  if (!Number.isInteger(sequence) || sequence < 0) fail(file, `SEQUENCE ${sequence}`);
  const status = vevent.getFirstPropertyValue("status");
  if (!kStatuses.includes(status)) fail(file, `STATUS ${status}`);
  const it = event.iterator();
  const first = it.next();
  if (!first || it.next()) fail(file, `${event.uid} is not one occurrence`);
  // The end as the file gives it: an occurrence's end is its start plus the length added on the
  // wall clock, an hour off across a change of the clock.
  const when = event.getOccurrenceDetails(first);
  const at = event.location ? ` @ ${event.location}` : "";
  return `${event.uid} ${shown(when.startDate, rome)} ${shown(event.endDate, rome)} ` +
         `${event.summary} | ${event.description} | ${status} ${sequence}${at}`;
}

function readFile(file) {
  const calendar = new ICAL.Component(ICAL.parse(readFileSync(file, "utf8")));
  if (calendar.name !== "vcalendar") fail(file, "no VCALENDAR");
  for (const name of ["VERSION", "PRODID"]) only(file, calendar, name);
  const zones = calendar.getAllSubcomponents("vtimezone");
  if (zones.length !== 1) fail(file, `${zones.length} time zones`);
  ICAL.TimezoneService.reset();
  ICAL.TimezoneService.register(zones[0]);
  const rome = ICAL.TimezoneService.get("Europe/Rome");
  if (!rome) fail(file, "no Europe/Rome");
  const lines = [`file ${calendar.getFirstPropertyValue("x-wr-calname")} / ` +
                 `${calendar.getFirstPropertyValue("name") ?? "-"}`];
  for (const vevent of calendar.getAllSubcomponents("vevent"))
    lines.push(readEvent(file, vevent, rome));
  return lines;
}

function wallClock(time, rome) {
  const t = time.isDate ? time : time.convertToZone(rome);
  const date = `${t.year}-${pad(t.month)}-${pad(t.day)}`;
  return time.isDate ? date : `${date} ${pad(t.hour)}:${pad(t.minute)}`;
}

// An event as the phone lists it; an all-day event ends on its last day, not the day after.
function phoneLine(vevent, rome) {
  const event = new ICAL.Event(vevent);
  const end = event.endDate.clone();
  if (end.isDate) end.adjust(-1, 0, 0, 0);
  const at = event.location ? ` @ ${event.location}` : "";
  return `${wallClock(event.startDate, rome)} ${wallClock(end, rome)} ${event.summary} | ` +
         `${event.description} | ${vevent.getFirstPropertyValue("status")} ` +
         `${vevent.getFirstPropertyValue("sequence")}${at}`;
}

// The files one after the other into one phone's calendar: what it then holds.
function subscribed(files) {
  const held = new Map();
  for (const file of files) {
    readFile(file);  // every strict check first
    const calendar = new ICAL.Component(ICAL.parse(readFileSync(file, "utf8")));
    const rome = ICAL.TimezoneService.get("Europe/Rome");
    for (const vevent of calendar.getAllSubcomponents("vevent")) {
      const uid = vevent.getFirstPropertyValue("uid");
      const sequence = vevent.getFirstPropertyValue("sequence");
      const old = held.get(uid);
      if (!old || sequence > old.sequence) held.set(uid, { sequence, line: phoneLine(vevent, rome) });
    }
  }
  return ["view", ...[...held.values()].map((e) => e.line)];
}

const args = process.argv.slice(2);
if (args[0] === "--subscribed") {
  const groups = args.slice(1).join("\n").split(/\n?--\n?/).filter((g) => g !== "");
  for (const group of groups) console.log(subscribed(group.split("\n")).join("\n"));
} else {
  for (const file of args) console.log(readFile(file).join("\n"));
}
