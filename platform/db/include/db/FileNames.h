// Case-insensitive file names. The cheque program spells its files in
// several cases ("talvex64.mdb", "Talvex64.mdb", "talvex64.MDB"); on Linux
// they must all reach the one file in the folder. Used by the database
// access, the settings record and the print layouts.
#pragma once

#include <QString>

namespace talvex::db {

// The path of the entry of `folder` whose name equals `name` ignoring
// letter case; an exact match wins, then the first in name order. When no
// entry matches, folder + "/" + name, so a file about to be created gets
// the name as given. An empty folder means the current folder.
QString resolveFileName(const QString& folder, const QString& name);

// True when resolveFileName found an existing entry.
bool fileExistsIgnoringCase(const QString& folder, const QString& name);

} // namespace talvex::db
