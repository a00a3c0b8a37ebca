// The record's date-time text: the one form the game writes and the forms it reads back.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace culture {

// The device's wall-clock time now, to the second.
std::chrono::local_seconds LocalNow();

// "MM/dd/yyyy HH:mm:ss": the fixed form every record is written in, whatever the device's
// language, so that any later reader gets back the same second. Years 1 to 9999 round-trip.
std::string FormatDateTime(std::chrono::local_seconds when);

// Reads a record's date-time text. Accepts, with surrounding white space:
//   "MM/dd/yyyy HH:mm:ss" (the written form; one-digit month, day and hour are taken too),
//   "M/d/yyyy h:mm:ss AM" / "... PM" (the US form of earlier files; 12 AM is 00, 12 PM is 12),
//   ISO 8601 "yyyy-MM-ddTHH:mm[:ss[.fff]][Z|+HH:MM|-HH:MM|+HHMM|+HH]" ('T' or a space).
// An ISO zone is checked but not applied: the wall-clock time stays as written, since a record
// keeps the time the player saw. A fraction of a second is dropped.
// Anything else, or a field out of range (month 13, 30 February, hour 25), gives nullopt.
std::optional<std::chrono::local_seconds> ParseDateTime(std::string_view text);

// Day of the week, Sunday 0 to Saturday 6.
int DayOfWeek(std::chrono::local_days date);
int DayOfWeek(std::chrono::local_seconds when);

// The same wall-clock time `days` days later (earlier when negative).
std::chrono::local_seconds AddDays(std::chrono::local_seconds when, int days);
std::chrono::local_days AddDays(std::chrono::local_days date, int days);

// The calendar date of a date-time (its midnight).
std::chrono::local_days DateOf(std::chrono::local_seconds when);

// Builds a local date-time from its fields; nullopt when any is out of range.
std::optional<std::chrono::local_seconds> MakeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                                       int second = 0);

}  // namespace culture
