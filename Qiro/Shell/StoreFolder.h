#pragma once
// Making sure the store folder exists before anything opens files in it.

namespace qiro {

struct StoreLocation;

// Creates the folder of `location` when it is missing. The folder, and any
// missing folder above it, is created for the owner only (0700), as the XDG
// base directory rules ask for folders made under the data home, whatever the
// umask; an existing folder is left as it is.
//
// Throws qiro::Error (the user's sentence names the folder) when the folder
// cannot be created or the path is taken by something that is not a folder.
void ensureStoreFolder(const StoreLocation& location);

}  // namespace qiro
