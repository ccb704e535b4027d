// Reads the layout files (the look of every clip class) into a ClipLibrary and checks them on the
// way in, so a slip in the data stops the game at start with the file, class and fault named.
#pragma once

#include <string>

#include "runtime/clip_def.h"

namespace lk {

// Every `*.json` in `folder`, in name order. A class may be defined in one file only.
// Throws std::runtime_error naming the file, the class and what is wrong.
ClipLibrary loadLayouts(const std::string& folder);

// The same, but a level's file (`levelN.json`) is only listed: it is read and checked the first
// time its class `levelN` is looked up, that is when the level is first built. The other files
// (shell, room, puzzles) are read now. The game starts this way; the asset checks read all.
ClipLibrary loadLayoutsDeferringLevels(const std::string& folder);

// One layout document; `sourceName` stands for the file in error messages.
ClipLibrary loadLayoutsFromString(const std::string& json, const std::string& sourceName);

// The assets folder: $LATCHKEY_ASSETS if set; else share/latchkey/assets beside the running
// program's bin/ folder (an installed game); else the folder the build was made from.
std::string assetsDir();
// The installed-layout rule alone: the assets folder for a program at `exe`, or "" if none.
std::string installedAssetsDir(const std::string& exe);

}  // namespace lk
