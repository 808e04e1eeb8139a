#pragma once
// The SQL of the store file's schema.
//
// `PRAGMA user_version` holds the schema version. 1 to 4 are files written by
// earlier versions of the program, 5 is current (version 4 plus the sync
// journal). These numbers are in users' files: never renumber a version or
// change what an existing one means; a new schema gets the next number and an
// upgrade step.
//
// The creation script makes every table of version 4; SyncJournal::migrate then
// brings it to 5 (as it does for every upgraded file), so a new file and an
// upgraded one end with the same columns in the same order.

#include <string>

namespace qiro::StoreSchema {

inline constexpr int kCurrentVersion = 5;
// The version the creation script and the upgrade steps end at, before the
// sync journal's migration.
inline constexpr int kBaseVersion = 4;

// The connection settings, run as one batch right after every open.
const char* connectionSettings();

// The tables and indexes of schema `version` (1 to 4) as a file of that version
// held them, ending with "PRAGMA user_version=<version>;". Version 4 is the
// creation script of a new file; the older ones rebuild old files in tests.
std::string creationScript(int version = kBaseVersion);

// The upgrade statements that bring a file of `version` (1 to 4) to version 4
// (the sync journal's migration follows separately). Empty for 4.
std::string upgradeScript(int version);

}  // namespace qiro::StoreSchema
